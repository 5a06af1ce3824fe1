#include "host/program/program.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "files/output_rule.h"
#include "files/whole_file.h"
#include "host/adapter.h"
#include "host/devices.h"
#include "host/headless/headless_device.h"
#include "host/keys/key_feed.h"
#include "host/keys/key_script.h"
#include "host/keys/monkey_input.h"
#include "host/keys/replay_check.h"
#include "host/live/data_set.h"
#include "host/live/live_sources.h"
#include "host/live/maker_commands.h"
#include "host/overlays/settings_screen.h"
#include "host/program/default_data.h"
#include "host/program/options.h"
#include "host/program/settings_file.h"
#include "host/run_end/stdout_check.h"
#include "host/run_end/stop_signals.h"
#include "host/storage/game_name.h"
#include "host/storage/picture_files.h"
#include "host/storage/save_store.h"
#include "platform/data_files.h"
#include "platform/exit_status.h"
#include "platform/platform.h"
#include "platform/platform_seam.h"
#include "platform/report.h"
#include "shell/game_main.h"

namespace {

HostOptions options;
// The data folder live play made for itself, removed at the end; "" when it was given.
std::string made_data_folder;
std::unique_ptr<MonkeyInput> monkey;
std::unique_ptr<Device> installed_device;

std::set<long> parse_shot_list(const std::string& text) {
  std::set<long> shots;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    std::string item = text.substr(start, comma == std::string::npos ? comma : comma - start);
    shots.insert(number_option("--shot", item, 1, 0x7FFFFFFF));
    if (comma == std::string::npos) return shots;
    start = comma + 1;
  }
}

void check_combinations() {
  if (!options.input_file.empty() && !options.replay_file.empty()) {
    throw UsageError{"give --input or --replay, not both"};
  }
  if (!options.headless) {
    if (!options.frames_dir.empty()) throw UsageError{"--frames needs --headless"};
    if (options.frame_hash != FrameHash::NONE) throw UsageError{"--hash needs --headless"};
  }
  if (options.monkey_esc && options.monkey_seed < 0) {
    throw UsageError{"--monkey-esc needs --monkey"};
  }
  if (!options.frames_dir.empty() && !build_writes_png()) {
    throw UsageError{"--frames: this build of the program writes no PNG files"};
  }
  if (!options.shot_list.empty() && options.frames_dir.empty()) {
    throw UsageError{"--shot needs --frames"};
  }
  std::error_code error;
  if (!options.sources_folder.empty()) {
    if (!options.replay_file.empty()) throw UsageError{"give --sources or --replay, not both"};
    if (!std::filesystem::is_directory(options.sources_folder, error))
      throw UsageError{"--sources: '" + options.sources_folder + "' is not a folder"};
    // The folder the sources are built into is made when it is not there yet.
    std::filesystem::create_directories(options.data_folder, error);
  }
  if (!std::filesystem::is_directory(options.data_folder, error)) {
    throw UsageError{"--data: '" + options.data_folder + "' is not a folder"};
  }
  if (!options.load_file.empty()) {
    if (!options.replay_file.empty()) throw UsageError{"give --load or --replay, not both"};
    if (options.slot >= 0) throw UsageError{"give --load or --slot, not both"};
    if (!std::filesystem::is_regular_file(options.load_file, error)) {
      throw UsageError{"--load: '" + options.load_file + "' is not a file"};
    }
  }
}

// The settings file, then the command line again, so the command line wins. Headless runs read
// none unless --config names one: tests and replays never depend on a user's file.
std::string settings_path(const HostOptions& command_line) {
  if (!command_line.config_file.empty() || command_line.headless) return command_line.config_file;
  return default_settings_path();
}

// The files every run reads, as the output rule takes them.
void add_run_inputs(OutputRule& rule, const HostOptions& given) {
  rule.reads_folder("the data folder", given.data_folder);
  rule.reads_file("--input", given.input_file);
  rule.reads_file("--replay", given.replay_file);
  rule.reads_file("--load", given.load_file);
  rule.reads_file("--config", given.config_file);
}

void refuse(const OutputRule& rule) {
  const std::string refusal = rule.refusal();
  if (!refusal.empty()) throw UsageError{refusal};
}

// Before the first write: the recording may be no file the run reads, and no file of the data
// or the save folder; a save may be no key script, settings file or recording. (The save
// folder may be the data folder, and --load may name a save of it.)
void refuse_outputs_over_inputs() {
  const std::string save_folder = std::filesystem::path(save_file_path()).parent_path().string();
  OutputRule rule;
  add_run_inputs(rule, options);
  if (options.config_file.empty()) rule.reads_file("the settings file", settings_path(options));
  rule.reads_folder("the save folder", save_folder);
  rule.writes_file("--record", options.record_file);
  refuse(rule);
  OutputRule save_rule;
  save_rule.reads_file("--input", options.input_file);
  save_rule.reads_file("--replay", options.replay_file);
  save_rule.reads_file("--config", settings_path(options));
  save_rule.writes_file("--record", options.record_file);
  for (int slot = 0; slot < SAVE_SLOTS; ++slot) {
    save_rule.writes_file(
        slot == QUICK_SLOT ? "the save" : "the save of slot " + std::to_string(slot),
        slot_file_path(slot));
  }
  refuse(save_rule);
}

// The settings screen's way to the option table and the settings file.
class ProgramSettings : public SettingsAccess {
 public:
  std::string value(const std::string& name) const override { return setting_text(name, options); }
  bool set(const std::string& name, const std::string& value, std::string& error) override {
    try {
      apply_setting(name, value, options);
    } catch (const UsageError& refused) {
      error = refused.message;
      return false;
    }
    return true;
  }
  bool save(const std::vector<std::string>& names, std::string& error) override {
    return update_settings_file(settings_path(options), names, options, error);
  }
  const WindowOptions& window() const override { return options.window; }
};
ProgramSettings program_settings;

void read_settings(int argc, char** argv, const HostOptions& command_line) {
  std::string path = settings_path(command_line);
  if (path.empty()) return;
  if (!command_line.config_file.empty()) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
      throw UsageError{"--config: " + path + ": no such file"};
    }
  }
  options = HostOptions();
  std::string error;
  if (!read_settings_file(path, options, error)) throw UsageError{error};
  parse_command_line(argc, argv, options);
}

// The window's title: the setting, else the game's name.
std::string window_title() {
  return options.window.title.empty() ? game_name() : options.window.title;
}

// A replay of another game cannot show what was recorded: refused. Another build of this game
// may: it plays, with a warning, and is checked like any replay.
void check_replay_origin(KeyScript& script) {
  const std::string& file = options.replay_file;
  char identity[17];
  std::snprintf(identity, sizeof identity, "%016" PRIx64, data_content_identity());
  if (!script.game.empty() && script.game != identity) {
    throw UsageError{file + ": a replay of another game (recorded with game " + script.game +
                     "; the game in " + options.data_folder + " is " + identity + "): refused"};
  }
  if (!script.build.empty() && script.build != RPG_VERSION) {
    report_warning(file + ": recorded by rpg " + script.build +
                   ", this is rpg " RPG_VERSION ": it may play differently");
  }
  start_replay_check(file, std::move(script.hashes));
}

// The language the game's lines are read in, and a warning when the game has no such translation.
void choose_language(const std::string& language) {
  set_language(language);
  if (!language.empty() && !language_found())
    report_warning("no translation " + std::string(LANGUAGES_FOLDER) + "/" + language + " in " +
                   options.data_folder + ": the game's own lines are shown");
}

// The sources folder's own name for the maker's saves, the same by whatever path it is given.
std::string absolute_sources() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::canonical(options.sources_folder, error);
  return error ? options.sources_folder : folder.string();
}

void remove_made_data_folder() {
  if (made_data_folder.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(made_data_folder, ignored);
  made_data_folder.clear();
}

// Live play builds into a folder of its own unless --data names one.
std::string make_live_data_folder() {
  std::error_code error;
  std::string pattern = (std::filesystem::temp_directory_path(error) / "rpg-live-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw UsageError{"--sources: cannot make a data folder " + pattern};
  return pattern;
}

// The first build; a build that fails is said, and the game starts with what there is.
void start_live_sources() {
  set_live_sources(options.sources_folder, options.data_folder, rpgkit_beside_program());
  const SourceBuild build = build_live_sources();
  std::fputs(build.messages.c_str(), stderr);
  if (!build.ok) report_error("the sources did not all build; the game starts with what did");
}

// A live run, and a run whose script reloads or carries data, plays with its data held in
// memory: the data folder may change under it, and only a reload hands the game the change.
// A recording of it starts with the whole data set, so that it replays anywhere.
void hold_game_data(const KeyScript& script) {
  bool reloads = false;
  for (const KeyEvent& event : script.events) reloads |= event.command == MakerCommand::RELOAD;
  drop_held_data();
  if (options.sources_folder.empty() && !reloads && script.start_data.empty()) return;
  std::vector<DataFile> start = script.start_data;
  if (start.empty()) start = read_data_folder(options.data_folder);
  hold_data_set(start);
  Recording& recording = key_feed().recording();
  if (!recording.active()) return;
  recording.leave_out_hashes();
  for (const DataFile& file : start) recording.write_line(data_line(file) + "\n");
}

// A scripted run takes its language from the command line, else from the script (as a replay
// does from its recording), never from the settings file.
void start_key_feed(const std::string& command_line_language) {
  const std::string& script_file =
      options.replay_file.empty() ? options.input_file : options.replay_file;
  long seed = options.seed;
  std::string language = options.language;
  KeyScript held_script;
  SaveSettings saves;
  saves.save_dir = options.save_dir;
  saves.load_file = options.load_file;
  saves.title_slot = options.slot;
  if (!script_file.empty() || options.headless || options.monkey_seed >= 0) {
    // Headless without a script runs an empty one: the first wait for a key ends the run.
    KeyScript script;
    std::string error;
    if (!script_file.empty() && !load_key_script(script_file, script, error)) {
      throw UsageError{error};
    }
    if (script.load != ScriptLoad::NOT_GIVEN && !options.load_file.empty()) {
      throw UsageError{"give --load or a script with a loaded line, not both"};
    }
    saves.scripted = true;
    saves.script_file = script_file;
    saves.script_load = script.load;
    saves.script_save = script.loaded_save;
    if (seed < 0) seed = script.seed;
    language = command_line_language.empty() ? script.language : command_line_language;
    // A live run's recording names the game of the data set it carries.
    hold_data_set(script.start_data);
    if (!options.replay_file.empty()) check_replay_origin(script);
    key_feed().start_script(script.events);
    held_script = script;
    if (options.monkey_seed >= 0) {
      monkey = std::make_unique<MonkeyInput>(uint32_t(options.monkey_seed), options.monkey_esc);
      key_feed().set_event_source([] { return monkey->next_event(); });
    }
  } else {
    key_feed().start_live();
    key_feed().set_auto_page(options.window.auto_page_ms);
  }
  start_save_store(saves);
  refuse_outputs_over_inputs();
  key_feed().set_max_presents(options.max_presents);
  if (!options.record_file.empty()) {
    // A recording must name its seed, so the calendar seed the game would take is fixed here.
    if (seed < 0) seed = long(calendar_seed());
    std::string error;
    if (!key_feed().recording().start(options.record_file, unsigned(seed), language, error)) {
      throw UsageError{error};
    }
  }
  platform_set_seed_override(seed);
  choose_language(language);
  hold_game_data(held_script);
  start_maker_commands(!options.sources_folder.empty());
  if (!options.sources_folder.empty() && !options.headless) {
    std::string error;
    if (!watch_live_sources(error))
      report_warning(error + ": changed sources are not seen in this run");
  }
}

void start_device() {
  if (options.headless) {
    std::set<long> shots;
    if (!options.shot_list.empty()) shots = parse_shot_list(options.shot_list);
    if (!options.frames_dir.empty()) {
      std::error_code error;
      std::filesystem::create_directories(options.frames_dir, error);
      if (!std::filesystem::is_directory(options.frames_dir, error)) {
        throw UsageError{"--frames: cannot make the folder '" + options.frames_dir + "'"};
      }
    }
    installed_device = std::make_unique<HeadlessDevice>(virtual_clock_ms, options.frames_dir, shots,
                                                        options.frame_hash);
  } else {
    std::string error;
    options.window.title = window_title();
    installed_device.reset(create_window_device(options.window, error));
    if (!installed_device) throw UsageError{"cannot open a window: " + error};
    installed_device->offer_settings(&program_settings);
  }
  install_device(installed_device.get());
}

}  // namespace

bool start_host(int argc, char** argv, int* exit_status) {
  options = HostOptions();
  platform_set_seed_override(-1);
  *exit_status = 0;
  try {
    HostOptions command_line;
    parse_command_line(argc, argv, command_line);
    options = command_line;
    if (options.show_help || options.show_version) {
      std::fputs(options.show_help ? usage_text().c_str() : "rpg " RPG_VERSION "\n", stdout);
      check_stdout_written();
      if (!check_stdout_closed()) *exit_status = EXIT_FAULT;
      return false;
    }
    if (!options.write_config_file.empty()) {
      OutputRule rule;
      HostOptions read = options;
      if (read.data_folder.empty()) read.data_folder = default_data_folder(RPG_DATA_FROM_PROGRAM);
      add_run_inputs(rule, read);
      rule.writes_file("--write-config", options.write_config_file);
      refuse(rule);
      std::string error;
      if (!write_whole_file(options.write_config_file, default_settings_text(), Durability::SYNCED,
                            error)) {
        report_error(error);
        *exit_status = EXIT_FAULT;
      }
      return false;
    }
    read_settings(argc, argv, command_line);
    if (options.data_folder.empty() && !options.sources_folder.empty())
      options.data_folder = made_data_folder = make_live_data_folder();
    if (options.data_folder.empty())
      options.data_folder = default_data_folder(RPG_DATA_FROM_PROGRAM);
    check_combinations();
    install_stop_signals();
    if (!options.sources_folder.empty()) start_live_sources();
    set_game_identity(options.sources_folder.empty() ? 0 : live_identity(absolute_sources()));
    set_data_folder(options.data_folder);
    start_key_feed(command_line.language);
    start_device();
  } catch (const UsageError& error) {
    report_error(error.message);
    key_feed().recording().finish();
    set_game_identity(0);
    remove_made_data_folder();
    *exit_status = EXIT_USAGE;
    return false;
  }
  return true;
}

void stop_host() {
  report_replay_check();
  stop_live_sources();
  drop_held_data();
  set_game_identity(0);
  remove_made_data_folder();
  key_feed().recording().finish();
  check_stdout_closed();
  remove_stop_signals();
  install_device(nullptr);
  installed_device.reset();
}

int run_program(int argc, char** argv) {
  int status = 0;
  if (!start_host(argc, argv, &status)) return status;
  status = game_main();
  stop_host();
  // An output that failed at the end (the recording) outranks the game's own status.
  int host_status = platform_exit_status();
  return host_status != 0 ? host_status : status;
}
