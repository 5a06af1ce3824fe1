#include "host/storage/save_store.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "files/whole_file.h"
#include "host/between_frames/frame_top.h"
#include "host/keys/key_feed.h"
#include "host/overlays/posted_notes.h"
#include "host/run_end/run_end.h"
#include "host/storage/game_name.h"
#include "platform/bounded_read.h"
#include "platform/data_files.h"
#include "platform/exit_status.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "save/game_state.h"

namespace {

// A save is a few kilobytes and its about file about ten; the bounds keep a FIFO or a huge file
// from stalling a load or the picker.
constexpr SizeLimit SAVE_LIMIT = {65536, "a save file"};
constexpr SizeLimit ABOUT_LIMIT = {65536, "a save slot's about file"};

SaveSettings settings;
std::string save_folder;
SlotChooser title_chooser;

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

std::string slot_file(int slot, const char* extension) {
  if (save_folder.empty()) return "";
  std::string name = slot == QUICK_SLOT ? "save" : "save-" + std::to_string(slot);
  return save_folder + "/" + name + extension;
}

// The player sees how a save or a load went: on stderr, and as a note over the picture.
void tell_player(const std::string& message, const std::string& note, bool went_right) {
  if (went_right) {
    report_note(message);
  } else {
    report_error(message);
  }
  post_note(note);
}

bool exists(const std::string& path) {
  std::error_code unused;
  return !path.empty() && std::filesystem::exists(path, unused);
}

// The bytes of a file that may be there; false (with a message when it is there but unreadable)
// when there are none. A save named on the command line that cannot be read fails the run, as
// a damaged one does.
enum class Unreadable { TOLD, FAILS_THE_RUN };
bool read_save(const std::string& path, std::string& bytes,
               Unreadable unreadable = Unreadable::TOLD) {
  if (!exists(path)) return false;
  std::string error;
  if (!read_bounded_file(path, path, FileKinds::REGULAR, SAVE_LIMIT, bytes, error)) {
    if (unreadable == Unreadable::FAILS_THE_RUN) {
      request_quit(EXIT_FAULT, error);
    } else {
      report_error(error);
    }
    return false;
  }
  return true;
}

// The picker's look at a slot is an extra: an about file that is missing or bad shows nothing.
SlotAbout read_about(int slot) {
  SlotAbout about;
  std::string path = slot_about_path(slot), text, error;
  if (!exists(path) ||
      !read_bounded_file(path, path, FileKinds::REGULAR, ABOUT_LIMIT, text, error) ||
      !parse_slot_about(text, about, error)) {
    return SlotAbout();
  }
  return about;
}

std::string slot_name(int slot) {
  return slot == QUICK_SLOT ? "the quick slot" : "slot " + std::to_string(slot);
}

// At the top of a game-loop frame: the save in place, or the game as it was.
void put_save_in_place(const std::string& bytes, const std::string& name) {
  if (restore_game(bytes, name)) {
    tell_player(name + ": game loaded", "LOADED", true);
  } else {
    tell_player(last_load_error() + "; the game goes on as it was", "LOAD FAILED", false);
  }
}

// A load event as the key feed delivers it: from its slot, unless it carries the bytes.
bool take_load(const KeyEvent& event, std::string& bytes) {
  std::string name = event.carries_save ? "the loaded save" : slot_file_path(event.slot);
  if (!event.carries_save && !read_save(name, bytes)) {
    report_warning(
        "nothing was loaded: no save in " + slot_name(event.slot) +
        (save_folder.empty() ? " (a scripted run reads saves only with --save-dir)" : ""));
    return false;
  }
  at_next_frame_top([bytes, name] { put_save_in_place(bytes, name); });
  return true;
}

void write_about(int slot, const std::string& bytes) {
  std::string error;
  SlotAbout about = about_save_made_now(bytes, display_memory(), dac_registers());
  if (!write_whole_file(slot_about_path(slot), slot_about_text(about), Durability::SYNCED, error)) {
    report_warning(error + ": the picker will show the save without its picture");
  }
}

}  // namespace

void start_save_store(const SaveSettings& new_settings) {
  settings = new_settings;
  if (!settings.save_dir.empty()) {
    save_folder = settings.save_dir;
  } else if (settings.scripted) {
    save_folder.clear();
  } else {
    save_folder = default_save_folder();
  }
  key_feed().set_load_handler(take_load);
}

std::string save_file_path() { return slot_file_path(QUICK_SLOT); }
std::string slot_file_path(int slot) { return slot_file(slot, ".sav"); }
std::string slot_about_path(int slot) { return slot_file(slot, ".about"); }

std::vector<SlotEntry> list_slots() {
  std::vector<SlotEntry> slots;
  for (int slot = 0; slot < SAVE_SLOTS; ++slot) {
    bool used = exists(slot_file_path(slot));
    slots.push_back({slot, used, used ? read_about(slot) : SlotAbout()});
  }
  return slots;
}

void ask_for_save(int slot) { key_feed().live_save(slot); }

void ask_for_load(int slot) {
  std::string bytes;
  if (!read_save(slot_file_path(slot), bytes)) {
    tell_player("nothing was loaded: no save in " + slot_name(slot), "NO SAVE", false);
    return;
  }
  key_feed().live_load(bytes);
}

void set_title_slot_chooser(SlotChooser chooser) { title_chooser = std::move(chooser); }

void store_save(const std::string& bytes) {
  int slot = key_feed().save_slot();
  std::string path = slot_file_path(slot);
  if (path.empty()) {
    report_warning(
        settings.scripted
            ? "the save was not written: a scripted run writes saves only with --save-dir"
            : "the save was not written: no home folder (give --save-dir)");
    return;
  }
  std::error_code made;
  if (!std::filesystem::is_directory(save_folder, made)) {
    std::filesystem::create_directories(save_folder, made);
    if (made) {
      tell_player(save_folder + ": the save folder cannot be made (" + made.message() +
                      "): the game was not saved",
                  "SAVE FAILED", false);
      return;
    }
  }
  const bool had_save = exists(path);
  std::string error;
  if (write_whole_file(path, bytes, Durability::SYNCED, error)) {
    write_about(slot, bytes);
    const std::string name = declared_game_name();
    tell_player(path + ": game saved" + (name.empty() ? "" : " (" + name + ")"), "SAVED", true);
  } else {
    tell_player(error + (had_save ? ": the game was not saved, the previous save is kept"
                                  : ": the game was not saved"),
                "SAVE FAILED", false);
  }
}

FetchedSave fetch_save(std::string& bytes, std::string& name) {
  ScriptLoad found = load_at_start() ? ScriptLoad::START : ScriptLoad::MENU;
  bool have = false;
  if (settings.script_load != ScriptLoad::NOT_GIVEN) {
    // A replay loads what the recorded run loaded, wherever it came from.
    have = settings.script_load != ScriptLoad::NONE;
    bytes = settings.script_save;
    name = settings.script_file + " (its loaded line)";
  } else if (!settings.load_file.empty()) {
    name = settings.load_file;
    have = read_save(name, bytes, Unreadable::FAILS_THE_RUN);
  } else {
    int slot = settings.title_slot == NO_SLOT_GIVEN ? QUICK_SLOT : settings.title_slot;
    if (settings.title_slot == NO_SLOT_GIVEN && !settings.scripted && title_chooser) {
      std::vector<SlotEntry> slots = list_slots();
      int used = 0;
      for (const SlotEntry& entry : slots) {
        if (entry.used) {
          ++used;
          slot = entry.slot;
        }
      }
      if (used > 1) slot = title_chooser(slots);
    }
    name = slot == NO_CHOICE ? "" : slot_file_path(slot);
    have = slot != NO_CHOICE && read_save(name, bytes);
  }
  return FetchedSave{have, have ? found : ScriptLoad::NONE};
}

bool load_at_start() {
  return !settings.load_file.empty() || settings.script_load == ScriptLoad::START;
}
