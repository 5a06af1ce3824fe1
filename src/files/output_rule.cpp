/*
 * Decides whether the outputs of a run may be written, by turning each path into a place and
 * comparing places. A file that exists is known by device and inode, one not made yet by its
 * resolved path. Inputs, folders and outputs are declared first; refusal and refusal_of then
 * compare only what has been declared by that moment. Named paths are looked up afresh at each
 * check, but a folder's files are recorded once, when the folder is declared.
 */
#include "files/output_rule.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

// The path, made absolute, with its links and "." and ".." resolved as far as it exists. (A
// relative path none of whose folders exists would otherwise stay relative, unlike its "./"
// spelling.)
fs::path resolved(const std::string& path) {
  std::error_code error;
  fs::path result = fs::weakly_canonical(fs::absolute(path, error), error);
  // An empty path stands for "cannot be resolved"; the comparisons below treat it as matching
  // nothing.
  return error ? fs::path() : result;
}

// Where paths not made yet would lead, their folders resolved once each: the outputs of a check
// mostly share a folder (the ten save slots), and resolving looks at every folder on the way.
class NewPaths {
 public:
  fs::path where(const std::string& path) {
    const fs::path given(path);
    const fs::path name = given.filename();
    // Such a last part is no name to append to a folder: "a/b/.." has to become "a", so the whole
    // path is resolved.
    if (name.empty() || name == "." || name == "..") return resolved(path);
    const std::string folder = given.parent_path().string();
    auto found = folders_.find(folder);
    if (found == folders_.end())
      found = folders_.emplace(folder, resolved(folder.empty() ? "." : folder)).first;
    // A failed folder stays empty: joined to the name, it would make files of two different
    // unresolvable folders look equal.
    return found->second.empty() ? fs::path() : found->second / name;
  }

 private:
  std::map<std::string, fs::path> folders_;
};

// Compares part by part, not as text, so "/a/bc" is not inside "/a/b". Something of path must be
// left over at the end: a folder does not lie inside itself.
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

struct OutputRule::Place {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  // Only for a file not made yet: what it would be once made.
  fs::path resolved;
};

namespace {

OutputRule::Place place_of(const std::string& path, NewPaths& new_paths) {
  OutputRule::Place place;
  struct stat status;
  // stat follows links, so a link and its target get the same device and inode.
  place.exists = ::stat(path.c_str(), &status) == 0;
  if (place.exists) {
    place.device = status.st_dev;
    place.inode = status.st_ino;
  } else {
    place.resolved = new_paths.where(path);
  }
  return place;
}

bool same_place(const OutputRule::Place& a, const OutputRule::Place& b) {
  if (a.exists && b.exists) return a.device == b.device && a.inode == b.inode;
  if (a.exists != b.exists) return false;
  // Two paths that could not be resolved are both empty, which does not make them the same file.
  return !a.resolved.empty() && a.resolved == b.resolved;
}

}  // namespace

bool same_file(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  NewPaths new_paths;
  return same_place(place_of(a, new_paths), place_of(b, new_paths));
}

void OutputRule::reads_file(const std::string& name, const std::string& path) {
  if (!path.empty()) inputs_.push_back({name, path});
}

void OutputRule::reads_folder(const std::string& name, const std::string& path, Whole whole) {
  if (path.empty()) return;
  // Added before the scan, so that folders_.size() - 1 is this folder's index for each file found.
  folders_.push_back({name, path, whole});
  std::error_code error;
  // Looks at the folder's direct entries only, without going down into subfolders.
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

// The result runs parallel to named: check uses one index for both.
std::vector<OutputRule::Place> OutputRule::places(const std::vector<Named>& named) const {
  NewPaths new_paths;
  std::vector<Place> found;
  for (const Named& file : named) found.push_back(place_of(file.path, new_paths));
  return found;
}

std::string OutputRule::check(const Named& output, const Place& at,
                              const std::vector<Place>& inputs, const std::vector<Place>& outputs,
                              size_t other_outputs_from, const char* unread) const {
  const std::string refused = ": refused, nothing was " + std::string(unread) + "written";
  const std::string head = output.name + " " + output.path;
  for (size_t i = 0; i < inputs_.size(); ++i) {
    if (same_place(at, inputs[i]))
      return head + " is the same file as " + inputs_[i].name + " " + inputs_[i].path + refused;
  }
  for (size_t o = other_outputs_from; o < outputs_.size(); ++o) {
    if (same_place(at, outputs[o]))
      return head + " is the same file as " + outputs_[o].name + " " + outputs_[o].path + refused;
  }
  if (at.exists) {
    for (const FolderFile& file : folder_files_) {
      if (file.device == at.device && file.inode == at.inode)
        return head + " is the same file as " + file.path + " in " + folders_[file.folder].name +
               refused;
    }
  }
  // Resolved at the first whole folder, as an output that already exists has no resolved path in
  // its Place.
  fs::path where;
  for (const Folder& folder : folders_) {
    if (folder.whole != Whole::YES) continue;
    if (where.empty()) where = resolved(output.path);
    if (lies_inside(where, resolved(folder.path)))
      return head + " lies inside " + folder.name + " " + folder.path +
             ", which goes into it whole" + refused;
  }
  return std::string();
}

std::string OutputRule::refusal() const {
  const std::vector<Place> inputs = places(inputs_), outputs = places(outputs_);
  for (size_t o = 0; o < outputs_.size(); ++o) {
    // Starting at o + 1 compares each pair once and no output with itself: of three, 0 meets 1 and
    // 2, then 1 meets 2.
    std::string why = check(outputs_[o], outputs[o], inputs, outputs, o + 1, "read or ");
    if (!why.empty()) return why;
  }
  return std::string();
}

std::string OutputRule::refusal_of(const std::string& name, const std::string& path) const {
  NewPaths new_paths;
  // Starts at 0 because this output is not in outputs_ itself. The message leaves out "read or ",
  // since the run has already started.
  return check({name, path}, place_of(path, new_paths), places(inputs_), places(outputs_), 0, "");
}
