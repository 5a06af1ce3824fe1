// Virtual pads plugged into the window mid-run play the opening, walk to the signpost, save on
// the way and talk to the signpost, and every presented frame and the save match the headless
// run of the key script that presses the same keys at the same moments.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/adapter.h"
#include "host/headless/headless_device.h"
#include "host/keys/key_feed.h"
#include "host/sdl/sdl_device.h"
#include "host/storage/save_store.h"
#include "platform/data_files.h"
#include "platform/platform.h"
#include "platform/platform_seam.h"
#include "shell/game_main.h"
#include "support/temp_dir.h"

namespace {

constexpr long SEED = 7;
// The window runs unpaced and ends itself this many presents after the last step, or at the
// cap, should a step never be taken.
constexpr long PRESENTS_AFTER_LAST_STEP = 120;
constexpr long PRESENT_CAP = 5000;

// A pad control moved: a button, or the left stick pushed one way (released to the centre).
struct Control {
  int pad;
  SDL_GameControllerButton button;  // SDL_CONTROLLER_BUTTON_INVALID for the stick
  SDL_GameControllerAxis axis;
  int16_t pushed;
};
constexpr Control button(int pad, SDL_GameControllerButton b) {
  return Control{pad, b, SDL_CONTROLLER_AXIS_INVALID, 0};
}
constexpr Control stick(int pad, SDL_GameControllerAxis axis, int16_t pushed) {
  return Control{pad, SDL_CONTROLLER_BUTTON_INVALID, axis, pushed};
}

// One line of the key script and what the pads do at the same moment. when: "@N" (after
// present N), "@+N" (N presents after the previous step) or "@wait" (taken by a wait). A save
// sends the game nothing when its button comes up, so that button is let go with the next step.
struct Step {
  std::string when;
  std::string key;  // "save": the button asks for a save
  Control control;
  bool press;
};

std::vector<Step> walk_and_talk() {
  const Control x = button(0, SDL_CONTROLLER_BUTTON_X), a = button(0, SDL_CONTROLLER_BUTTON_A);
  const Control up = button(0, SDL_CONTROLLER_BUTTON_DPAD_UP);
  const Control stick_up = stick(0, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  const Control second_up = button(1, SDL_CONTROLLER_BUTTON_DPAD_UP);
  const Control second_left = stick(1, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  const Control second_a = button(1, SDL_CONTROLLER_BUTTON_A);
  std::vector<Step> steps;
  auto tap = [&steps](const std::string& when, const std::string& key, Control control,
                      int hold = 1) {
    steps.push_back({when, key, control, true});
    steps.push_back({"@+" + std::to_string(hold), key, control, false});
  };
  tap("@5", "Enter", x);  // the title menu: a new game
  for (int page = 0; page < 5; ++page) tap("@wait", "Space", a);
  tap("@wait", "Enter", x);  // the caption
  tap("@wait", "Space", a);  // the village's first page
  // Up to the crossing, by d-pad, stick and the second pad, then left to the signpost.
  tap("@+212", "Up", up);
  for (int step = 1; step < 16; ++step) {
    tap("@+12", "Up", step < 6 ? up : step < 11 ? stick_up : second_up, step % 3 + 1);
    if (step == 8) steps.push_back({"@+5", "save", button(0, SDL_CONTROLLER_BUTTON_Y), true});
  }
  tap("@+12", "Left", second_left);
  tap("@+3", "Space", second_a);  // the signpost: two pages
  tap("@wait", "Space", a);
  tap("@wait", "Space", second_a);
  return steps;
}

constexpr long PLUG_FIRST_AT = 3, PLUG_SECOND_AT = 300;

std::string key_script(const std::vector<Step>& steps) {
  std::string text = "repeat off\n";
  for (const Step& step : steps) {
    text += step.when +
            (step.key == "save" ? " save"
             : step.press       ? " press " + step.key
                                : " release " + step.key) +
            "\n";
  }
  // Past the window run's end, so the script does not end first (the present limit ends both).
  return text + "@+" + std::to_string(2 * PRESENTS_AFTER_LAST_STEP) + " release Esc\n";
}

// Between the game and the window: plugs the pads in and moves their controls at the
// moments of the steps, as the key feed would let the script's events in, and keeps the hash
// of every present.
class PadPlayer : public Device {
 public:
  PadPlayer(Device& window, std::vector<Step> steps) : window_(window), steps_(std::move(steps)) {}
  ~PadPlayer() override {
    for (SDL_Joystick* pad : pads_) SDL_JoystickClose(pad);
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) {
      if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    }
  }

  void set_mode(int mode) override { window_.set_mode(mode); }
  void present(const uint8_t* frame, const uint8_t* dac) override {
    window_.present(frame, dac);
    hashes.push_back(frame_hash(FrameHash::XXH3, frame, dac));
  }
  void refresh(const uint8_t* frame, const uint8_t* dac) override { window_.refresh(frame, dac); }
  void poll() override {
    long presents = key_feed().moment().presents;
    if (pads_.size() < 1 && presents >= PLUG_FIRST_AT) plug();
    if (pads_.size() < 2 && presents >= PLUG_SECOND_AT) plug();
    play_due_steps(presents);
    window_.poll();
  }
  // The key feed waits for a live key here; the next step is taken at once, as a script's
  // next event is by a wait.
  void wait_for_event(int) override { in_wait_ = true; }
  int64_t now_ms() override { return window_.now_ms(); }
  void delay(unsigned ms) override { window_.delay(ms); }

  bool all_steps_played() const { return next_ == steps_.size(); }
  std::vector<uint64_t> hashes;

 private:
  void plug() {
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad.name = "test pad";
    int index = SDL_JoystickAttachVirtualEx(&pad);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    pads_.push_back(joystick);
  }

  void move(const Control& control, bool press) {
    ASSERT_LT(size_t(control.pad), pads_.size()) << "a step for a pad not plugged in";
    SDL_Joystick* pad = pads_[control.pad];
    if (control.button != SDL_CONTROLLER_BUTTON_INVALID) {
      SDL_JoystickSetVirtualButton(pad, control.button, press);
    } else {
      SDL_JoystickSetVirtualAxis(pad, control.axis, press ? control.pushed : 0);
    }
  }

  // The present a step is due at; -1 for one that only a wait takes.
  long due_at(const Step& step) const {
    if (step.when == "@wait") return -1;
    long n = std::atol(step.when.c_str() + (step.when[1] == '+' ? 2 : 1));
    return step.when[1] == '+' ? previous_present_ + n : n;
  }

  void play_due_steps(long presents) {
    for (;;) {
      if (next_ == steps_.size()) return;
      long due = due_at(steps_[next_]);
      if (!in_wait_ && (due < 0 || presents < due)) return;
      if (next_ > 0 && steps_[next_ - 1].key == "save") move(steps_[next_ - 1].control, false);
      const Step& step = steps_[next_++];
      move(step.control, step.press);
      // The script's event would have come in at the present it was due, before the game's
      // next look at the keys, which is where the pad's comes in.
      previous_present_ = in_wait_ ? presents : due;
      if (next_ == steps_.size()) key_feed().set_max_presents(presents + PRESENTS_AFTER_LAST_STEP);
      // A wait takes one event.
      if (in_wait_) {
        in_wait_ = false;
        return;
      }
    }
  }

  Device& window_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  long previous_present_ = 0;
  bool in_wait_ = false;
  std::vector<SDL_Joystick*> pads_;
};

std::vector<uint64_t> headless_hashes(const TempDir& dir, const std::string& data, long presents) {
  std::string command = std::string(std::getenv("RPG_BINARY_DIR")) + "/rpg --headless --data '" +
                        data + "' --seed " + std::to_string(SEED) + " --input '" +
                        dir.file("keys.txt") + "' --max-presents " + std::to_string(presents) +
                        " --save-dir '" + dir.file("saves") + "' --hash 2>/dev/null";
  std::vector<uint64_t> hashes;
  FILE* out = popen(command.c_str(), "r");
  if (!out) return hashes;
  char line[256];
  long number;
  uint64_t hash;
  while (std::fgets(line, sizeof line, out)) {
    // The game's console text shares stdout with the hashes.
    if (std::sscanf(line, "frame %ld %" SCNx64, &number, &hash) == 2) hashes.push_back(hash);
  }
  pclose(out);
  return hashes;
}

TEST(VirtualPad, PluggedInMidRunItPlaysLikeTheKeyScriptFrameForFrame) {
  std::string data = std::string(std::getenv("RPG_BINARY_DIR")) + "/data";
  if (!std::ifstream(data + "/RPG.PAL")) GTEST_SKIP() << "no demo data in " << data;
  std::vector<Step> steps = walk_and_talk();

  WindowOptions options;
  options.speed = 0;
  // The window's repeats count wall time: a slow machine must not see a held button repeat.
  options.repeat_delay_ms = 60000;
  std::string error;
  std::unique_ptr<Device> window(create_sdl_device(options, error));
  ASSERT_NE(window, nullptr) << error;
  PadPlayer player(*window, steps);
  install_device(&player);
  key_feed().start_live();
  key_feed().set_max_presents(PRESENT_CAP);
  platform_set_seed_override(SEED);
  set_data_folder(data);
  TempDir window_saves;
  SaveSettings saves;
  saves.save_dir = window_saves.path();
  start_save_store(saves);
  testing::internal::CaptureStdout();  // the statistics
  testing::internal::CaptureStderr();  // word of the save
  game_main();
  testing::internal::GetCapturedStdout();
  std::string said = testing::internal::GetCapturedStderr();
  std::string window_save = read_file(save_file_path());
  install_device(nullptr);
  key_feed().start_script({});
  set_data_folder(".");
  EXPECT_TRUE(player.all_steps_played()) << "the game never took every step";
  ASSERT_LT(long(player.hashes.size()), PRESENT_CAP);

  TempDir dir;
  dir.write("keys.txt", key_script(steps));
  std::vector<uint64_t> expected = headless_hashes(dir, data, long(player.hashes.size()));
  for (size_t i = 0; i < std::min(expected.size(), player.hashes.size()); ++i) {
    ASSERT_EQ(player.hashes[i], expected[i]) << "present " << i + 1;
  }
  ASSERT_EQ(player.hashes.size(), expected.size());
  EXPECT_NE(said.find("game saved"), std::string::npos) << said;
  EXPECT_FALSE(window_save.empty());
  EXPECT_EQ(window_save, read_file(dir.file("saves/save.sav")));
  // The walk: the picture changes between the steps, not only at the pages.
  EXPECT_NE(player.hashes[expected.size() - PRESENTS_AFTER_LAST_STEP - 200],
            player.hashes[expected.size() - PRESENTS_AFTER_LAST_STEP - 100]);
}

}  // namespace
