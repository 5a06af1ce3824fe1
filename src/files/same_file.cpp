/*
 * Compares two paths by the file each one reaches, and by resolved spelling when neither can be
 * reached.
 */
#include "files/same_file.h"

#include <sys/stat.h>

#include <filesystem>

bool same_file(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  struct stat first, second;
  bool first_exists = ::stat(a.c_str(), &first) == 0;
  bool second_exists = ::stat(b.c_str(), &second) == 0;
  if (first_exists && second_exists)
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  if (first_exists != second_exists) return false;
  std::error_code error_a, error_b;
  // Resolves the part that exists and tidies the rest, so with out/ present, "out/x/../a.png"
  // equals "out/a.png".
  std::filesystem::path resolved_a = std::filesystem::weakly_canonical(a, error_a);
  std::filesystem::path resolved_b = std::filesystem::weakly_canonical(b, error_b);
  return !error_a && !error_b && resolved_a == resolved_b;
}
