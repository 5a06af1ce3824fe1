/*
 * Finds and reads files in one data folder, matching names in any case, and keeps the message of
 * the last failure in a single shared string. Openers and readers resolve the name first, then
 * either hand back the data or replace that message, which stays until the next failure.
 */
#include "platform/data_files.h"

#include "platform/checksums.h"
#include "platform/report.h"

#include <strings.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <filesystem>

namespace {

std::string folder = ".";
std::string load_error;

// The game names its files in capitals, as DOS did; a folder on a case-sensitive file system
// may hold them in another case.
std::string path_in_any_case(const char* name) {
  std::string exact = data_path(name);
  std::error_code error;
  if (std::filesystem::exists(exact, error)) return exact;
  // A folder that cannot be listed gives no entries, so the exact path comes back and the caller's
  // own open reports the failure.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::string found = entry.path().filename().string();
    if (strcasecmp(found.c_str(), name) == 0) return entry.path().string();
  }
  return exact;
}

}  // namespace

void set_data_folder(const std::string& new_folder) {
  folder = new_folder.empty() ? "." : new_folder;
}

const std::string& data_folder() { return folder; }

std::string data_path(const char* name) { return folder + "/" + name; }

uint64_t data_identity() {
  // A missing file counts as empty: start-up reports it anyway.
  static const char* const identity_files[] = {"RPG.PAL",   "TILE.SPR",  "SPRITE.SPR",
                                               "BLANK.MAP", "BLANK.DAT", "BLANK.TLK"};
  // A failed read below replaces load_error, so an earlier message is put back at the end.
  std::string kept_error = load_error;
  uint64_t hash = FNV1A_64_START;
  for (const char* name : identity_files) {
    std::string contents;
    // Bounded only so a FIFO or device cannot stall it; the loaders refuse what is too large.
    read_data_file(name, {SOURCE_FILE_MAX_BYTES, "a data file"}, contents);
    // The name's final zero and the size mark where each part ends, so bytes moved from one file
    // to the next change the hash.
    hash = fnv1a_64(hash, name, std::strlen(name) + 1);
    uint8_t size[8];
    // Low byte first on every host: 768 bytes are hashed as 0, 3 and six zeros.
    for (int i = 0; i < 8; ++i) size[i] = uint8_t(uint64_t(contents.size()) >> (8 * i));
    hash = fnv1a_64(hash, size, sizeof size);
    hash = fnv1a_64(hash, contents.data(), contents.size());
  }
  load_error = kept_error;
  return hash;
}

FILE* open_data_file(const char* name) {
  FILE* file = std::fopen(path_in_any_case(name).c_str(), "rb");
  if (!file) set_load_error("%s: cannot open (%s)", name, std::strerror(errno));
  return file;
}

bool read_data_file(const char* name, SizeLimit limit, std::string& contents) {
  std::string error;
  if (read_bounded_file(path_in_any_case(name), name, FileKinds::REGULAR, limit, contents, error))
    return true;
  set_load_error("%s", error.c_str());
  return false;
}

// Links are not followed, so a link to nothing counts as present.
bool data_file_missing(const char* name) {
  std::error_code error;
  return std::filesystem::symlink_status(path_in_any_case(name), error).type() ==
         std::filesystem::file_type::not_found;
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
