/*
 * Turns the command line into a running platform: it parses the options, checks that they fit
 * together, sets the data folder, starts the key feed and then installs a headless or window
 * backend. Each step reports a bad choice by throwing UsageError, which start_platform alone
 * catches and turns into a message and an exit status. The choices are held in file-level
 * variables that the later steps read, so parsing has to come first. stop_platform ends the
 * recording and takes the backend down again.
 */
#include "platform/front_end.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/backend.h"
#include "platform/data_files.h"
#include "platform/headless_backend.h"
#include "platform/key_feed.h"
#include "platform/key_script.h"
#include "platform/monkey_input.h"
#include "platform/platform.h"
#include "platform/sdl_backend.h"
#include "platform/window_layout.h"

namespace {

constexpr int EXIT_USAGE = 2;

PlatformOptions options;
// Negative means no seed has been chosen; a real seed is 0 or more.
long seed_override = -1;
// --monkey SEED and --monkey-esc live here, as they only choose where key events come from.
long monkey_seed = -1;
bool monkey_esc = false;
// Kept at file level because the event source given to the key feed goes on using it after
// start_key_feed has returned.
std::unique_ptr<MonkeyInput> monkey;
std::unique_ptr<Backend> installed_backend;

const char USAGE[] =
    "usage: rpg [options]\n"
    "  --data DIR          read the data files from DIR (default: the current folder)\n"
    "  --seed N            seed the random generator with N (0 to 4294967295)\n"
    "  --input FILE        take key events from the key script FILE\n"
    "  --record FILE       write every key event the game lets in to FILE\n"
    "  --replay FILE       replay a recording: its seed and its key events\n"
    "  --max-presents N    end the run (exit status 4) after N presents\n"
    "  --monkey SEED       random key input from SEED, after the --input script if any\n"
    "  --monkey-esc        let the random input press Esc too\n"
    "  --headless          run without a window (key events only from a script)\n"
    "  --frames DIR        headless: write presented frames to DIR/frame-NNNNNN.png\n"
    "  --shot N,M,...      headless: write only these presents (needs --frames)\n"
    "  --hash              headless: print \"frame N HASH\" for every present\n"
    "  --scale N           window: N times the 320 x 200 picture (default: largest that fits)\n"
    "  --aspect            window: show the picture 4:3, as on the old display\n"
    "  --fullscreen        window: fill the screen\n"
    "  --help              print this and stop\n"
    "  --version           print the version and stop\n"
    "Exit status: 0 normal end, 2 bad options or input script, 3 input script ended,\n"
    "4 present limit reached.\n";

struct UsageError {
  std::string message;
};

bool parse_unsigned(const std::string& text, unsigned long limit, unsigned long& value) {
  // strtoull would skip leading spaces and accept a sign, turning "-1" into a huge number, so the
  // first character must be a digit.
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  // strtoull sets errno on overflow but does not clear it on success, so an old error would
  // otherwise look like a bad number.
  errno = 0;
  char* end = nullptr;
  unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || parsed > limit) return false;
  value = (unsigned long)parsed;
  return true;
}

unsigned long number_option(const std::string& option, const std::string& text,
                            unsigned long low, unsigned long high) {
  unsigned long value;
  // The parse comes first in the test because value is set only when it succeeds.
  if (!parse_unsigned(text, high, value) || value < low) {
    throw UsageError{option + ": '" + text + "' is not a number from " + std::to_string(low) +
                     " to " + std::to_string(high)};
  }
  return value;
}

std::set<long> parse_shot_list(const std::string& text) {
  std::set<long> shots;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    // With "3,7" the first comma is at 1, giving "3", and start moves to 2; no further comma is
    // found, so the rest, "7", is the last item. An empty item, as in "3,,7", is refused by
    // number_option.
    std::string item = text.substr(start, comma == std::string::npos ? comma : comma - start);
    shots.insert(long(number_option("--shot", item, 1, 0x7FFFFFFF)));
    if (comma == std::string::npos) return shots;
    start = comma + 1;
  }
}

// Fills options from the command line; true when the program should stop now (help, version).
bool parse_options(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    std::string value;
    bool has_value = false;
    size_t equals = option.find('=');
    // Splits at the first equals sign only, so "--data=a=b" gives the value "a=b".
    if (option.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = option.substr(equals + 1);
      option = option.substr(0, equals);
      has_value = true;
    }
    // A value attached with an equals sign is used even when empty. Otherwise the next argument is
    // consumed whatever it looks like, and i moves on so that the loop does not read it as an
    // option.
    auto take_value = [&]() {
      if (has_value) return value;
      if (i + 1 >= argc) throw UsageError{option + " needs a value"};
      return std::string(argv[++i]);
    };
    auto no_value = [&]() {
      if (has_value) throw UsageError{option + " takes no value"};
    };
    if (option == "--help") {
      no_value();
      std::fputs(USAGE, stdout);
      // Stops at once, so arguments after --help are not examined, while a bad one before it has
      // already thrown.
      return true;
    } else if (option == "--version") {
      no_value();
      std::puts("rpg " RPG_VERSION);
      return true;
    } else if (option == "--data") {
      options.data_folder = take_value();
    } else if (option == "--seed") {
      options.seed = long(number_option(option, take_value(), 0, MAX_SEED));
    } else if (option == "--input") {
      options.input_file = take_value();
    } else if (option == "--record") {
      options.record_file = take_value();
    } else if (option == "--replay") {
      options.replay_file = take_value();
    } else if (option == "--max-presents") {
      options.max_presents = long(number_option(option, take_value(), 1, 0x7FFFFFFF));
    } else if (option == "--monkey") {
      monkey_seed = long(number_option(option, take_value(), 0, MAX_SEED));
    } else if (option == "--monkey-esc") {
      no_value();
      monkey_esc = true;
    } else if (option == "--frames") {
      options.frames_dir = take_value();
    } else if (option == "--shot") {
      options.shot_list = take_value();
    } else if (option == "--hash") {
      no_value();
      options.hash_frames = true;
    } else if (option == "--headless") {
      no_value();
      options.headless = true;
    } else if (option == "--scale") {
      options.scale = int(number_option(option, take_value(), 1, MAX_WINDOW_SCALE));
    } else if (option == "--aspect") {
      no_value();
      options.aspect = true;
    } else if (option == "--fullscreen") {
      no_value();
      options.fullscreen = true;
    } else {
      throw UsageError{"unknown option '" + option + "' (try --help)"};
    }
  }
  return false;
}

// Runs after the whole command line is read, so the order in which options were given does not
// matter.
void check_combinations() {
  if (!options.input_file.empty() && !options.replay_file.empty()) {
    throw UsageError{"give --input or --replay, not both"};
  }
  if (!options.headless) {
    if (!options.frames_dir.empty()) throw UsageError{"--frames needs --headless"};
    if (options.hash_frames) throw UsageError{"--hash needs --headless"};
  }
  if (monkey_esc && monkey_seed < 0) throw UsageError{"--monkey-esc needs --monkey"};
  if (!options.shot_list.empty() && options.frames_dir.empty()) {
    throw UsageError{"--shot needs --frames"};
  }
  // With the error argument a missing or unreadable folder gives false instead of throwing an
  // exception that start_platform does not catch.
  std::error_code error;
  if (!std::filesystem::is_directory(options.data_folder, error)) {
    throw UsageError{"--data: '" + options.data_folder + "' is not a folder"};
  }
}

void start_key_feed() {
  // check_combinations has made sure that at most one of the two names is set.
  const std::string& script_file =
      options.replay_file.empty() ? options.input_file : options.replay_file;
  seed_override = options.seed;
  // --monkey alone comes this way too: it starts from an empty script, and its events come from
  // the source set below.
  if (!script_file.empty() || options.headless || monkey_seed >= 0) {
    // Headless without a script runs an empty one: the first wait for a key ends the run.
    KeyScript script;
    std::string error;
    if (!script_file.empty() && !load_key_script(script_file, script, error)) {
      throw UsageError{error};
    }
    // --seed wins over the seed in the script or recording.
    if (seed_override < 0) seed_override = script.seed;
    key_feed().start_script(script.events);
    if (monkey_seed >= 0) {
      monkey = std::make_unique<MonkeyInput>(uint32_t(monkey_seed), monkey_esc);
      key_feed().set_event_source([] { return monkey->next_event(); });
    }
  } else {
    key_feed().start_live();
  }
  key_feed().set_max_presents(options.max_presents);
  if (!options.record_file.empty()) {
    // A recording must name its seed, so the calendar seed the game would take is fixed here.
    if (seed_override < 0) seed_override = long(calendar_seed());
    std::string error;
    if (!key_feed().start_recording(options.record_file, unsigned(seed_override), error)) {
      throw UsageError{error};
    }
  }
}

void start_backend() {
  if (options.headless) {
    std::set<long> shots;
    if (!options.shot_list.empty()) shots = parse_shot_list(options.shot_list);
    if (!options.frames_dir.empty()) {
      std::error_code error;
      // The outcome is judged by the is_directory test below, which accepts a folder that was
      // already there and refuses a path that is taken by a file.
      std::filesystem::create_directories(options.frames_dir, error);
      if (!std::filesystem::is_directory(options.frames_dir, error)) {
        throw UsageError{"--frames: cannot make the folder '" + options.frames_dir + "'"};
      }
    }
    installed_backend =
        std::make_unique<HeadlessBackend>(options.frames_dir, shots, options.hash_frames);
  } else {
    std::string error;
    installed_backend.reset(create_sdl_backend(options, error));
    if (!installed_backend) throw UsageError{"cannot open a window: " + error};
  }
  // Only a plain pointer is handed over; installed_backend keeps the ownership until
  // stop_platform.
  install_backend(installed_backend.get());
}

}  // namespace

// Stays at -1 when neither --seed nor a script gave a seed and nothing is being recorded.
long platform_seed_override() { return seed_override; }

bool start_platform(int argc, char** argv, int* exit_status) {
  // Back to the defaults, so a second start does not inherit options or seeds from the first.
  options = PlatformOptions();
  seed_override = -1;
  monkey_seed = -1;
  monkey_esc = false;
  *exit_status = 0;
  try {
    if (parse_options(argc, argv)) return false;
    check_combinations();
    set_data_folder(options.data_folder);
    // The key feed starts before the backend, so a bad script or recording file is reported
    // without a window being opened.
    start_key_feed();
    start_backend();
  } catch (const UsageError& error) {
    std::fprintf(stderr, "rpg: %s\n", error.message.c_str());
    // start_backend can fail after the recording has been started, so it is finished here as well.
    key_feed().finish_recording();
    *exit_status = EXIT_USAGE;
    return false;
  }
  return true;
}

void stop_platform() {
  key_feed().finish_recording();
  std::fflush(stdout);
  // The backend is uninstalled before it is destroyed, so the platform layer is not left with a
  // pointer to a dead object.
  install_backend(nullptr);
  installed_backend.reset();
}
