#include "platform/data_files.h"

#include "platform/checksums.h"
#include "platform/report.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <map>

namespace {

std::string folder = ".";
std::string load_error;
std::string chosen_language;
std::vector<std::string> language_folders;  // where translated scripts are looked for first
std::map<std::string, std::string> held;    // by upper-case name
// Raised at every file held, so each held version has a stamp of its own.
int64_t held_versions = 0;
std::map<std::string, int64_t> held_version;  // by upper-case name

std::string held_key(std::string name) {
  for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// The game names its files in capitals, as DOS did; a folder on a case-sensitive file system
// may hold them in another case.
std::string path_in_any_case(const std::string& in_folder, const char* name) {
  std::string exact = in_folder + "/" + name;
  std::error_code error;
  if (std::filesystem::exists(exact, error)) return exact;
  for (const auto& entry : std::filesystem::directory_iterator(in_folder, error)) {
    std::string found = entry.path().filename().string();
    if (strcasecmp(found.c_str(), name) == 0) return entry.path().string();
  }
  return exact;
}

bool is_talk_script(const char* name) {
  const size_t length = std::strlen(name);
  return length > 4 && strcasecmp(name + length - 4, ".TLK") == 0;
}

// A talk script comes from the chosen language's folder when that holds it, else from the
// game's own: a language without a scene's script shows the game's own lines there.
std::string path_of(const char* name) {
  if (is_talk_script(name)) {
    std::error_code error;
    for (const std::string& language : language_folders) {
      std::string translated = path_in_any_case(language, name);
      if (std::filesystem::exists(translated, error)) return translated;
    }
  }
  return path_in_any_case(folder, name);
}

// The held file the game reads for a name, as path_of finds it in the folder.
const std::string* held_for(const char* name) {
  if (held.empty()) return nullptr;
  if (is_talk_script(name)) {
    for (const std::string& code : language_fallbacks(chosen_language)) {
      const std::string* found =
          held_data_file(std::string(LANGUAGES_FOLDER) + "/" + code + "/" + name);
      if (found) return found;
    }
  }
  return held_data_file(name);
}

void find_language_folders() {
  language_folders.clear();
  if (chosen_language.empty()) return;
  std::error_code error;
  const std::string languages = path_in_any_case(folder, LANGUAGES_FOLDER);
  for (const std::string& code : language_fallbacks(chosen_language)) {
    std::string found = path_in_any_case(languages, code.c_str());
    if (std::filesystem::is_directory(found, error)) language_folders.push_back(found);
  }
}

}  // namespace

void set_data_folder(const std::string& new_folder) {
  folder = new_folder.empty() ? "." : new_folder;
  find_language_folders();
}

bool language_code_allowed(const std::string& code) {
  if (code.empty() || code.size() > 35 || !std::isalpha(static_cast<unsigned char>(code[0])))
    return false;
  for (unsigned char c : code) {
    if (!std::isalnum(c) && c != '_' && c != '-' && c != '.' && c != '@') return false;
  }
  return true;
}

std::vector<std::string> language_fallbacks(const std::string& code) {
  // "ko_KR.UTF-8@euro": the encoding and the modifier say nothing about the words.
  std::string name = code.substr(0, code.find_first_of(".@"));
  std::replace(name.begin(), name.end(), '-', '_');  // the browser's "ko-KR"
  std::vector<std::string> fallbacks;
  if (name.empty()) return fallbacks;
  fallbacks.push_back(name);
  const size_t region = name.find('_');
  if (region != std::string::npos && region > 0) fallbacks.push_back(name.substr(0, region));
  return fallbacks;
}

void set_language(const std::string& code) {
  chosen_language = code;
  find_language_folders();
}

const std::string& language() { return chosen_language; }

bool language_found() { return !language_folders.empty(); }

const std::string& data_folder() { return folder; }

void hold_data_file(const std::string& name, const std::string& bytes) {
  held[held_key(name)] = bytes;
  held_version[held_key(name)] = ++held_versions;
}

const std::string* held_data_file(const std::string& name) {
  const auto found = held.find(held_key(name));
  return found == held.end() ? nullptr : &found->second;
}

void drop_held_data() {
  held.clear();
  held_version.clear();
}

std::string data_path(const char* name) { return folder + "/" + name; }

std::string data_file_path(const char* name) { return path_of(name); }

uint64_t given_identity = 0;

uint64_t live_identity(const std::string& sources_folder) {
  const uint64_t hash = fnv1a_64(FNV1A_64_START, sources_folder.data(), sources_folder.size());
  return LIVE_IDENTITY_MARK | ((hash ^ (hash >> 32)) & 0xFFFFFFFFull);
}

void set_game_identity(uint64_t identity) { given_identity = identity; }

uint64_t data_identity() { return given_identity != 0 ? given_identity : data_content_identity(); }

uint64_t data_content_identity() {
  // A missing file counts as empty: start-up reports it anyway.
  static const char* const identity_files[] = {"RPG.PAL",   "TILE.SPR",  "SPRITE.SPR",
                                               "BLANK.MAP", "BLANK.DAT", "BLANK.TLK"};
  uint64_t hash = FNV1A_64_START;
  for (const char* name : identity_files) {
    std::string contents;
    // Bounded only so a FIFO or device cannot stall it; the loaders refuse what is too large.
    std::string error;
    if (const std::string* bytes = held_data_file(name)) {
      contents = *bytes;
    } else {
      read_bounded_file(path_in_any_case(folder, name), name, FileKinds::REGULAR,
                        {SOURCE_FILE_MAX_BYTES, "a data file"}, contents, error);
    }
    hash = fnv1a_64(hash, name, std::strlen(name) + 1);
    uint8_t size[8];
    for (int i = 0; i < 8; ++i) size[i] = uint8_t(uint64_t(contents.size()) >> (8 * i));
    hash = fnv1a_64(hash, size, sizeof size);
    hash = fnv1a_64(hash, contents.data(), contents.size());
  }
  return hash;
}

FILE* open_data_file(const char* name) {
  FILE* file = std::fopen(path_of(name).c_str(), "rb");
  if (!file) set_load_error("%s: cannot open (%s)", name, std::strerror(errno));
  return file;
}

bool read_data_file(const char* name, SizeLimit limit, std::string& contents) {
  if (const std::string* bytes = held_for(name)) {
    if (bytes->size() > limit.bytes) {
      set_load_error("%s: %zu bytes, more than %zu bytes, the most %s holds", name, bytes->size(),
                     limit.bytes, limit.kind);
      return false;
    }
    contents = *bytes;
    return true;
  }
  std::string error;
  if (read_bounded_file(path_of(name), name, FileKinds::REGULAR, limit, contents, error))
    return true;
  set_load_error("%s", error.c_str());
  return false;
}

bool data_file_missing(const char* name) {
  if (held_for(name)) return false;
  std::error_code error;
  return std::filesystem::symlink_status(path_of(name), error).type() ==
         std::filesystem::file_type::not_found;
}

DataFileStamp data_file_stamp(const char* name) {
  DataFileStamp stamp;
  // A held file changes only when it is held anew: its version stands for the change time.
  if (const std::string* bytes = held_for(name)) {
    for (const auto& [key, held_bytes] : held) {
      if (&held_bytes != bytes) continue;
      stamp.known = true;
      stamp.path = "held " + key;
      stamp.size = bytes->size();
      stamp.changed_ns = held_version[key];
      return stamp;
    }
  }
  stamp.path = path_of(name);
  struct stat status;
  if (::stat(stamp.path.c_str(), &status) != 0) return stamp;
  stamp.known = true;
  stamp.size = uint64_t(status.st_size);
  stamp.changed_ns = int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  stamp.inode = uint64_t(status.st_ino);
  return stamp;
}

void set_load_error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char message[512];
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  load_error = message;
}

const std::string& last_load_error() { return load_error; }

void warn_load_error() { report_warning(load_error); }
