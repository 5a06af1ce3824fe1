// rpgkit: turns ordinary sources into the game's data files and back.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command.h"
#include "tool_voice.h"

namespace {

std::vector<RpgkitCommand>& commands() {
  // A local static is created on the first call, so the RegisterCommand objects of other source
  // files can add to the list before main, in whichever order they are initialised.
  static std::vector<RpgkitCommand> list;
  return list;
}

void print_usage() {
  std::printf("usage: rpgkit COMMAND [ARGS...]\n\nCommands:\n");
  for (const RpgkitCommand& c : commands()) std::printf("  %-8s %s\n", c.name, c.summary);
  std::printf("\n'rpgkit COMMAND --help' describes a command.\n");
}

}  // namespace

RegisterCommand::RegisterCommand(RpgkitCommand command) { commands().push_back(command); }

int main(int argc, char** argv) {
  if (argc < 2) {
    tool_say_usage("missing COMMAND");
    return 2;
  }
  if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    print_usage();
    return 0;
  }
  for (const RpgkitCommand& c : commands()) {
    // Shifting argv by one makes argv[0] the subcommand's name, as RpgkitCommand::run expects.
    if (!std::strcmp(argv[1], c.name)) return c.run(argc - 1, argv + 1);
  }
  tool_say_usage(std::string("unknown command '") + argv[1] + "'");
  return 2;
}
