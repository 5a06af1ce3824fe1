#include "host/storage/save_store.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "files/whole_file.h"
#include "host/adapter.h"
#include "host/keys/key_feed.h"
#include "platform/bounded_read.h"
#include "platform/data_files.h"
#include "platform/report.h"

namespace {

constexpr const char* SAVE_FILE_NAME = "save.sav";

SaveSettings settings;
std::string save_path;

std::string default_save_folder() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  std::string base;
  // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
  if (data_home && data_home[0] == '/') {
    base = data_home;
  } else if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
    base = std::string(home) + "/.local/share";
  } else {
    return "";
  }
  char identity[17];
  std::snprintf(identity, sizeof identity, "%016" PRIx64, data_identity());
  return base + "/rpg/" + identity;
}

// The player sees how a save went: on stderr, and in the window as a note over the picture.
void tell_player(const std::string& message, const std::string& note) {
  report_error(message);
  device().show_note(note);
}

}  // namespace

void start_save_store(const SaveSettings& new_settings) {
  settings = new_settings;
  if (!settings.save_dir.empty()) {
    save_path = settings.save_dir + "/" + SAVE_FILE_NAME;
  } else if (settings.scripted) {
    save_path.clear();
  } else {
    std::string folder = default_save_folder();
    save_path = folder.empty() ? "" : folder + "/" + SAVE_FILE_NAME;
  }
}

std::string save_file_path() { return save_path; }

void ask_for_save() { key_feed().live_save(); }

void store_save(const std::string& bytes) {
  if (save_path.empty()) {
    report_warning(
        settings.scripted
            ? "the save was not written: a scripted run writes saves only with --save-dir"
            : "the save was not written: no home folder (give --save-dir)");
    return;
  }
  std::string folder = std::filesystem::path(save_path).parent_path().string();
  std::error_code unused;
  std::filesystem::create_directories(folder, unused);
  std::string error;
  if (write_whole_file(save_path, bytes, Durability::SYNCED, error)) {
    tell_player(save_path + ": game saved", "SAVED");
  } else {
    tell_player(error + ": the game was not saved, the previous save is kept", "SAVE FAILED");
  }
}

bool fetch_save(std::string& bytes, std::string& name) {
  ScriptLoad found = load_at_start() ? ScriptLoad::START : ScriptLoad::MENU;
  bool have = false;
  if (settings.script_load != ScriptLoad::NOT_GIVEN) {
    // A replay loads what the recorded run loaded, wherever it came from.
    have = settings.script_load != ScriptLoad::NONE;
    bytes = settings.script_save;
    name = settings.script_file + " (its loaded line)";
  } else {
    name = settings.load_file.empty() ? save_path : settings.load_file;
    std::error_code unused;
    have = !name.empty() && std::filesystem::exists(name, unused);
    // A save is a few kilobytes; the bound keeps a FIFO or a huge file from stalling the load.
    std::string error;
    if (have &&
        !read_bounded_file(name, name, FileKinds::REGULAR, {65536, "a save file"}, bytes, error)) {
      report_error(error);
      have = false;
    }
  }
  key_feed().record_load(have ? found : ScriptLoad::NONE, bytes);
  return have;
}

bool load_at_start() {
  return !settings.load_file.empty() || settings.script_load == ScriptLoad::START;
}
