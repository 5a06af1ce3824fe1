// Stands in for rpgkit's main: the subcommands register here, and a fuzz input is handed to one
// of them as its input file.
#include "rpgkit_harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "command.h"

namespace {

std::vector<RpgkitCommand>& commands() {
  static std::vector<RpgkitCommand> list;
  return list;
}

struct ScratchFolder {
  std::string path;
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rpgkit-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

RegisterCommand::RegisterCommand(RpgkitCommand command) { commands().push_back(command); }

void feed_rpgkit(const RpgkitFeed& feed, const uint8_t* data, size_t size) {
  static ScratchFolder folder;
  std::vector<std::string> words = rpgkit_words(feed, folder.path);
  FILE* file = std::fopen((folder.path + "/" + feed.input_name).c_str(), "wb");
  if (!file) std::abort();
  if (size != 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  for (const RpgkitCommand& command : commands()) {
    if (words[0] == command.name) {
      command.run(int(argv.size()), argv.data());
      return;
    }
  }
  std::abort();
}
