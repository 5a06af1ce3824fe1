// rpgkit: turns ordinary sources into the game's data files and back.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command.h"
#include "platform/report.h"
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

// What a command printed on stdout (a save shown, a check's report, the usage) is a product
// like a file: if it could not all be written, the run fails and says why.
int with_stdout_checked(int status) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  if (flushed && !std::ferror(stdout)) return status;
  tool_say(Label::NONE, "stdout", 0,
           std::string("cannot be written (") + std::strerror(errno != 0 ? errno : EIO) + ")");
  return 1;
}

}  // namespace

RegisterCommand::RegisterCommand(RpgkitCommand command) { commands().push_back(command); }

const RpgkitCommand* find_command(const char* name) {
  for (const RpgkitCommand& c : commands()) {
    if (!std::strcmp(name, c.name)) return &c;
  }
  return nullptr;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    tool_say_usage("missing COMMAND");
    return 2;
  }
  if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    print_usage();
    return with_stdout_checked(0);
  }
  if (const RpgkitCommand* c = find_command(argv[1]))
    return with_stdout_checked(c->run(argc - 1, argv + 1));
  tool_say_usage("unknown command " + quoted_value(argv[1]));
  return 2;
}
