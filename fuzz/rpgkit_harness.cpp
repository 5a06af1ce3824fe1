// Stands in for rpgkit's main: the subcommands register here, and a fuzz input is handed to one
// of them as its input file.
#include "rpgkit_harness.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "command.h"
#include "scratch_folder.h"

namespace {

std::vector<RpgkitCommand>& commands() {
  static std::vector<RpgkitCommand> list;
  return list;
}

}  // namespace

RegisterCommand::RegisterCommand(RpgkitCommand command) { commands().push_back(command); }

void feed_rpgkit(const RpgkitFeed& feed, const uint8_t* data, size_t size) {
  std::vector<std::string> words = rpgkit_words(feed, scratch_folder());
  write_scratch_file(feed.input_name, data, size);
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
