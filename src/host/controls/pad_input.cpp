/*
 * Turns pad events into key presses through HeldKeys or requests through host_action_. button and
 * axis both reduce their input to controls and pass them to set_control, which keeps a bit per
 * held control and acts on changes alone. The mapping decides what a control does. Back and Start
 * differ: their host requests wait for the release in button, since until then the two may still
 * become BACK_START.
 */
#include "host/controls/pad_input.h"

#include <strings.h>

#include "host/keys/key_names.h"
#include "input/keyboard.h"

namespace {

// Indexed by PadControl, so the order must follow that enum.
constexpr const char* CONTROL_NAMES[PAD_CONTROLS] = {
    "up", "down", "left", "right", "stick-up", "stick-down", "stick-left", "stick-right",
    "a",  "b",    "x",    "y",     "back",     "start",      "back-start"};

PadAction key(uint8_t code) { return PadAction{PadAction::KEY, code}; }

uint32_t bit(PadControl control) { return uint32_t(1) << int(control); }

}  // namespace

PadMapping::PadMapping() {
  PadAction arrows[4] = {key(SCAN_UP), key(SCAN_DOWN), key(SCAN_LEFT), key(SCAN_RIGHT)};
  // Relies on both groups of four directions standing in the enum in the order of arrows: up,
  // down, left, right.
  for (int i = 0; i < 4; ++i) {
    actions[int(PadControl::UP) + i] = arrows[i];
    actions[int(PadControl::STICK_UP) + i] = arrows[i];
  }
  actions[int(PadControl::A)] = key(SCAN_SPACE);
  actions[int(PadControl::X)] = key(SCAN_ENTER);
  actions[int(PadControl::B)] = key(SCAN_BACKSPACE);
  actions[int(PadControl::Y)] = PadAction{PadAction::SAVE, 0};
  actions[int(PadControl::START)] = PadAction{PadAction::BACKLOG, 0};
  actions[int(PadControl::BACK)] = PadAction{PadAction::SETTINGS, 0};
  actions[int(PadControl::BACK_START)] = key(SCAN_ESC);
}

const char* pad_control_name(PadControl control) { return CONTROL_NAMES[int(control)]; }

std::string pad_action_name(const PadAction& action) {
  switch (action.kind) {
    case PadAction::KEY: {
      const char* name = name_for_scan_code(action.code);
      // A code without a name is written as "none", which parses back as no action.
      return name ? name : "none";
    }
    case PadAction::SAVE: return "save";
    case PadAction::BACKLOG: return "backlog";
    case PadAction::SETTINGS: return "settings";
    default: return "none";
  }
}

bool parse_pad_action(const std::string& text, PadAction& action) {
  if (strcasecmp(text.c_str(), "none") == 0) {
    action = PadAction{};
    return true;
  }
  if (strcasecmp(text.c_str(), "save") == 0) {
    action = PadAction{PadAction::SAVE, 0};
    return true;
  }
  if (strcasecmp(text.c_str(), "backlog") == 0) {
    action = PadAction{PadAction::BACKLOG, 0};
    return true;
  }
  if (strcasecmp(text.c_str(), "settings") == 0) {
    action = PadAction{PadAction::SETTINGS, 0};
    return true;
  }
  // Tried last, so the four words above win over key names; on failure action is left untouched.
  int code = scan_code_for_name(text);
  if (code < 0) return false;
  action = key(uint8_t(code));
  return true;
}

PadInput::PadInput(HeldKeys& keys, KeySource first_source,
                   std::function<void(PadAction)> host_action)
    : keys_(keys), first_source_(first_source), host_action_(std::move(host_action)) {}

KeySource PadInput::source_for(int pad, PadControl control) const {
  // Each pad owns a block of PAD_CONTROLS sources: with 15 controls, A (8) on pad 1 is
  // first_source_ + 23.
  return first_source_ + KeySource(pad) * PAD_CONTROLS + KeySource(control);
}

void PadInput::button(int pad, PadButton button, bool down, int64_t now_ms) {
  if (pad < 0 || pad >= MAX_PADS) return;
  // Indexed by PadButton, so the order must follow that enum.
  static constexpr PadControl CONTROL_OF[int(PadButton::COUNT)] = {
      PadControl::A,     PadControl::B,  PadControl::X,    PadControl::Y,    PadControl::BACK,
      PadControl::START, PadControl::UP, PadControl::DOWN, PadControl::LEFT, PadControl::RIGHT};
  uint32_t both = bit(PadControl::BACK) | bit(PadControl::START);
  // Back and Start together are a control of their own: a host request of either one alone
  // comes when it is let go without the other having come down meanwhile.
  PadControl control = CONTROL_OF[int(button)];
  bool half = control == PadControl::BACK || control == PadControl::START;
  if (half && down) alone_[pad] = true;
  // held_ still shows the state before this event, so a bit found here means the pair is no longer
  // a lone press.
  if (half && down && (held_[pad] & both)) alone_[pad] = false;
  bool alone = alone_[pad];
  set_control(pad, control, down, now_ms);
  // Asked on every button event, but set_control ignores an unchanged state, so the pair acts once
  // when it forms and lets go when either half comes up.
  set_control(pad, PadControl::BACK_START, (held_[pad] & both) == both, now_ms);
  if (half && !down) {
    alone_[pad] = false;
    // Back down, Start down, then both up: alone went false at the second press, so neither
    // release sends a request. Keys bound to Back or Start were already handled by set_control.
    const PadAction& action = mapping_.actions[int(control)];
    if (alone && action.kind != PadAction::KEY && action.kind != PadAction::NONE) {
      host_action_(action);
    }
  }
}

void PadInput::axis(int pad, PadAxis axis, int value, int64_t now_ms) {
  if (pad < 0 || pad >= MAX_PADS) return;
  bool horizontal = axis == PadAxis::LEFT_X;
  PadControl low = horizontal ? PadControl::STICK_LEFT : PadControl::STICK_UP;
  PadControl high = horizontal ? PadControl::STICK_RIGHT : PadControl::STICK_DOWN;
  // Released first, so a stick flicked across the middle never holds both ways at once.
  if (value >= -mapping_.dead_zone) set_control(pad, low, false, now_ms);
  if (value <= mapping_.dead_zone) set_control(pad, high, false, now_ms);
  // The dead zone's edge counts as rest: with 8000, a value of -8000 releases and -8001 presses.
  if (value < -mapping_.dead_zone) set_control(pad, low, true, now_ms);
  if (value > mapping_.dead_zone) set_control(pad, high, true, now_ms);
}

void PadInput::set_control(int pad, PadControl control, bool held, int64_t now_ms) {
  uint32_t& state = held_[pad];
  // Devices may report the same state many times, as a moving stick does; past this line there is
  // a real change, so flipping the bit is enough.
  if (bool(state & bit(control)) == held) return;
  state ^= bit(control);
  const PadAction& action = mapping_.actions[int(control)];
  if (action.kind == PadAction::KEY) {
    KeySource source = source_for(pad, control);
    if (held) {
      keys_.press(source, action.code, false, false, now_ms);
    } else {
      keys_.release(source, action.code);
    }
  } else if (action.kind != PadAction::NONE && held && control != PadControl::BACK &&
             control != PadControl::START) {
    // Requests go out on the press, with nothing sent on release; Back and Start are left to
    // button.
    host_action_(action);
  }
}

void PadInput::unplug(int pad) {
  if (pad < 0 || pad >= MAX_PADS) return;
  // COUNT - 1 is the pad's last source, so the range covers its whole block and no other pad's.
  keys_.release_sources(source_for(pad, PadControl(0)), source_for(pad, PadControl::COUNT) - 1);
  held_.erase(pad);
  alone_.erase(pad);
}
