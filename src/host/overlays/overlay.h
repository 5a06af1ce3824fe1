// A screen of the host's own drawn over a copy of the shown picture (the slot picker, the
// backlog, the settings screen). While one is open the game is held where it stands, inside its
// present or its poll, and gets no key: the device hands the overlay its keys and pad buttons,
// and hands the game only the releases of keys it held, once the overlay has closed.
#pragma once
#include <cstdint>
#include <string>

// What a key or a pad button asks of an overlay.
enum class OverlayInput { UP, DOWN, LEFT, RIGHT, PAGE_UP, PAGE_DOWN, CHOOSE, BACK, OTHER };

struct OverlayKey {
  OverlayInput input;
  // The machine's name for it, as the settings write keys ("Up", "F7", "pad A"), for a screen
  // that asks for a key to bind.
  std::string name;
  // What it typed, for a screen that takes text (UTF-8; empty for most keys).
  std::string text;
};

class Overlay {
 public:
  virtual ~Overlay() = default;
  // One press; false once the overlay is done and closes.
  virtual bool handle(const OverlayKey& key) = 0;
  // Over a copy of the shown picture (64000 bytes), in the colours of its 768 6-bit values.
  virtual void draw(uint8_t* picture, const uint8_t* dac) const = 0;
};
