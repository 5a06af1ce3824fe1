// The window's gamepads: opened as SDL finds them, each numbered by the lowest number free when
// it came, their buttons and left stick handed to the pad table (host/controls/pad_input.h).
#pragma once
#include <SDL.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "host/controls/held_keys.h"
#include "host/controls/pad_input.h"
#include "host/overlays/overlay.h"

class SdlPads {
 public:
  // Pads hold their game keys in held, as sources of their own after the keyboard's; a control
  // bound to a request of the host's (save, backlog, settings) asks host_action.
  SdlPads(HeldKeys& held, const PadMapping& mapping, std::function<void(PadAction)> host_action);
  ~SdlPads() { close(); }
  SdlPads(const SdlPads&) = delete;
  SdlPads& operator=(const SdlPads&) = delete;

  // Pads are an extra: a machine whose pads SDL cannot reach still plays from the keyboard.
  // False with SDL's reason when they cannot be reached.
  bool start(std::string& why);
  // Closes the pads and their subsystem, before the window's video goes.
  void close();
  // A pad event (added, removed, a button, an axis).
  void handle(const SDL_Event& event, int64_t now);
  void set_mapping(const PadMapping& mapping) { input_.set_mapping(mapping); }
  // While a screen of the host is open: true with key set for a button it takes (the d-pad, A
  // to choose, B to go back); the stick is passed over, and a button's release goes to handle,
  // which lets go of the game key it held, if it held one.
  bool overlay_event(const SDL_Event& event, OverlayKey& key, bool& taken);

 private:
  PadInput input_;
  bool started_ = false;
  // Open pads by SDL's instance id, each with its number.
  std::map<SDL_JoystickID, std::pair<SDL_GameController*, int>> pads_;
};
