#include "host/sdl/sdl_keyboard.h"

namespace {

// Sources of held keys: the keyboard's keys by scancode, then the pads' controls.
constexpr KeySource KEYBOARD_SOURCES = 0;

HostKey host_key(const std::string& name) {
  HostKey key;
  parse_host_key(name, key);  // the options checked every name
  return key;
}

}  // namespace

SdlKeyboard::SdlKeyboard(const WindowOptions& options, HeldKeys& held)
    : held_(held),
      screenshot_key_(host_key(options.screenshot_key)),
      fullscreen_key_(host_key(options.fullscreen_key)),
      save_key_(host_key(options.save_key)),
      load_key_(host_key(options.load_key)),
      fast_forward_key_(host_key(options.fast_forward_key)),
      voice_key_(host_key(options.voice_key)) {
  // A key gives its own key unless that game key has a line of its own; then only the keys
  // listed there give it, each keeping its own prefix when it is the game key's own.
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    Set1Key own = set1_key_for(SDL_Scancode(scancode));
    live_keys_[scancode] = LiveKey{own.code, own.extended};
    for (const KeyBinding& binding : options.keys) {
      if (binding.code == own.code) live_keys_[scancode] = LiveKey{};
    }
  }
  for (const KeyBinding& binding : options.keys) {
    for (const std::string& name : binding.host_keys) {
      SDL_Scancode scancode = host_key(name).scancode;
      Set1Key own = set1_key_for(scancode);
      live_keys_[scancode] = LiveKey{binding.code, own.code == binding.code && own.extended};
    }
  }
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
  return WindowKey::NONE;
}

WindowKey SdlKeyboard::handle(const SDL_KeyboardEvent& key, int64_t now) {
  SDL_Scancode scancode = key.keysym.scancode;
  bool pressed = key.type == SDL_KEYDOWN;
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
  const LiveKey& live = live_keys_[scancode];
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
