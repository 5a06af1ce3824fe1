// The program's options, each written once in one table: the command line, the usage text and
// the settings file all come from it, and the page's parameters (host/web/page_address.h).
#pragma once
#include <string>
#include <vector>

#include "host/picture/frame_hash.h"
#include "host/picture/window_options.h"

struct HostOptions {
  std::string data_folder;  // "" when not given: see default_data_folder()
  long seed = -1;           // -1: seed from the calendar time
  std::string input_file;   // scripted key events
  std::string record_file;
  std::string replay_file;
  long max_presents = -1;
  long monkey_seed = -1;  // -1: no random input
  bool monkey_esc = false;
  bool headless = false;
  std::string frames_dir;
  std::string shot_list;
  FrameHash frame_hash = FrameHash::NONE;
  std::string load_file;          // start from this save instead of the title menu
  std::string save_dir;           // "" for the game's folder under the user's data folder
  int slot = -1;                  // the slot the title's load item loads; -1: not given
  std::string language;           // "" for the game's own lines
  std::string config_file;        // empty: the user's settings file (none when headless)
  std::string write_config_file;  // write the default settings there and stop
  std::string sources_folder;     // live play from these sources; "" for none
  WindowOptions window;
  bool show_help = false;
  bool show_version = false;
};

// A bad command line or setting, with the message to show after "rpg: ".
struct UsageError {
  std::string message;
};

// A whole number from low to high, or a UsageError naming the option.
long number_option(const std::string& name, const std::string& text, unsigned long low,
                   unsigned long high);
// Fills options from the command line; throws UsageError.
void parse_command_line(int argc, char** argv, HostOptions& options);
// How an option of the table ("--seed") is written: no such option, a switch, or one that takes
// a value.
enum class OptionForm { UNKNOWN, SWITCH, WITH_VALUE };
OptionForm option_form(const std::string& name);
// Whether the table marks an option ("--seed") for the web page's address, and the names of all
// those it marks ("seed", ...): only what a visitor may choose, never what ends or drives the
// run, reads another data folder or writes a file.
bool option_for_the_page(const std::string& name);
std::vector<std::string> page_option_names();
// The usage text, made from the table.
std::string usage_text();

// One line of a settings file; throws UsageError for a name that is no setting or a bad value.
void apply_setting(const std::string& name, const std::string& value, HostOptions& options);
// A setting's value as the settings file writes it; "" for a name that is no setting.
std::string setting_text(const std::string& name, const HostOptions& options);
// A settings file holding every setting at its default, each after a one-line comment.
std::string default_settings_text();
