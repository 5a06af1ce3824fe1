// How the 320 x 200 picture fills a window: whole-factor nearest-neighbour scaling, then, where
// the scaling asks for it, a last linear step to a size that is no whole multiple of the picture.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/picture/display_picture.h"

constexpr int MAX_WINDOW_SCALE = 16;

enum class Scaling {
  WHOLE,   // the largest whole factor, centred on black: every pixel a square block
  SHARP,   // the largest whole factor, then smoothed to fill the window's shape
  SMOOTH,  // smoothed from the picture's own size to fill the window's shape
};
// "integer", "sharp", "smooth"; parsing returns false for anything else.
const char* scaling_name(Scaling scaling);
bool parse_scaling(const std::string& text, Scaling& scaling);

struct WindowSize {
  int width = 0;
  int height = 0;
};

// The window for the picture at a whole scale, 4:3 when aspect is set (every step of scale then
// adds 320 x 240 instead of 320 x 200). Scale 0 takes the largest that fits the usable desktop
// area, never less than 1.
WindowSize window_size_for(int scale, bool aspect, int usable_width, int usable_height);

struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The picture centred in an output of this size; what is left over becomes black bars. Whole
// scaling takes the largest whole multiple that fits; the others (and whole scaling with the
// 4:3 shape, which no whole factor of 200 rows gives, or in an output smaller than the picture)
// as large as fits in the picture's shape (320:200, or 4:3 with aspect).
PictureRect picture_rect_for(int output_width, int output_height, bool aspect, Scaling scaling);

// The largest window side the picture is drawn into. A window made larger by another program
// (40000 x 40000 without a window manager) would need a surface of gigabytes, past what the
// drawing library can address; such a window stays as it is until it is smaller again.
constexpr int MAX_DRAWN_SIDE = 16384;
bool window_drawable(int width, int height);

// The factor of the nearest-neighbour step for a picture shown this large: the largest whole
// factor that fits in both directions, at least 1.
int whole_factor_for(int width, int height);

// Turns palette-indexed frames into 32-bit pixels at one destination size, in one pass: each
// pixel through the colour table, nearest neighbour up by the whole factor, then linear to the
// destination size (a plain copy where the destination is that whole multiple). Smooth
// scaling takes the factor 1, so all of the step is linear.
class PictureScaler {
 public:
  void set_size(int width, int height, Scaling scaling);
  int width() const { return width_; }
  int height() const { return height_; }
  // colours: 256 pixels with four 8-bit channels in any order; dest_pitch counts pixels.
  void scale(const uint8_t* frame, const uint32_t* colours, uint32_t* dest, int dest_pitch);
  // The destination rows that the picture's rows in source reach: the ones scale_rows writes.
  RowSpan rows_reached(RowSpan source) const;
  // Only the picture's rows in source, and the destination rows they reach; dest points at
  // the first of those. The other rows must be as the last call left them, in the same colours.
  void scale_rows(const uint8_t* frame, const uint32_t* colours, RowSpan source, uint32_t* dest,
                  int dest_pitch);

 private:
  // One destination column or row: a blend of two source columns or rows.
  struct Tap {
    int first = 0;
    int second = 0;
    uint32_t weight = 0;  // of second, out of 256; 0 when the two are the same
  };
  static std::vector<Tap> taps_for(int source_length, int factor, int dest_length);
  using WideRow = void (*)(const uint8_t* source, const uint32_t* colours, uint32_t* out,
                           int factor);
  using WholeRows = void (*)(const uint8_t* source, const uint32_t* colours, uint32_t* out,
                             int pitch, int factor);

  int width_ = 0;
  int height_ = 0;
  int factor_ = 1;
  bool whole_multiple_ = false;     // width and height both factor_ times the picture's
  WideRow wide_row_ = nullptr;      // one row through the colours, factor_ times as wide
  WholeRows whole_rows_ = nullptr;  // and factor_ times as tall
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  std::vector<uint32_t> wide_rows_;  // every source row, already at the destination width
};
