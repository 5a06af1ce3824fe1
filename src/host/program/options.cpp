/*
 * Keeps one table of options, each with its name, help, number range, setter and, for a setting,
 * the function that writes it back as text. The command line and the settings file both look a
 * name up here, check its number and run its setter on the same HostOptions. The later write wins,
 * so settings must be applied before the command line for the latter to take precedence. The usage
 * text, the default settings file and the page's list of names are made from the same table, so a
 * new row appears in them by itself. Problems travel as UsageError.
 */
#include "host/program/options.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <vector>

#include "host/controls/host_key_name.h"
#include "host/devices.h"
#include "host/keys/key_names.h"
#include "host/keys/key_script.h"
#include "host/picture/window_layout.h"
#include "platform/data_files.h"
#include "platform/exit_status.h"
#include "platform/report.h"

namespace {

// The largest 32-bit signed number, so a count also fits a long of 32 bits.
constexpr unsigned long MAX_COUNT = 0x7FFFFFFF;
constexpr unsigned long MAX_SPEED = 1000;
// In milliseconds: one minute here, and ten minutes for the page wait below.
constexpr unsigned long MAX_REPEAT_MS = 60000;
constexpr unsigned long MAX_AUTO_PAGE_MS = 600000;

// Takes plain decimal digits and nothing else. The test of the first character is needed because
// strtoull itself skips leading spaces and accepts a sign, turning "-1" into a huge number. "12x"
// fails as the end isn't reached, and "010" is 10. value is written only on success.
bool parse_unsigned(const std::string& text, unsigned long limit, unsigned long& value) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  // strtoull sets errno on overflow but doesn't clear it on success, so an old error would make a
  // good number fail.
  errno = 0;
  char* end = nullptr;
  unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size() || parsed > limit) return false;
  value = (unsigned long)parsed;
  return true;
}

// A switch in the settings file: on or off.
bool parse_switch(const std::string& text, bool& value) {
  // The loop below runs over both lists at once, so they must keep the same length of 4.
  static const char* const ON[] = {"true", "yes", "on", "1"};
  static const char* const OFF[] = {"false", "no", "off", "0"};
  for (int i = 0; i < 4; ++i) {
    if (strcasecmp(text.c_str(), ON[i]) == 0 || strcasecmp(text.c_str(), OFF[i]) == 0) {
      value = strcasecmp(text.c_str(), ON[i]) == 0;
      return true;
    }
  }
  return false;
}

// Setters throw UsageError with the problem alone; the caller names the option or the line.
using Setter = std::function<void(HostOptions& options, const std::string& text, long number)>;
using Shower = std::function<std::string(const HostOptions& options)>;

// One option: its name, the name of its value (nullptr for a switch), its help line, the range
// of a number (high 0: not a number), and what it sets. A setting (one with show) may also
// stand in the settings file, written there as show gives it; what changes a run's result
// (the seed, the data, the input, a present limit) is never one. An optional value comes only
// after "=" (--hash=fnv1a), so the next argument is never taken for it; without one, set gets "".
struct Option {
  // With its leading "--"; the settings file and the page use the name without it.
  std::string name;
  const char* value_name;
  std::string help;
  // Both ends are allowed values. The setter gets the checked number; with high 0 it works from
  // the text instead.
  unsigned long low, high;
  Setter set;
  Shower show;
  bool value_optional = false;
  // A web page may take it as an address parameter: only what a visitor may choose, never
  // what ends the run, reads another data folder or writes a file. A replay drives the run, but
  // from a file the page itself wrote (a shared link's, an opened one's), to check it.
  bool page = false;
  bool setting() const { return bool(show); }
};

// Names the last value of a table row, where a bare true would be hard to read.
constexpr bool OPTIONAL_VALUE = true;

// Works on a copy and returns it, so a row can be wrapped right where it is written in the table.
Option for_the_page(Option option) {
  option.page = true;
  return option;
}

// An empty name comes from --hash alone and from "--hash=" alike, and both choose XXH3.
void set_frame_hash(HostOptions& options, const std::string& name) {
  if (name.empty()) {
    options.frame_hash = FrameHash::XXH3;
  } else if (!frame_hash_named(name, options.frame_hash)) {
    throw UsageError{"unknown hash " + quoted_value(name) +
                     " (xxh3 or fnv1a)"};  // set_option names it
  }
}

struct ExitStatusLine {
  int status;
  const char* meaning;
};

// What each status of platform/exit_status.h means, in the words of the usage text.
const ExitStatusLine EXIT_STATUS_LINES[] = {
    {EXIT_NORMAL, "normal end: Esc, the quit item, or the window closed"},
    {EXIT_FAULT, "a data file, save, frame, recording or stdout failed, or the display was lost"},
    {EXIT_USAGE, "bad options or key script, or no display to open a window on"},
    {EXIT_SCRIPT_ENDED, "the input script ended, or its next @wait can never come"},
    {EXIT_PRESENT_LIMIT, "the present limit (--max-presents) was reached"},
};

// The signals' line, with the statuses a shell reports for them.
std::string signal_status_line() {
  const struct {
    int number;
    const char* name;
  } signals[] = {
      {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGPIPE, "SIGPIPE"}};
  std::string line = "stopped by signal N:";
  for (const auto& signal : signals) {
    // SIGINT is the entry without a comma before it, so it must stay first in the list.
    line += std::string(signal.number == SIGINT ? " " : ", ") +
            std::to_string(EXIT_SIGNAL_BASE + signal.number) + " " + signal.name;
  }
  return line;
}

std::string text_of(bool value) { return value ? "true" : "false"; }
// Callers holding an int cast it to long first: an int converts equally well to bool and to long,
// so the call would be ambiguous.
std::string text_of(long value) { return std::to_string(value); }

// The split name is returned so that a caller can also look at its Alt part, as the game key
// bindings do; host_key_setting needs just the check.
HostKeyName checked_host_key(const std::string& text) {
  HostKeyName name = split_host_key_name(text);
  if (!device_knows_key(name.key)) throw UsageError{quoted_value(text) + " is no key"};
  return name;
}

// The flag is a pointer to a member, so one pair of functions serves every plain switch in
// WindowOptions. n is 1 for a switch given on the command line, and 0 or 1 from the settings file.
Option switch_option(const char* name, const char* help, bool WindowOptions::*flag) {
  return Option{name,
                nullptr,
                help,
                0,
                0,
                [flag](HostOptions& o, const std::string&, long n) { o.window.*flag = n != 0; },
                [flag](const HostOptions& o) { return text_of(o.window.*flag); }};
}

// high must not be 0, as that marks an option without a number: the text would go unchecked and
// the setter would get a fixed value. It must also fit an int, because the setter narrows n to
// one.
Option number_setting(const char* name, const char* help, unsigned long low, unsigned long high,
                      int WindowOptions::*number) {
  return Option{name,
                "N",
                help,
                low,
                high,
                [number](HostOptions& o, const std::string&, long n) { o.window.*number = int(n); },
                [number](const HostOptions& o) { return text_of(long(o.window.*number)); }};
}

// The text is stored as it comes, empty included, with no check.
Option text_setting(const char* name, const char* value_name, const char* help,
                    std::string WindowOptions::*text) {
  return Option{name,
                value_name,
                help,
                0,
                0,
                [text](HostOptions& o, const std::string& t, long) { o.window.*text = t; },
                [text](const HostOptions& o) { return o.window.*text; }};
}

// The key is checked first and then stored as typed, so a name the device doesn't know throws and
// leaves the old key in place, and show gives back the user's own spelling.
Option host_key_setting(const char* name, const char* help, std::string WindowOptions::*key) {
  return Option{name,
                "KEY",
                help,
                0,
                0,
                [key](HostOptions& o, const std::string& t, long) {
                  checked_host_key(t);
                  o.window.*key = t;
                },
                [key](const HostOptions& o) { return o.window.*key; }};
}

// One line per game key the game reads: the machine's keys that give it.
void add_key_bindings(std::vector<Option>& table) {
  // The lambdas keep the index i, not the row, and use it on the options' own keys. That works
  // because WindowOptions fills keys from the same default_key_bindings(); code that reorders or
  // shortens that list would make a setting change the wrong key or reach past the end.
  std::vector<KeyBinding> rows = default_key_bindings();
  for (size_t i = 0; i < rows.size(); ++i) {
    table.push_back(
        Option{"--" + rows[i].setting, "KEYS",
               std::string("window: the keys giving the game's ") +
                   name_for_scan_code(rows[i].code) + ", by commas",
               0, 0,
               [i](HostOptions& o, const std::string& t, long) {
                 std::vector<std::string> keys = split_key_list(t);
                 for (const std::string& key : keys) {
                   // The whole list is checked before the binding is replaced, so one bad key
                   // among several leaves the earlier keys as they were.
                   if (checked_host_key(key).alt)
                     throw UsageError{quoted_value(key) + " needs no Alt"};
                 }
                 o.window.keys[i].host_keys = keys;
               },
               [i](const HostOptions& o) { return join_key_list(o.window.keys[i].host_keys); }});
  }
}

// One line per pad control: the game key it gives, "save", "backlog", "settings" or "none".
void add_pad_controls(std::vector<Option>& table) {
  // Captures i by value, so each row keeps its own control after the loop has ended.
  for (int i = 0; i < PAD_CONTROLS; ++i) {
    std::string control = pad_control_name(PadControl(i));
    table.push_back(Option{
        "--pad-" + control, "KEY",
        "pad: what " + control + " gives (a key, save, backlog, settings or none)", 0, 0,
        [i](HostOptions& o, const std::string& t, long) {
          if (!parse_pad_action(t, o.window.pad.actions[i])) {
            throw UsageError{quoted_value(t) + " is no key name, save, backlog, settings or none"};
          }
        },
        [i](const HostOptions& o) { return pad_action_name(o.window.pad.actions[i]); }});
  }
}

// The order of the rows is the order in the usage text and in the default settings file. A row
// with nullptr for show is refused in the settings file. Each setter sees its own value alone, so
// a rule that joins two options, such as --shot needing --frames, isn't checked here.
std::vector<Option> make_option_table() {
  std::vector<Option> table = {
      {"--data", "DIR",
       "read the data files from DIR (default: . if it holds RPG.PAL, else the installed demo)", 0,
       0, [](HostOptions& o, const std::string& t, long) { o.data_folder = t; }, nullptr},
      for_the_page({"--seed", "N", "seed the random generator with N (0 to 4294967295)", 0,
                    MAX_SEED, [](HostOptions& o, const std::string&, long n) { o.seed = n; },
                    nullptr}),
      {"--input", "FILE", "take key events from the key script FILE", 0, 0,
       [](HostOptions& o, const std::string& t, long) { o.input_file = t; }, nullptr},
      {"--record", "FILE", "write every key event the game lets in to FILE", 0, 0,
       [](HostOptions& o, const std::string& t, long) { o.record_file = t; }, nullptr},
      for_the_page({"--replay", "FILE",
                    "replay a recording: its seed and its key events, its frames checked", 0, 0,
                    [](HostOptions& o, const std::string& t, long) { o.replay_file = t; },
                    nullptr}),
      {"--max-presents", "N", "end the run (exit status 4) after N presents", 1, MAX_COUNT,
       [](HostOptions& o, const std::string&, long n) { o.max_presents = n; }, nullptr},
      {"--monkey", "SEED", "random key input from SEED, after the --input script if any", 0,
       MAX_SEED, [](HostOptions& o, const std::string&, long n) { o.monkey_seed = n; }, nullptr},
      {"--monkey-esc", nullptr, "let the random input press Esc too", 0, 0,
       [](HostOptions& o, const std::string&, long) { o.monkey_esc = true; }, nullptr},
      {"--headless", nullptr, "run without a window (key events only from a script)", 0, 0,
       [](HostOptions& o, const std::string&, long) { o.headless = true; }, nullptr},
      {"--frames", "DIR", "headless: write presented frames to DIR/frame-NNNNNN.png", 0, 0,
       [](HostOptions& o, const std::string& t, long) { o.frames_dir = t; }, nullptr},
      {"--shot", "N,M,...", "headless: write only these presents (needs --frames)", 0, 0,
       [](HostOptions& o, const std::string& t, long) { o.shot_list = t; }, nullptr},
      {"--hash", "ALG", "headless: print \"frame N HASH\" for every present (xxh3, or fnv1a)", 0, 0,
       [](HostOptions& o, const std::string& t, long) { set_frame_hash(o, t); }, nullptr,
       OPTIONAL_VALUE},
      for_the_page({"--load", "FILE", "start from the save FILE instead of the title menu", 0, 0,
                    [](HostOptions& o, const std::string& t, long) { o.load_file = t; }, nullptr}),
      {"--save-dir", "DIR", "keep saves in DIR (default: a folder per game in ~/.local/share/rpg)",
       0, 0, [](HostOptions& o, const std::string& t, long) { o.save_dir = t; }, nullptr},
      {"--slot", "N",
       "the save slot the title menu's load item loads: 0 (the quick slot) to 9, no picker", 0,
       SAVE_SLOTS - 1, [](HostOptions& o, const std::string&, long n) { o.slot = int(n); },
       nullptr},
      {"--config", "FILE", "read the settings from FILE (default: the user's rpg.ini)", 0, 0,
       [](HostOptions& o, const std::string& t, long) { o.config_file = t; }, nullptr},
      {"--write-config", "FILE", "write every setting at its default to FILE and stop", 0, 0,
       [](HostOptions& o, const std::string& t, long) { o.write_config_file = t; }, nullptr},
      for_the_page(number_setting("--scale",
                                  "window: N times the 320 x 200 picture (0: largest that fits)", 0,
                                  MAX_WINDOW_SCALE, &WindowOptions::scale)),
      for_the_page(switch_option("--aspect", "window: show the picture 4:3, as on the old display",
                                 &WindowOptions::aspect)),
      switch_option("--fullscreen", "window: fill the screen", &WindowOptions::fullscreen),
      {"--scaling", "MODE", "window: integer (whole factors), sharp or smooth", 0, 0,
       [](HostOptions& o, const std::string& t, long) {
         // A failed parse leaves the mode as it was, so the throw loses nothing.
         if (!parse_scaling(t, o.window.scaling)) {
           throw UsageError{quoted_value(t) + " is not integer, sharp or smooth"};
         }
       },
       [](const HostOptions& o) { return std::string(scaling_name(o.window.scaling)); }},
      {"--renderer", "NAME", "window: software, or gpu for a graphics card's renderer", 0, 0,
       [](HostOptions& o, const std::string& t, long) {
         // Other names are refused here, since the choice below would take any of them for
         // software.
         if (t != "software" && t != "gpu")
           throw UsageError{quoted_value(t) + " is not software or gpu"};
         o.window.renderer = t == "gpu" ? WindowRenderer::GPU : WindowRenderer::SOFTWARE;
       },
       [](const HostOptions& o) {
         return std::string(o.window.renderer == WindowRenderer::GPU ? "gpu" : "software");
       }},
      for_the_page(number_setting("--speed",
                                  "window: N times 70 presents a second (0: as fast as it goes)", 0,
                                  MAX_SPEED, &WindowOptions::speed)),
      for_the_page(
          {"--text-speed", "SPEED",
           "window: how lines are typed: designed (the game's pace), fast or instant", 0, 0,
           [](HostOptions& o, const std::string& t, long) {
             if (!parse_text_speed(t, o.window.text_speed)) {
               throw UsageError{quoted_value(t) + " is not designed, fast or instant"};
             }
           },
           [](const HostOptions& o) { return std::string(text_speed_name(o.window.text_speed)); }}),
      for_the_page(number_setting("--auto-page",
                                  "window: ms a page waits before it turns by itself (0: never)", 0,
                                  MAX_AUTO_PAGE_MS, &WindowOptions::auto_page_ms)),
      text_setting("--title", "TEXT",
                   "window: its title (default: the game file's name, else the data folder's)",
                   &WindowOptions::title),
      text_setting("--screenshots", "DIR",
                   "window: the folder for F12's pictures (default: Pictures/rpg)",
                   &WindowOptions::screenshot_folder),
      host_key_setting("--screenshot-key", "window: the key that saves the picture",
                       &WindowOptions::screenshot_key),
      host_key_setting("--fullscreen-key", "window: the key that turns fullscreen on and off",
                       &WindowOptions::fullscreen_key),
      host_key_setting("--save-key", "window: the key that asks for a save",
                       &WindowOptions::save_key),
      host_key_setting("--load-key", "window: the key that loads the quick slot's save",
                       &WindowOptions::load_key),
      host_key_setting("--save-slot-key", "window: the key that saves into a slot of the picker",
                       &WindowOptions::save_slot_key),
      host_key_setting("--load-slot-key", "window: the key that loads a slot of the picker",
                       &WindowOptions::load_slot_key),
      host_key_setting("--backlog-key", "window: the key that shows and hides the backlog",
                       &WindowOptions::backlog_key),
      host_key_setting("--settings-key", "window: the key that opens the settings screen",
                       &WindowOptions::settings_key),
      host_key_setting("--fast-forward-key", "window: held, presents go out unpaced",
                       &WindowOptions::fast_forward_key),
  };
  // These rows come from loops over the game's keys and the pad's controls, so they can't stand in
  // the list above; the rows after them are appended to keep their place in the printed order.
  add_key_bindings(table);
  add_pad_controls(table);
  // Written out in full because dead_zone lies inside the pad member, which number_setting's
  // pointer to a WindowOptions member can't reach.
  table.push_back(
      Option{"--pad-dead-zone", "N", "pad: how far the stick moves before it counts", 0,
             PadMapping::MAX_AXIS,
             [](HostOptions& o, const std::string&, long n) { o.window.pad.dead_zone = int(n); },
             [](const HostOptions& o) { return text_of(long(o.window.pad.dead_zone)); }});
  table.push_back(number_setting("--repeat-delay", "pad: ms a held control waits before repeating",
                                 0, MAX_REPEAT_MS, &WindowOptions::repeat_delay_ms));
  // The interval starts at 1, so unlike the delay it can't be 0.
  table.push_back(number_setting("--repeat-interval", "pad: ms between the repeats", 1,
                                 MAX_REPEAT_MS, &WindowOptions::repeat_interval_ms));
  table.push_back(for_the_page(
      Option{"--language", "CODE",
             "the game's lines in language CODE, from its LANG/CODE/ (default: its own)", 0, 0,
             [](HostOptions& o, const std::string& t, long) {
               // The code is checked before it is stored, as it becomes part of a folder name. An
               // empty one skips the check, so a settings line with nothing after the "=" is
               // accepted.
               if (!t.empty() && !language_code_allowed(t))
                 throw UsageError{"'" + t + "' is not a language code (such as ko or en_GB)"};
               o.language = t;
             },
             [](const HostOptions& o) { return o.language; }}));
  table.push_back(switch_option(
      "--voice",
      "window: speak each page through the desktop's speech service (F8 turns it on and off)",
      &WindowOptions::voice));
  table.push_back(host_key_setting("--voice-key", "window: the key that turns the voice on and off",
                                   &WindowOptions::voice_key));
  table.push_back(Option{
      "--sources", "DIR",
      "live play: build the game from the sources DIR (rpgkit build), and "
      "again at every change, the maker's view shown",
      0, 0, [](HostOptions& o, const std::string& t, long) { o.sources_folder = t; }, nullptr});
  // This setter and the one for --version just raise a flag; parse_command_line sees it and stops
  // reading.
  table.push_back(Option{"--help", nullptr, "print this and stop", 0, 0,
                         [](HostOptions& o, const std::string&, long) { o.show_help = true; },
                         nullptr});
  table.push_back(Option{"--version", nullptr, "print the version and stop", 0, 0,
                         [](HostOptions& o, const std::string&, long) { o.show_version = true; },
                         nullptr});
  return table;
}

// Built at the first call and never changed afterwards, so the pointers find_option hands out stay
// valid for the rest of the run.
const std::vector<Option>& option_table() {
  static const std::vector<Option> table = make_option_table();
  return table;
}

// The name must match in full and in case, dashes included; shortened names aren't accepted. Gives
// nullptr for an unknown name.
const Option* find_option(const std::string& name) {
  for (const Option& option : option_table()) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

// Sets one option from its text; a problem is thrown named as shown_name.
void set_option(const Option& option, const std::string& shown_name, const std::string& text,
                long number, HostOptions& options) {
  try {
    option.set(options, text, number);
  } catch (const UsageError& error) {
    // The name is added here because the same setter serves both callers: a bad mode is reported
    // under "--scaling" from the command line and under "scaling" from the settings file.
    throw UsageError{shown_name + ": " + error.message};
  }
}

}  // namespace

// Both ends of the range are allowed, and the message names them: with a range of 1 to 10, "0",
// "11" and "ten" all throw.
long number_option(const std::string& name, const std::string& text, unsigned long low,
                   unsigned long high) {
  unsigned long value;
  // parse_unsigned has to come first: value is unset until it succeeds, and the || then skips the
  // comparison with low.
  if (!parse_unsigned(text, high, value) || value < low) {
    throw UsageError{name + ": " + quoted_value(text) + " is not a number from " +
                     std::to_string(low) + " to " + std::to_string(high)};
  }
  return long(value);
}

// Applies the arguments from left to right, so a repeated option keeps its last value. "--scale 3"
// and "--scale=3" mean the same. When an argument throws, those before it have already changed
// options.
void parse_command_line(int argc, char** argv, HostOptions& options) {
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    std::string value;
    bool has_value = false;
    // Splits at the first "=", so a value may hold more of them: "--title=a=b" gives the title
    // "a=b".
    size_t equals = name.find('=');
    if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
      has_value = true;
    }
    const Option* option = find_option(name);
    // Arguments that aren't options, such as a bare file name, also end up here, as nothing in the
    // table matches them.
    if (!option) throw UsageError{"unknown option " + quoted_value(name) + " (try --help)"};
    long number = 1;  // a switch given is on
    if (!option->value_name) {
      // "--fullscreen=false" is refused, even though the settings file accepts "fullscreen =
      // false".
      if (has_value) throw UsageError{name + " takes no value"};
    } else if (!has_value && !option->value_optional) {
      // The next argument is taken whatever it looks like, so "--title --help" sets the title to
      // "--help".
      if (i + 1 >= argc) throw UsageError{name + " needs a value"};
      value = argv[++i];
    }
    // Without a range, number stays 1, which turns a switch on and is ignored by the setters that
    // read text.
    if (option->high != 0) number = number_option(name, value, option->low, option->high);
    set_option(*option, name, value, number, options);
    // What follows isn't looked at: "--help --nonsense" shows the help, while "--nonsense --help"
    // fails on the first argument.
    if (options.show_help || options.show_version) return;
  }
}

// Takes the name with its dashes and without any "=" part. An option whose value may be left out,
// such as --hash, counts as WITH_VALUE.
OptionForm option_form(const std::string& name) {
  const Option* option = find_option(name);
  if (!option) return OptionForm::UNKNOWN;
  return option->value_name ? OptionForm::WITH_VALUE : OptionForm::SWITCH;
}

// Expects the dashes, unlike the names page_option_names returns; an unknown name gives false.
bool option_for_the_page(const std::string& name) {
  const Option* option = find_option(name);
  return option && option->page;
}

std::vector<std::string> page_option_names() {
  std::vector<std::string> names;
  for (const Option& option : option_table()) {
    // Cuts off the "--", since an address parameter is written without it.
    if (option.page) names.push_back(option.name.substr(2));
  }
  return names;
}

// Prints a line per table row, then the exit statuses, each with its explanation starting in a
// fixed column.
std::string usage_text() {
  constexpr size_t HELP_COLUMN = 26;
  std::string text = "usage: rpg [options]\n";
  for (const Option& option : option_table()) {
    std::string left = "  " + option.name;
    if (option.value_name) {
      left += option.value_optional ? std::string("[=") + option.value_name + "]"
                                    : std::string(" ") + option.value_name;
    }
    // Pads to the help column, but by one space at least, so a long name never runs into its help:
    // "  --scale N" has 11 characters and grows to 26, while 30 characters would grow to 31.
    left.resize(std::max(left.size() + 1, HELP_COLUMN), ' ');
    text += left + option.help + "\n";
  }
  text +=
      "Options from --scale on are settings, which the settings file may hold too (see\n"
      "--write-config); the command line wins.\n";
  static constexpr size_t STATUS_COLUMN = 9;
  text += "\nExit status:\n";
  auto add_status = [&text](const std::string& status, const std::string& meaning) {
    std::string left = "  " + status;
    // The same padding as for the options, with a narrower column.
    left.resize(std::max(left.size() + 1, STATUS_COLUMN), ' ');
    text += left + meaning + "\n";
  };
  for (const ExitStatusLine& line : EXIT_STATUS_LINES) {
    add_status(std::to_string(line.status), line.meaning);
  }
  // The N here is the one in "stopped by signal N": the status is the base plus the signal's
  // number.
  add_status(std::to_string(EXIT_SIGNAL_BASE) + "+N", signal_status_line());
  return text;
}

// Handles one line of the settings file, its name given without dashes. Errors name the setting
// but not the line, which this function doesn't know.
void apply_setting(const std::string& name, const std::string& value, HostOptions& options) {
  const Option* option = find_option("--" + name);
  if (!option) throw UsageError{"unknown setting " + quoted_value(name)};
  // A known option that isn't a setting gets its own message, so the user learns where it belongs
  // and doesn't search for a typing mistake.
  if (!option->setting()) {
    throw UsageError{quoted_value(name) + " is not a setting: it belongs on the command line"};
  }
  long number = 0;
  if (!option->value_name) {
    bool on;
    // on has no value until parse_switch succeeds; the throw keeps it from being read before that.
    if (!parse_switch(value, on))
      throw UsageError{name + ": " + quoted_value(value) + " is not true or false"};
    number = on;
  } else if (option->high != 0) {
    // The same check and range as on the command line, so a number is accepted in both places or
    // in neither.
    number = number_option(name, value, option->low, option->high);
  }
  set_option(*option, name, value, number, options);
}

// An empty result can mean an unknown name, an option that isn't a setting, or a setting whose
// text is empty; a caller can't tell these apart from the result.
std::string setting_text(const std::string& name, const HostOptions& options) {
  const Option* option = find_option("--" + name);
  if (!option || !option->setting()) return "";
  return option->show(options);
}

// Shows a fresh HostOptions through the table, so the file follows the defaults in the structs
// without a second list. Each show must give text that its own setter accepts, or the written file
// couldn't be read back.
std::string default_settings_text() {
  HostOptions defaults;
  std::string text =
      "# rpg settings: one NAME = VALUE a line; lines starting with # are comments.\n"
      "# The command line wins over this file (rpg --help lists the same settings).\n";
  for (const Option& option : option_table()) {
    // Rows without show must be skipped before the line below, since calling an empty
    // std::function throws.
    if (!option.setting()) continue;
    text +=
        "\n# " + option.help + "\n" + option.name.substr(2) + " = " + option.show(defaults) + "\n";
  }
  return text;
}
