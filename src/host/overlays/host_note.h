// A short note of the host's own over the picture the window shows ("SAVED"): drawn into a
// copy of the display bytes in the palette's brightest and darkest colours, so the game's
// frames, their hashes and recordings never carry it.
#pragma once
#include <cstdint>
#include <string>

#include "host/picture/display_picture.h"

class HostNote {
 public:
  // Shown from now_ms for a couple of seconds.
  void show(const std::string& text, int64_t now_ms);
  bool visible(int64_t now_ms) const { return !text_.empty() && now_ms < until_ms_; }
  // True once, at the first look after the note's time is over: the picture needs a redraw.
  bool ended(int64_t now_ms);
  // The note over picture (64000 display bytes), in colours of the 768 6-bit dac values.
  void draw(uint8_t* picture, const uint8_t* dac) const;
  // The rows of the picture a note may cover: what to draw again when it comes and goes.
  static RowSpan rows_covered();

 private:
  std::string text_;
  int64_t until_ms_ = 0;
};
