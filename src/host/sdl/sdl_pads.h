// The window's gamepads: opened as SDL finds them, each numbered by the lowest number free when
// it came, their buttons and left stick handed to the pad table (host/controls/pad_input.h).
#pragma once
#include <SDL.h>

#include <map>
#include <string>
#include <utility>

#include "host/controls/held_keys.h"
#include "host/controls/pad_input.h"

class SdlPads {
 public:
  // Pads hold their game keys in held, as sources of their own after the keyboard's.
  SdlPads(HeldKeys& held, const PadMapping& mapping);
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

 private:
  PadInput input_;
  bool started_ = false;
  // Open pads by SDL's instance id, each with its number.
  std::map<SDL_JoystickID, std::pair<SDL_GameController*, int>> pads_;
};
