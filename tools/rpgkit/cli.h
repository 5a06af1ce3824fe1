// What every rpgkit subcommand shares: its command line, and how it reports faults.
#pragma once
#include <map>
#include <string>
#include <vector>

// A fault in an input or output: the message after "rpgkit CMD: ", starting with the file name
// (and line). The dispatcher prints it through tool_say and exits with status 1.
struct ToolFailure {
  std::string message;
};

[[noreturn]] void fail(const std::string& file, const std::string& what);
// Line 0 stands for no line, as where a reader cannot tell lines.
[[noreturn]] void fail_at(const std::string& file, int line, const std::string& what);
// "FILE:LINE:COLUMN: what", the column counted in characters from 1.
[[noreturn]] void fail_at(const std::string& file, int line, int column, const std::string& what);
// "rpgkit CMD: FILE[:LINE]: warning: what" on stderr; the command goes on. Line 0: no line.
void warn(const std::string& file, int line, const std::string& what);

struct ParsedArgs {
  std::string input;                          // the one positional argument
  std::string output;                         // -o
  std::map<std::string, std::string> values;  // the other options given

  bool has(const std::string& option) const { return values.count(option) != 0; }
  std::string value(const std::string& option) const;
};

struct Action {
  const char* name;                  // "build" or "export"; "" for a command without actions
  const char* usage;                 // the synopsis line after "rpgkit "
  std::vector<const char*> options;  // options taking a value, besides the mandatory -o
  void (*run)(const ParsedArgs& args);
  // The options among those that name files the action reads, and files it writes, besides
  // the input and -o: no output may be an input or another output.
  std::vector<const char*> input_options = {};
  std::vector<const char*> output_options = {};
  // A file the action writes whose name it makes from the others (nullptr: none), named in a
  // refusal as derived_output_name.
  std::string (*derived_output)(const ParsedArgs& args) = nullptr;
  const char* derived_output_name = nullptr;
  // Every file of the input folder goes into the output, so no output may lie inside it.
  bool packs_input_folder = false;
};

// Runs "rpgkit COMMAND ACTION ..." (argv[0] is COMMAND): --help prints the usage on stdout and
// gives 0, bad usage gives 2, a ToolFailure gives 1, success 0.
int run_actions(const char* command, const char* description, const std::vector<Action>& actions,
                int argc, char** argv);

// Runs one action on arguments parsed elsewhere: a ToolFailure (or a file system or memory
// fault) is printed as "rpgkit COMMAND: message" and gives 1, a UsageFailure 2, success 0.
int run_action(const char* command, const Action& action, const ParsedArgs& args);

// A usage error found after parsing, such as an unknown file extension: exit status 2.
struct UsageFailure {
  std::string message;
};
[[noreturn]] void usage_fail(const std::string& what);
// For an output an action names only once it has read its inputs (the images of a folder it
// exports to): refused with status 2, as the outputs named on the command line are, when it is
// one of the inputs, a file of an input folder or an output named before it.
void refuse_output_over_inputs(const std::string& name, const std::string& path);

// The lower-case extension of a path including its dot, or "".
std::string extension_of(const std::string& path);
// A decimal integer filling the whole text, within [low, high]; false otherwise.
bool parse_int(const std::string& text, long low, long high, long& value);
