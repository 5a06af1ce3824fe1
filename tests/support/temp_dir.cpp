/*
 * Makes a uniquely named folder under the system's temporary directory and deletes it with its
 * contents on destruction.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/data_files.h"

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rpg-test-XXXXXX").string();
  // mkdtemp replaces the X's in the string itself, so the path is taken over only after the call.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code form reports a failed removal without throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
  set_data_folder(".");
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(file(name), std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

void TempDir::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  write(name, std::string(bytes.begin(), bytes.end()));
}

void TempDir::use_as_data_folder() const { set_data_folder(path_); }

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
