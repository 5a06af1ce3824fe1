// rpgkit: turns ordinary sources into the game's data files and back.
#include <cstdio>
#include <cstring>
#include <vector>

#include "command.h"

namespace {

std::vector<RpgkitCommand>& commands() {
  static std::vector<RpgkitCommand> list;
  return list;
}

void print_usage(FILE* out) {
  std::fprintf(out, "usage: rpgkit COMMAND [ARGS...]\n\nCommands:\n");
  for (const RpgkitCommand& c : commands()) std::fprintf(out, "  %-8s %s\n", c.name, c.summary);
  std::fprintf(out, "\n'rpgkit COMMAND --help' describes a command.\n");
}

}  // namespace

RegisterCommand::RegisterCommand(RpgkitCommand command) { commands().push_back(command); }

int main(int argc, char** argv) {
  if (argc < 2) {
    print_usage(stderr);
    return 2;
  }
  if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    print_usage(stdout);
    return 0;
  }
  for (const RpgkitCommand& c : commands()) {
    if (!std::strcmp(argv[1], c.name)) return c.run(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "rpgkit: unknown command '%s'\n", argv[1]);
  print_usage(stderr);
  return 2;
}
