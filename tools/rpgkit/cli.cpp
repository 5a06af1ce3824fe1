/*
 * Parses a subcommand's arguments, checks that its outputs do not clash with its inputs, runs the
 * chosen action and turns its exceptions into exit statuses. run_actions does the parsing and
 * hands over to run_action, which can also be called directly with arguments parsed elsewhere.
 * Actions report trouble by throwing through fail, fail_at or usage_fail, and run_action catches
 * these. While an action runs, running_rule points at its output rule, so that
 * refuse_output_over_inputs can test names found late.
 */
#include "cli.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

#include "files/output_rule.h"
#include "platform/report.h"
#include "tool_voice.h"

namespace {

void print_usage(FILE* out, const char* description, const std::vector<Action>& actions) {
  std::fprintf(out, "usage:\n");
  for (const Action& a : actions) std::fprintf(out, "  rpgkit %s\n", a.usage);
  std::fprintf(out, "\n%s\n", description);
}

// Returns the status as well as printing, so a caller can leave with "return usage_error(...)".
int usage_error(const std::string& what) {
  tool_say_usage(what);
  return 2;
}

bool is_help(const char* arg) { return !std::strcmp(arg, "--help") || !std::strcmp(arg, "-h"); }

// The rule of the action running now, for the outputs it finds only as it goes.
const OutputRule* running_rule = nullptr;

// Refused before anything is read: an output over an input destroys the user's source, and two
// outputs on one file keep only the later. An input folder's files are inputs too.
OutputRule rule_of(const Action& action, const ParsedArgs& args) {
  OutputRule rule;
  std::vector<std::pair<std::string, std::string>> inputs = {{"the input", args.input}};
  for (const char* option : action.input_options) {
    if (args.has(option)) inputs.push_back({option, args.value(option)});
  }
  for (const auto& [name, path] : inputs) {
    // A path that is a folder is registered twice, as a path of its own and as a folder with
    // contents. The error_code overload keeps a path that cannot be examined from throwing here.
    rule.reads_file(name, path);
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
      rule.reads_folder(name == "the input" ? "the input folder" : "the folder of " + name, path,
                        action.packs_input_folder ? OutputRule::Whole::YES : OutputRule::Whole::NO);
    }
  }
  rule.writes_file("-o", args.output);
  for (const char* option : action.output_options) {
    if (args.has(option)) rule.writes_file(option, args.value(option));
  }
  if (action.derived_output)
    rule.writes_file(action.derived_output_name, action.derived_output(args));
  return rule;
}

}  // namespace

void fail(const std::string& file, const std::string& what) {
  throw ToolFailure{file + ": " + what};
}

void fail_at(const std::string& file, int line, const std::string& what) {
  // fail never returns, so the throw below sees only positive line numbers.
  if (line <= 0) fail(file, what);
  throw ToolFailure{file + ":" + std::to_string(line) + ": " + what};
}

void fail_at(const std::string& file, int line, int column, const std::string& what) {
  if (line <= 0) fail(file, what);
  throw ToolFailure{file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what};
}

void warn(const std::string& file, int line, const std::string& what) {
  tool_say(Label::WARNING, file, line, what);
}

void usage_fail(const std::string& what) { throw UsageFailure{what}; }

void refuse_output_over_inputs(const std::string& name, const std::string& path) {
  // With no action running there is no rule to test against, and the call does nothing.
  if (!running_rule) return;
  const std::string refusal = running_rule->refusal_of(name, path);
  if (!refusal.empty()) usage_fail(refusal);
}

// An absent option and one given as "" both yield ""; has() tells them apart.
std::string ParsedArgs::value(const std::string& option) const {
  auto found = values.find(option);
  return found == values.end() ? std::string() : found->second;
}

int run_actions(const char* command, const char* description, const std::vector<Action>& actions,
                int argc, char** argv) {
  set_tool_command(command);
  // Help is looked for among all the arguments before any are parsed, so it wins over a missing
  // input or an unknown action. Even an option's value of "-h" prints the usage.
  for (int i = 1; i < argc; ++i) {
    if (is_help(argv[i])) {
      print_usage(stdout, description, actions);
      return 0;
    }
  }
  const Action* action = nullptr;
  int first_argument = 2;
  if (actions.size() == 1 && !*actions[0].name) {
    // A command that is its own action: its arguments follow its name.
    action = &actions[0];
    // argv[0] is the command itself, so without an action name the arguments begin at 1 instead of
    // 2.
    first_argument = 1;
  } else {
    if (argc < 2) return usage_error("missing action");
    for (const Action& a : actions) {
      if (!std::strcmp(argv[1], a.name)) action = &a;
    }
    if (!action) return usage_error("unknown action " + quoted_value(argv[1]));
  }

  ParsedArgs args;
  bool have_input = false;
  for (int i = first_argument; i < argc; ++i) {
    std::string arg = argv[i];
    // A lone "-" is not an option and counts as the input.
    if (arg.size() > 1 && arg[0] == '-') {
      bool known = arg == "-o";
      for (const char* o : action->options) known = known || arg == o;
      if (!known) return usage_error("unknown option " + quoted_value(arg));
      if (i + 1 >= argc) return usage_error("option " + arg + " needs a value");
      if (arg == "-o") {
        // The next argument is taken as the value even if it starts with "-". When an option is
        // repeated, the last value stays.
        args.output = argv[++i];
      } else {
        args.values[arg] = argv[++i];
      }
    } else if (!have_input) {
      args.input = arg;
      have_input = true;
    } else {
      return usage_error("unexpected argument " + quoted_value(arg));
    }
  }
  if (!have_input) return usage_error("missing input");
  if (args.output.empty()) return usage_error("missing -o OUTPUT");
  return run_action(command, *action, args);
}

int run_action(const char* command, const Action& action, const ParsedArgs& args) {
  set_tool_command(command);
  // The messages of a ToolFailure already start with their file and line.
  try {
    // Built inside the try, so that a fault while the rule is made also ends as a message and a
    // status.
    const OutputRule rule = rule_of(action, args);
    const std::string refusal = rule.refusal();
    if (!refusal.empty()) usage_fail(refusal);
    running_rule = &rule;
    // Clears the pointer however the action ends, by return or by exception. It is declared after
    // rule and so destroyed before it, which keeps running_rule from ever pointing at a dead
    // object.
    struct Done {
      ~Done() { running_rule = nullptr; }
    } done;
    action.run(args);
  } catch (const UsageFailure& failure) {
    return usage_error(failure.message);
  } catch (const ToolFailure& failure) {
    tool_say(Label::NONE, "", 0, failure.message);
    return 1;
  } catch (const std::filesystem::filesystem_error& e) {
    tool_say(Label::NONE, "", 0, e.what());
    return 1;
  } catch (const std::bad_alloc&) {
    tool_say(Label::NONE, "", 0, "out of memory");
    return 1;
  }
  return 0;
}

std::string extension_of(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // tolower is undefined for negative values other than EOF, which a plain char above 127 can be;
  // hence the cast.
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool parse_int(const std::string& text, long low, long high, long& value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  // strtol stops at the first character it cannot use and sets errno on overflow: "12a" leaves end
  // at the "a" and is refused. On failure the caller's value is left untouched.
  long parsed = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}
