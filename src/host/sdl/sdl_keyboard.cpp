#include "host/sdl/sdl_keyboard.h"

#include <algorithm>
#include <map>
#include <vector>

#include "host/controls/key_bindings.h"

namespace {

// Sources of held keys: the keyboard's keys by scancode, then the pads' controls.
constexpr KeySource KEYBOARD_SOURCES = 0;

HostKey host_key(const std::string& name) {
  HostKey key;
  parse_host_key(name, key);  // the options checked every name
  return key;
}

}  // namespace

SdlKeyboard::SdlKeyboard(const WindowOptions& options, HeldKeys& held) : held_(held) {
  bind(options);
}

void SdlKeyboard::bind(const WindowOptions& options) {
  held_.release_sources(KEYBOARD_SOURCES, KEYBOARD_SOURCES + SDL_NUM_SCANCODES - 1);
  screenshot_key_ = host_key(options.screenshot_key);
  fullscreen_key_ = host_key(options.fullscreen_key);
  save_key_ = host_key(options.save_key);
  load_key_ = host_key(options.load_key);
  fast_forward_key_ = host_key(options.fast_forward_key);
  voice_key_ = host_key(options.voice_key);
  save_slot_key_ = host_key(options.save_slot_key);
  load_slot_key_ = host_key(options.load_slot_key);
  backlog_key_ = host_key(options.backlog_key);
  settings_key_ = host_key(options.settings_key);
  std::vector<Set1Key> own(SDL_NUM_SCANCODES);
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    own[size_t(scancode)] = set1_key_for(SDL_Scancode(scancode));
  }
  std::vector<Set1Key> bound = bound_keys(
      options.keys, own, [](const std::string& name) { return int(host_key(name).scancode); });
  std::copy(bound.begin(), bound.end(), live_keys_);
}

// The keys down as far as the events handled tell, not SDL's state: that has taken every event
// read so far, and a busy program reads the keys typed after the screen's own key at the same
// poll, which would count as held when it opened.
void SdlKeyboard::open_overlay() { held_at_open_ = down_; }

bool SdlKeyboard::is_fullscreen_key(const SDL_Keysym& keysym) const {
  return keysym.scancode == fullscreen_key_.scancode &&
         (!fullscreen_key_.alt || (keysym.mod & KMOD_ALT));
}

bool SdlKeyboard::overlay_key(const SDL_KeyboardEvent& event, OverlayKey& key) {
  SDL_Scancode scancode = event.keysym.scancode;
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return false;
  if (event.type == SDL_KEYUP) {
    down_.erase(scancode);
    held_at_open_.erase(scancode);
    window_keys_down_.erase(scancode);
    if (scancode == fast_forward_key_.scancode) fast_forward_ = false;
    // Let go for the game if it held it; it reaches the game once the screen has closed.
    if (live_keys_[scancode].code != 0) {
      held_.release(KEYBOARD_SOURCES + KeySource(scancode), live_keys_[scancode].code);
    }
    return false;
  }
  down_.insert(scancode);
  if (held_at_open_.count(scancode)) return false;
  static const std::map<SDL_Scancode, OverlayInput> INPUTS = {
      {SDL_SCANCODE_UP, OverlayInput::UP},
      {SDL_SCANCODE_DOWN, OverlayInput::DOWN},
      {SDL_SCANCODE_LEFT, OverlayInput::LEFT},
      {SDL_SCANCODE_RIGHT, OverlayInput::RIGHT},
      {SDL_SCANCODE_PAGEUP, OverlayInput::PAGE_UP},
      {SDL_SCANCODE_PAGEDOWN, OverlayInput::PAGE_DOWN},
      {SDL_SCANCODE_RETURN, OverlayInput::CHOOSE},
      {SDL_SCANCODE_KP_ENTER, OverlayInput::CHOOSE},
      {SDL_SCANCODE_SPACE, OverlayInput::CHOOSE},
      {SDL_SCANCODE_ESCAPE, OverlayInput::BACK},
      {SDL_SCANCODE_BACKSPACE, OverlayInput::BACK}};
  auto found = INPUTS.find(scancode);
  OverlayInput input = found == INPUTS.end() ? OverlayInput::OTHER : found->second;
  // Only moving repeats: a held Enter chooses once.
  bool moves = input == OverlayInput::UP || input == OverlayInput::DOWN ||
               input == OverlayInput::PAGE_UP || input == OverlayInput::PAGE_DOWN;
  if (event.repeat && !moves) return false;
  key = OverlayKey{input, SDL_GetScancodeName(scancode), ""};
  return true;
}

// The Alt form first, so Alt+Return is the window's even when Return alone is a window key.
WindowKey SdlKeyboard::window_key(const SDL_Keysym& keysym) const {
  auto is = [&keysym](const HostKey& key) {
    return keysym.scancode == key.scancode && (!key.alt || (keysym.mod & KMOD_ALT));
  };
  if (is(fullscreen_key_)) return WindowKey::FULLSCREEN;
  if (is(screenshot_key_)) return WindowKey::SCREENSHOT;
  if (is(save_key_)) return WindowKey::SAVE;
  if (is(load_key_)) return WindowKey::LOAD;
  if (is(fast_forward_key_)) return WindowKey::FAST_FORWARD;
  if (is(voice_key_)) return WindowKey::VOICE;
  if (is(save_slot_key_)) return WindowKey::SAVE_SLOT;
  if (is(load_slot_key_)) return WindowKey::LOAD_SLOT;
  if (is(backlog_key_)) return WindowKey::BACKLOG;
  if (is(settings_key_)) return WindowKey::SETTINGS;
  return WindowKey::NONE;
}

WindowKey SdlKeyboard::handle(const SDL_KeyboardEvent& key, int64_t now) {
  SDL_Scancode scancode = key.keysym.scancode;
  bool pressed = key.type == SDL_KEYDOWN;
  if (pressed) {
    down_.insert(scancode);
  } else {
    down_.erase(scancode);
  }
  // Decided at the first press, so an Enter already held for the game is released to it.
  if (pressed && !key.repeat) {
    WindowKey asked = window_key(key.keysym);
    if (asked != WindowKey::NONE) {
      window_keys_down_.insert(scancode);
      if (asked == WindowKey::FAST_FORWARD) fast_forward_ = true;
      return asked;
    }
  }
  if (window_keys_down_.count(scancode)) {
    if (!pressed) {
      window_keys_down_.erase(scancode);
      if (scancode == fast_forward_key_.scancode) fast_forward_ = false;
    }
    return WindowKey::NONE;
  }
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return WindowKey::NONE;
  const Set1Key& live = live_keys_[scancode];
  if (live.code == 0) return WindowKey::NONE;
  KeySource source = KEYBOARD_SOURCES + KeySource(scancode);
  if (!pressed) {
    held_.release(source, live.code);
  } else if (key.repeat) {
    held_.machine_repeat(source, live.code);
  } else {
    held_.press(source, live.code, live.extended, true, now);
  }
  return WindowKey::NONE;
}
