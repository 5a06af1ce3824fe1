#include "files/output_rule.h"

#include <sys/stat.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The path with its links and "." and ".." resolved as far as it exists.
fs::path resolved(const std::string& path) {
  std::error_code error;
  fs::path result = fs::weakly_canonical(path, error);
  return error ? fs::path() : result;
}

bool lies_inside(const fs::path& path, const fs::path& folder) {
  if (path.empty() || folder.empty()) return false;
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // the trailing separator of "dir/"
    if (p == path.end() || *p != *f) return false;
  }
  return p != path.end();
}

}  // namespace

bool same_file(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  struct stat first, second;
  bool first_exists = ::stat(a.c_str(), &first) == 0;
  bool second_exists = ::stat(b.c_str(), &second) == 0;
  if (first_exists && second_exists)
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  if (first_exists != second_exists) return false;
  fs::path resolved_a = resolved(a), resolved_b = resolved(b);
  return !resolved_a.empty() && resolved_a == resolved_b;
}

void OutputRule::reads_file(const std::string& name, const std::string& path) {
  if (!path.empty()) inputs_.push_back({name, path});
}

void OutputRule::reads_folder(const std::string& name, const std::string& path, Whole whole) {
  if (path.empty()) return;
  folders_.push_back({name, path, whole});
  std::error_code error;
  for (fs::directory_iterator entry(path, error), end; !error && entry != end;
       entry.increment(error)) {
    struct stat status;
    const std::string file = entry->path().string();
    if (::stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode))
      folder_files_.push_back({status.st_dev, status.st_ino, file, folders_.size() - 1});
  }
}

void OutputRule::writes_file(const std::string& name, const std::string& path) {
  if (!path.empty()) outputs_.push_back({name, path});
}

std::string OutputRule::check(const Named& output, size_t other_outputs_from,
                              const char* unread) const {
  const std::string refused = ": refused, nothing was " + std::string(unread) + "written";
  const std::string head = output.name + " " + output.path;
  for (const Named& input : inputs_) {
    if (same_file(output.path, input.path))
      return head + " is the same file as " + input.name + " " + input.path + refused;
  }
  for (size_t o = other_outputs_from; o < outputs_.size(); ++o) {
    if (same_file(output.path, outputs_[o].path))
      return head + " is the same file as " + outputs_[o].name + " " + outputs_[o].path + refused;
  }
  struct stat status;
  if (::stat(output.path.c_str(), &status) == 0) {
    for (const FolderFile& file : folder_files_) {
      if (file.device == status.st_dev && file.inode == status.st_ino)
        return head + " is the same file as " + file.path + " in " + folders_[file.folder].name +
               refused;
    }
  }
  const fs::path where = resolved(output.path);
  for (const Folder& folder : folders_) {
    if (folder.whole == Whole::YES && lies_inside(where, resolved(folder.path)))
      return head + " lies inside " + folder.name + " " + folder.path +
             ", which goes into it whole" + refused;
  }
  return std::string();
}

std::string OutputRule::refusal() const {
  for (size_t o = 0; o < outputs_.size(); ++o) {
    std::string why = check(outputs_[o], o + 1, "read or ");
    if (!why.empty()) return why;
  }
  return std::string();
}

std::string OutputRule::refusal_of(const std::string& name, const std::string& path) const {
  return check({name, path}, 0, "");
}
