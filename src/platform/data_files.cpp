#include "platform/data_files.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace {

std::string folder = ".";
std::string load_error;

}  // namespace

void set_data_folder(const std::string& new_folder) { folder = new_folder.empty() ? "." : new_folder; }

const std::string& data_folder() { return folder; }

std::string data_path(const char* name) { return folder + "/" + name; }

FILE* open_data_file(const char* name) {
  FILE* file = std::fopen(data_path(name).c_str(), "rb");
  if (!file) set_load_error("%s: cannot open (%s)", name, std::strerror(errno));
  return file;
}

bool read_data_file(const char* name, std::string& contents) {
  FILE* file = open_data_file(name);
  if (!file) return false;
  contents.clear();
  char block[4096];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) contents.append(block, got);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    set_load_error("%s: read error", name);
    return false;
  }
  return true;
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

void warn_load_error() { std::fprintf(stderr, "warning: %s\n", load_error.c_str()); }
