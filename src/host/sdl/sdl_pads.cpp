/*
 * Turns SDL controller events into calls on the pad table, or into overlay keys while a host
 * screen is open. start brings up SDL's controller subsystem. After that the added and removed
 * events fill and empty pads_, which pairs each open controller with a small number, and button
 * and stick events are passed on under that number. close undoes both steps.
 */
#include "host/sdl/sdl_pads.h"

#include <set>

namespace {

// Sources of held keys: the keyboard's keys by scancode, then the pads' controls.
constexpr KeySource PAD_SOURCES = SDL_NUM_SCANCODES;

}  // namespace

// The first pad source is SDL_NUM_SCANCODES, one past the keyboard's last, so a pad and a key
// holding the same game key count as separate holders.
SdlPads::SdlPads(HeldKeys& held, const PadMapping& mapping,
                 std::function<void(PadAction)> host_action)
    : input_(held, PAD_SOURCES, std::move(host_action)) {
  input_.set_mapping(mapping);
}

// The controllers are closed while their subsystem is still up. The map is emptied and started_
// cleared, so the destructor's call after an explicit close does nothing, and a failed start is
// not matched by a quit.
void SdlPads::close() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.first);
  pads_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

bool SdlPads::start(std::string& why) {
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) why = SDL_GetError();
  return started_;
}

void SdlPads::handle(const SDL_Event& event, int64_t now) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    // In an added event, which is a device index; in the other pad events it is the instance id.
    // The map is therefore keyed by the id asked from the opened pad.
    SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
    if (!pad) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads_.count(id)) {
      // SDL counts opens of one controller, so this gives back just the extra one and the pad in
      // the map stays open.
      SDL_GameControllerClose(pad);  // the same pad, seen at start and as an event
      return;
    }
    // With numbers 0 and 2 in use the new pad gets 1, so a pad plugged back in can take up its old
    // number if that is still the lowest free.
    std::set<int> taken;
    for (const auto& [other, open] : pads_) taken.insert(open.second);
    int number = 0;
    while (taken.count(number)) ++number;
    pads_[id] = {pad, number};
    return;
  }
  auto found = pads_.find(event.type == SDL_CONTROLLERDEVICEREMOVED ? event.cdevice.which
                          : event.type == SDL_CONTROLLERAXISMOTION  ? event.caxis.which
                                                                    : event.cbutton.which);
  if (found == pads_.end()) return;
  int number = found->second.second;
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    // Unplugged from the table first, while its number is still taken; erasing the entry frees the
    // number for the next pad.
    input_.unplug(number);
    SDL_GameControllerClose(found->second.first);
    pads_.erase(found);
  } else if (event.type == SDL_CONTROLLERAXISMOTION) {
    if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
      input_.axis(number, PadAxis::LEFT_X, event.caxis.value, now);
    } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
      input_.axis(number, PadAxis::LEFT_Y, event.caxis.value, now);
    }
  } else {
    // Whatever is neither a removal nor an axis motion is read as a button event here, so callers
    // must pass pad events alone. Buttons outside this table are ignored.
    static const std::map<Uint8, PadButton> BUTTONS = {
        {SDL_CONTROLLER_BUTTON_A, PadButton::A},
        {SDL_CONTROLLER_BUTTON_B, PadButton::B},
        {SDL_CONTROLLER_BUTTON_X, PadButton::X},
        {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
        {SDL_CONTROLLER_BUTTON_BACK, PadButton::BACK},
        {SDL_CONTROLLER_BUTTON_START, PadButton::START},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::UP},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DOWN},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::RIGHT}};
    auto button = BUTTONS.find(event.cbutton.button);
    if (button == BUTTONS.end()) return;
    input_.button(number, button->second, event.type == SDL_CONTROLLERBUTTONDOWN, now);
  }
}

// The result tells whether the event is finished with, and taken whether key was set. Stick motion
// and presses of buttons not listed return true with taken false, so they reach neither the screen
// nor the game.
bool SdlPads::overlay_event(const SDL_Event& event, OverlayKey& key, bool& taken) {
  taken = false;
  if (event.type == SDL_CONTROLLERAXISMOTION) return true;
  if (event.type != SDL_CONTROLLERBUTTONDOWN) return false;
  static const std::map<Uint8, std::pair<OverlayInput, const char*>> INPUTS = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {OverlayInput::UP, "pad up"}},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {OverlayInput::DOWN, "pad down"}},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {OverlayInput::LEFT, "pad left"}},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {OverlayInput::RIGHT, "pad right"}},
      {SDL_CONTROLLER_BUTTON_A, {OverlayInput::CHOOSE, "pad a"}},
      {SDL_CONTROLLER_BUTTON_B, {OverlayInput::BACK, "pad b"}}};
  auto found = INPUTS.find(event.cbutton.button);
  if (found != INPUTS.end()) {
    key = OverlayKey{found->second.first, found->second.second, ""};
    taken = true;
  }
  return true;
}
