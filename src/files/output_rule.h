// The one rule for every output of a run, of the game and of the tools alike: before anything
// is written, no output may be a file the run reads, a file of a folder it reads, or another
// output; and no output may lie inside a folder that goes whole into an output.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

class OutputRule {
 public:
  // A file the run reads, as the user named it: name is how ("--load", "the input").
  void reads_file(const std::string& name, const std::string& path);
  // A folder whose files the run reads: every regular file in it as it stands now. name is
  // what it is ("the data folder"). A folder read whole (packed) may hold no output at all.
  enum class Whole { NO, YES };
  void reads_folder(const std::string& name, const std::string& path, Whole whole = Whole::NO);
  // An output the run names before it starts.
  void writes_file(const std::string& name, const std::string& path);

  // Empty when every output named so far may be written; else the refusal, naming both files.
  std::string refusal() const;
  // The same for an output the run finds only later (a file made inside an output folder),
  // checked against the inputs and the outputs named before it.
  std::string refusal_of(const std::string& name, const std::string& path) const;

  // Where a path leads, looked up once for all the comparisons of a check.
  struct Place;

 private:
  struct Named {
    std::string name;
    std::string path;
  };
  struct FolderFile {
    dev_t device;
    ino_t inode;
    std::string path;
    size_t folder;  // index into folders_
  };
  struct Folder {
    std::string name;
    std::string path;
    Whole whole;
  };
  std::vector<Place> places(const std::vector<Named>& named) const;
  std::string check(const Named& output, const Place& at, const std::vector<Place>& inputs,
                    const std::vector<Place>& outputs, size_t other_outputs_from,
                    const char* unread) const;

  std::vector<Named> inputs_;
  std::vector<Named> outputs_;
  std::vector<Folder> folders_;
  std::vector<FolderFile> folder_files_;
};

// True when both exist and are the same file by device and inode (links and "./" spellings are
// caught), or when they would be the same file once made: the same path with its links and
// "." and ".." resolved.
bool same_file(const std::string& a, const std::string& b);
