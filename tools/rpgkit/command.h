// rpgkit subcommands register themselves here: one source file per subcommand.
#pragma once

struct RpgkitCommand {
  const char* name;
  const char* summary;
  int (*run)(int argc, char** argv);  // argv[0] is the subcommand's name
};

// Used at namespace scope: static const RegisterCommand registered{{"pal", "...", run_pal}};
struct RegisterCommand {
  explicit RegisterCommand(RpgkitCommand command);
};

// The registered command of that name, or nullptr: a command may run another's steps.
const RpgkitCommand* find_command(const char* name);
