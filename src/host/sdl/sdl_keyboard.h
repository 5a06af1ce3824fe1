// The window's keyboard: the keys the window keeps for itself (its settings, "Alt+" before one
// that needs Alt), and every other key turned into the game key it gives and held through the
// held keys, whose repeats and releases go to the game.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <set>

#include "host/controls/held_keys.h"
#include "host/overlays/overlay.h"
#include "host/picture/window_options.h"
#include "host/sdl/sdl_keymap.h"

enum class WindowKey {
  NONE,
  SCREENSHOT,
  FULLSCREEN,
  SAVE,
  LOAD,
  FAST_FORWARD,
  VOICE,
  SAVE_SLOT,
  LOAD_SLOT,
  BACKLOG,
  SETTINGS
};

class SdlKeyboard {
 public:
  SdlKeyboard(const WindowOptions& options, HeldKeys& held);
  // A key event; returns the window key its first press asked for, NONE for the game's keys,
  // repeats and releases.
  WindowKey handle(const SDL_KeyboardEvent& key, int64_t now);
  // While the fast-forward key is held, presents and pauses do not wait.
  bool fast_forward() const { return fast_forward_; }
  // The keys and window keys of these options from now on. Keys held under the old bindings
  // are let go first, so none stays down under the new ones.
  void bind(const WindowOptions& options);
  // The window's name of the backlog key, which also closes the backlog.
  std::string backlog_key_name() const { return SDL_GetScancodeName(backlog_key_.scancode); }

  // While a screen of the host is open (host/overlays/overlay.h): keys held when it opened count
  // for it only once let go; a key the game held and the player lets go is let go for the game.
  void open_overlay();
  // A key event while a screen is open: true with key set for a press the screen takes.
  bool overlay_key(const SDL_KeyboardEvent& event, OverlayKey& key);
  // Alt+Enter (or its setting) still works over a screen.
  bool is_fullscreen_key(const SDL_Keysym& keysym) const;

 private:
  WindowKey window_key(const SDL_Keysym& keysym) const;

  HeldKeys& held_;
  HostKey screenshot_key_, fullscreen_key_, save_key_, load_key_, fast_forward_key_, voice_key_;
  HostKey save_slot_key_, load_slot_key_, backlog_key_, settings_key_;
  std::set<SDL_Scancode> down_;  // pressed and not let go, in the events handled
  std::set<SDL_Scancode> held_at_open_;
  // Window keys pressed down: their repeats and release stay away from the game too.
  std::set<SDL_Scancode> window_keys_down_;
  bool fast_forward_ = false;
  // What each key of the machine gives the game: its own key, or the game key it is bound to.
  Set1Key live_keys_[SDL_NUM_SCANCODES];
};
