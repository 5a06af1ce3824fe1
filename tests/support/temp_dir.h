// A fresh folder per test, removed afterwards, with helpers to write fixture files into it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
  void write(const std::string& name, const std::vector<uint8_t>& bytes) const;
  // Makes this folder the game's data folder for the rest of the test.
  void use_as_data_folder() const;

 private:
  std::string path_;
};

// A whole file's bytes; "" when it cannot be read.
std::string read_file(const std::string& path);
