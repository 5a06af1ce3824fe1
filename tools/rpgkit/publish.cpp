// rpgkit publish: a game made ready for the web, from the page installed with the program: a
// folder that any static host serves, and the same as one zip with index.html at its top, for
// game-hosting sites. The page plays its game.zip by default, so the folder plays that one game.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli.h"
#include "command.h"
#include "files/output_rule.h"
#include "game_zip.h"
#include "platform/data_files.h"
#include "story/game_file.h"
#include "tool_files.h"

namespace {

namespace fs = std::filesystem;

const char* const DESCRIPTION =
    "Publishes the game's data folder DIR for the web: after the checks of rpgkit pack, writes\n"
    "the folder OUT with the web page installed with rpgkit and the game as OUT/game.zip, and\n"
    "OUT.zip, the same files with index.html at its top. OUT plays that game on any static web\n"
    "host (it must be served over http); OUT.zip is for sites that take HTML games as a zip.\n"
    "OUT must be a new or empty folder, or one an earlier publish wrote.\n";

// The game the page plays when its address names none.
constexpr const char* GAME_ZIP = "game.zip";
constexpr const char* MANIFEST = "manifest.webmanifest";
constexpr const char* PAGE_FILES_NEEDED[] = {"index.html", "page.js", "rpg.js", "rpg.wasm"};

fs::path installed_page() {
  std::error_code error;
  fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error)
    fail("/proc/self/exe", "cannot tell where rpgkit is installed (" + error.message() + ")");
  fs::path page = (program.parent_path() / RPG_PAGE_FROM_PROGRAM).lexically_normal();
  for (const char* name : PAGE_FILES_NEEDED) {
    if (!fs::is_regular_file(page / name, error)) {
      fail(page.string(), "has no " + std::string(name) +
                              ": the web page is not installed with this rpgkit (make install or "
                              "the package installs it; a build tree has none)");
    }
  }
  return page;
}

// A folder publish may write into: none yet, an empty one, or one holding an earlier publish.
// (The command line already refuses OUT naming the game's folder itself.)
void check_output_folder(const fs::path& out) {
  std::error_code error;
  if (!fs::exists(out, error)) return;
  if (!fs::is_directory(out, error)) fail(out.string(), "is not a folder");
  bool empty = fs::is_empty(out, error);
  if (!empty && !fs::exists(out / GAME_ZIP, error)) {
    fail(out.string(), "holds other files; publish into a new or empty folder");
  }
}

// The folder's own name, also for "." or a trailing slash: the page's title when the game file
// gives none.
std::string folder_name(const std::string& folder) {
  fs::path path = fs::absolute(folder).lexically_normal();
  if (!path.has_filename()) path = path.parent_path();
  std::string name = path.filename().string();
  return name.empty() ? "game" : name;
}

// The text as a JSON string's contents.
std::string json_text(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += char(c);
    }
  }
  return out;
}

// The game's name from its game file, else its folder's: what the page's title shows too.
std::string game_name_of(const std::string& folder) {
  set_data_folder(folder);
  GameFile file;
  if (read_game_file(file) && !file.name.empty()) return file.name;
  return folder_name(folder);
}

// The installed manifest names the engine; a published one names the game, as the app is
// called once installed.
std::vector<uint8_t> manifest_for(const std::vector<uint8_t>& installed, const std::string& name) {
  std::string text(installed.begin(), installed.end());
  for (const char* key : {"\"name\": \"rpg\"", "\"short_name\": \"rpg\""}) {
    size_t at = text.find(key);
    if (at == std::string::npos) continue;
    std::string field(key, std::strchr(key, ':') - key);
    text.replace(at, std::strlen(key), field + ": \"" + json_text(name) + "\"");
  }
  return std::vector<uint8_t>(text.begin(), text.end());
}

void publish(const ParsedArgs& args) {
  check_game_folder(args.input);
  fs::path page = installed_page();
  std::string out_text = args.output;
  while (out_text.size() > 1 && out_text.back() == '/') out_text.pop_back();
  fs::path out(out_text);
  check_output_folder(out);
  std::string site_zip = out_text + ".zip";
  if (same_file(site_zip, args.input)) fail(site_zip, "is the game's own folder");

  const std::string folder = folder_name(args.input);
  std::vector<ZipEntry> site;
  for (const auto& entry : fs::directory_iterator(page)) {
    std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name == GAME_ZIP) continue;
    std::vector<uint8_t> bytes = read_bytes(entry.path().string());
    site.push_back(
        {name, name == MANIFEST ? manifest_for(bytes, game_name_of(args.input)) : bytes});
  }
  std::string game_zip = (out / GAME_ZIP).string();
  site.push_back({GAME_ZIP, zip_of(game_files(args.input, folder + "/"), game_zip)});
  std::sort(site.begin(), site.end(),
            [](const ZipEntry& a, const ZipEntry& b) { return a.name < b.name; });

  std::vector<uint8_t> zipped = zip_of(site, site_zip);
  std::error_code error;
  fs::create_directories(out, error);
  if (error) fail(out.string(), "cannot be made (" + error.message() + ")");
  for (const ZipEntry& entry : site) write_bytes((out / entry.name).string(), entry.bytes);
  write_bytes(site_zip, zipped);
}

int run(int argc, char** argv) {
  Action action{"", "publish DIR -o OUT", {}, publish};
  action.packs_input_folder = true;
  return run_actions("publish", DESCRIPTION, {action}, argc, argv);
}

const RegisterCommand registered{
    {"publish", "makes a game's folder and zip for the web, with the installed page", run}};

}  // namespace
