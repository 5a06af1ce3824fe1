/*
 * Reads the command line into HostOptions and writes the usage text, both from one table of
 * options. parse_command_line splits an argument into name and value, finds its row, checks a
 * number against the row's range and calls the row's set function. Anything wrong is thrown as
 * UsageError, and the options set before it stay set. A new option therefore needs just a row in
 * the table to be parsed and to appear in the help.
 */
#include "host/options.h"

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "host/window_layout.h"
#include "host/key_script.h"

namespace {

// The largest signed 32-bit number, 2147483647.
constexpr unsigned long MAX_COUNT = 0x7FFFFFFF;

// Takes decimal digits only and leaves value alone on failure. The first character is checked
// because strtoull would skip leading spaces and accept a sign, turning "-1" into a huge number.
// "12x" fails as end stops at the x, and a number too big for strtoull fails through errno.
bool parse_unsigned(const std::string& text, unsigned long limit, unsigned long& value) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || parsed > limit) return false;
  value = (unsigned long)parsed;
  return true;
}

// One option: its name, the name of its value (nullptr for a switch), its help line, the range
// of a number (high 0: not a number), and what it sets. An optional value comes only after "="
// (--hash=fnv1a), so the next argument is never taken for it; without one, set gets "".
struct Option {
  const char* name;
  const char* value_name;
  const char* help;
  // Both ends belong to the range: 1 and MAX_COUNT are both good for --max-presents.
  unsigned long low, high;
  // A plain function pointer, so the lambdas in the table can capture nothing and work only on
  // what they are given. number is 0 for an option that takes no number.
  void (*set)(HostOptions& options, const std::string& text, long number);
  bool value_optional = false;
};

constexpr bool OPTIONAL_VALUE = true;

// --hash alone chooses xxh3; a name after "=" must be one that frame_hash_named knows.
void set_frame_hash(HostOptions& options, const std::string& name) {
  if (name.empty()) {
    options.frame_hash = FrameHash::XXH3;
  } else if (!frame_hash_named(name, options.frame_hash)) {
    throw UsageError{"--hash: unknown hash '" + name + "' (xxh3 or fnv1a)"};
  }
}

const std::vector<Option>& option_table() {
  // Made once, at the first call, and kept to the end of the program, so pointers to its rows stay
  // good. The order of the rows is their order in the usage text. Values such as the --shot list
  // are stored here as typed, not taken apart.
  static const std::vector<Option> table = {
      {"--data", "DIR", "read the data files from DIR (default: the current folder)", 0, 0,
       [](HostOptions& o, const std::string& t, long) { o.data_folder = t; }},
      {"--seed", "N", "seed the random generator with N (0 to 4294967295)", 0, MAX_SEED,
       [](HostOptions& o, const std::string&, long n) { o.seed = n; }},
      {"--input", "FILE", "take key events from the key script FILE", 0, 0,
       [](HostOptions& o, const std::string& t, long) { o.input_file = t; }},
      {"--record", "FILE", "write every key event the game lets in to FILE", 0, 0,
       [](HostOptions& o, const std::string& t, long) { o.record_file = t; }},
      {"--replay", "FILE", "replay a recording: its seed and its key events", 0, 0,
       [](HostOptions& o, const std::string& t, long) { o.replay_file = t; }},
      {"--max-presents", "N", "end the run (exit status 4) after N presents", 1, MAX_COUNT,
       [](HostOptions& o, const std::string&, long n) { o.max_presents = n; }},
      {"--monkey", "SEED", "random key input from SEED, after the --input script if any", 0,
       MAX_SEED, [](HostOptions& o, const std::string&, long n) { o.monkey_seed = n; }},
      {"--monkey-esc", nullptr, "let the random input press Esc too", 0, 0,
       [](HostOptions& o, const std::string&, long) { o.monkey_esc = true; }},
      {"--headless", nullptr, "run without a window (key events only from a script)", 0, 0,
       [](HostOptions& o, const std::string&, long) { o.headless = true; }},
      {"--frames", "DIR", "headless: write presented frames to DIR/frame-NNNNNN.png", 0, 0,
       [](HostOptions& o, const std::string& t, long) { o.frames_dir = t; }},
      {"--shot", "N,M,...", "headless: write only these presents (needs --frames)", 0, 0,
       [](HostOptions& o, const std::string& t, long) { o.shot_list = t; }},
      {"--hash", "ALG", "headless: print \"frame N HASH\" for every present (xxh3, or fnv1a)",
       0, 0, [](HostOptions& o, const std::string& t, long) { set_frame_hash(o, t); },
       OPTIONAL_VALUE},
      {"--load", "FILE", "start from the save FILE instead of the title menu", 0, 0,
       [](HostOptions& o, const std::string& t, long) { o.load_file = t; }},
      {"--save-dir", "DIR", "keep saves in DIR (default: a folder per game in ~/.local/share/rpg)",
       0, 0, [](HostOptions& o, const std::string& t, long) { o.save_dir = t; }},
      {"--scale", "N", "window: N times the 320 x 200 picture (default: largest that fits)", 1,
       MAX_WINDOW_SCALE, [](HostOptions& o, const std::string&, long n) { o.window.scale = int(n); }},
      {"--aspect", nullptr, "window: show the picture 4:3, as on the old display", 0, 0,
       [](HostOptions& o, const std::string&, long) { o.window.aspect = true; }},
      {"--fullscreen", nullptr, "window: fill the screen", 0, 0,
       [](HostOptions& o, const std::string&, long) { o.window.fullscreen = true; }},
      {"--help", nullptr, "print this and stop", 0, 0,
       [](HostOptions& o, const std::string&, long) { o.show_help = true; }},
      {"--version", nullptr, "print the version and stop", 0, 0,
       [](HostOptions& o, const std::string&, long) { o.show_version = true; }},
  };
  return table;
}

struct ExitStatusLine {
  // Text rather than a number, because one line stands for a range ("128+N").
  const char* status;
  const char* meaning;
};

// What each status of platform/exit_status.h means, in the words of the usage text.
const ExitStatusLine EXIT_STATUS_LINES[] = {
    {"0", "normal end: Esc, the quit item, or the window closed"},
    {"1", "a data file, save, frame or recording failed, or the display was lost"},
    {"2", "bad options or key script, or no display to open a window on"},
    {"3", "the input script ended, or its next @wait can never come"},
    {"4", "the present limit (--max-presents) was reached"},
    {"128+N", "stopped by signal N: 130 SIGINT, 143 SIGTERM, 129 SIGHUP"},
};

// Only the full name matches, not a shortened one; nullptr means there is no such option.
const Option* find_option(const std::string& name) {
  for (const Option& option : option_table()) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

}  // namespace

// Returns a number within low and high, both included, or throws with the option's name and the
// range in the message. An empty text is no number, so "--seed=" is refused.
long number_option(const std::string& name, const std::string& text, unsigned long low,
                   unsigned long high) {
  unsigned long value;
  if (!parse_unsigned(text, high, value) || value < low) {
    throw UsageError{name + ": '" + text + "' is not a number from " + std::to_string(low) +
                     " to " + std::to_string(high)};
  }
  return long(value);
}

void parse_command_line(int argc, char** argv, HostOptions& options) {
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    std::string value;
    bool has_value = false;
    size_t equals = name.find('=');
    // Splits at the first "=", so "--data=a=b" gives the value "a=b". "--data=" counts as having a
    // value, an empty one, and does not take the next argument.
    if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
      has_value = true;
    }
    const Option* option = find_option(name);
    if (!option) throw UsageError{"unknown option '" + name + "' (try --help)"};
    if (!option->value_name) {
      if (has_value) throw UsageError{name + " takes no value"};
    } else if (!has_value && !option->value_optional) {
      if (i + 1 >= argc) throw UsageError{name + " needs a value"};
      // The next argument is taken whatever it looks like, even when it starts with "--", and the
      // loop then steps over it.
      value = argv[++i];
    }
    long number = option->high != 0 ? number_option(name, value, option->low, option->high) : 0;
    // An option given twice is set twice, so the last value stands.
    option->set(options, value, number);
    // What follows --help or --version is not looked at: "--help --nonsense" still prints the
    // help, while "--nonsense --help" throws.
    if (options.show_help || options.show_version) return;
  }
}

std::string usage_text() {
  constexpr size_t HELP_COLUMN = 22;
  constexpr size_t STATUS_COLUMN = 9;
  std::string text = "usage: rpg [options]\n";
  for (const Option& option : option_table()) {
    std::string left = std::string("  ") + option.name;
    if (option.value_name) {
      left += option.value_optional ? std::string("[=") + option.value_name + "]"
                                    : std::string(" ") + option.value_name;
    }
    // Pads to the help column but keeps at least one space: "  --data DIR" is 12 characters and
    // grows to 22, while a left part of 25 would become 26 and push its help text to the right.
    left.resize(std::max(left.size() + 1, HELP_COLUMN), ' ');
    text += left + option.help + "\n";
  }
  text += "\nExit status:\n";
  for (const ExitStatusLine& line : EXIT_STATUS_LINES) {
    std::string left = "  " + std::string(line.status);
    // The same padding with a narrower column: "  128+N" is 7 characters and grows to 9.
    left.resize(std::max(left.size() + 1, STATUS_COLUMN), ' ');
    text += left + line.meaning + "\n";
  }
  return text;
}
