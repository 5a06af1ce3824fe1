// One scratch folder per process, removed at exit: every fuzz input is written into it and read
// back by name, as the game and the tool read their files.
#pragma once
#include <stdlib.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

inline const std::string& scratch_folder() {
  struct Folder {
    std::string path;
    Folder() {
      std::string pattern = (std::filesystem::temp_directory_path() / "rpg-fuzz-XXXXXX").string();
      if (!mkdtemp(pattern.data())) std::abort();
      path = pattern;
    }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static Folder folder;
  return folder.path;
}

inline std::string scratch_path(const std::string& name) { return scratch_folder() + "/" + name; }

// The bytes as the scratch file of that name; a write that fails stops the run.
inline void write_scratch_file(const std::string& name, const void* data, size_t size) {
  FILE* file = std::fopen(scratch_path(name).c_str(), "wb");
  if (!file) std::abort();
  if (size != 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}
