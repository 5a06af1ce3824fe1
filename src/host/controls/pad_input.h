// Gamepads as game keys: which control gives which key (or asks the host for something), the
// stick's dead zone, and each pad's held controls. Devices hand it button and stick changes in
// the standard pad layout (the window's game controllers, the browser's Gamepad API); it turns
// them into presses and releases through HeldKeys, one game key per control.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "host/controls/held_keys.h"

// A pad's buttons in the standard layout, by position: A is the bottom face button.
enum class PadButton { A, B, X, Y, BACK, START, UP, DOWN, LEFT, RIGHT, COUNT };
enum class PadAxis { LEFT_X, LEFT_Y };

// What the settings can bind: every button, the left stick's four directions and Back with
// Start held together.
enum class PadControl {
  UP,
  DOWN,
  LEFT,
  RIGHT,
  STICK_UP,
  STICK_DOWN,
  STICK_LEFT,
  STICK_RIGHT,
  A,
  B,
  X,
  Y,
  BACK,
  START,
  BACK_START,
  COUNT
};
constexpr int PAD_CONTROLS = int(PadControl::COUNT);

// A game key (its set-1 make code), a request to the host, or nothing.
struct PadAction {
  enum Kind { NONE, KEY, SAVE, BACKLOG, SETTINGS } kind = NONE;
  uint8_t code = 0;
  bool operator==(const PadAction&) const = default;
};

struct PadMapping {
  static constexpr int DEFAULT_DEAD_ZONE = 8000;  // of 32767
  static constexpr int MAX_AXIS = 32767;
  PadAction actions[PAD_CONTROLS];
  int dead_zone = DEFAULT_DEAD_ZONE;
  PadMapping();  // the default table
};

// The settings' name of a control ("a", "stick-up", "back-start").
const char* pad_control_name(PadControl control);
// An action's name: a key name of the key scripts, "save", "backlog", "settings" or "none". Parsing
// ignores case and returns false for anything else.
std::string pad_action_name(const PadAction& action);
bool parse_pad_action(const std::string& text, PadAction& action);

class PadInput {
 public:
  // Sources from first_source up are this input's; host_action is called for SAVE.
  PadInput(HeldKeys& keys, KeySource first_source, std::function<void(PadAction)> host_action);
  void set_mapping(const PadMapping& mapping) { mapping_ = mapping; }
  // pad: any number that stays the same while the pad is plugged in (0 to 255).
  void button(int pad, PadButton button, bool down, int64_t now_ms);
  // value: -32768 (left, up) to 32767 (right, down).
  void axis(int pad, PadAxis axis, int value, int64_t now_ms);
  // The pad is gone: whatever it held is let go.
  void unplug(int pad);

 private:
  static constexpr int MAX_PADS = 256;
  void set_control(int pad, PadControl control, bool held, int64_t now_ms);
  KeySource source_for(int pad, PadControl control) const;

  HeldKeys& keys_;
  KeySource first_source_;
  std::function<void(PadAction)> host_action_;
  PadMapping mapping_;
  // Per pad, a bit for every held control.
  std::map<int, uint32_t> held_;
  // Back or Start came down with neither held, and the other has not come down since.
  std::map<int, bool> alone_;
};
