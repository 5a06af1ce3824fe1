/*
 * Turns palette-indexed frames into pixels at a window's size, and works out the window sizes and
 * picture rectangles that go with them. PictureScaler::set_size prepares everything that depends
 * on the size: the factor, the row writers, and a table of taps for columns and rows. scale_rows
 * then either writes a whole multiple straight into the destination, or widens source rows into
 * wide_rows_ and blends those downwards. wide_rows_ survives between calls, so a partial update
 * can blend with neighbouring rows that an earlier call widened.
 */
#include "host/picture/window_layout.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

namespace {

// With aspect each pixel is 1.2 times as tall as wide: 200 rows fill the height of 240.
constexpr int ASPECT_HEIGHT = 240;
// Weights are out of 256, so that the division after a blend is a shift by 8.
constexpr uint32_t WEIGHT_ONE = 256;

int shown_height(bool aspect) { return aspect ? ASPECT_HEIGHT : DISPLAY_HEIGHT; }

constexpr size_t BLEND_BLOCK = 16;

// The two weights add up to 256, so the sum is at most 255 * 256 = 65280 and fits in 16 bits. For
// a = 100, b = 200 and second = 64: 100 * 192 + 200 * 64 = 32000, shifted down to 125.
uint8_t blend_byte(uint8_t a, uint8_t b, uint16_t first, uint16_t second) {
  return uint8_t(uint16_t(uint16_t(a * first) + uint16_t(b * second)) >> 8);
}

// Every 8-bit channel on its own, in 16 bits; blocks of a fixed size let the compiler do a
// block at once.
void blend_bytes(uint8_t* __restrict out, const uint8_t* __restrict a, const uint8_t* __restrict b,
                 size_t count, uint32_t weight) {
  uint16_t second = uint16_t(weight);
  uint16_t first = uint16_t(WEIGHT_ONE - weight);
  size_t i = 0;
  for (; i + BLEND_BLOCK <= count; i += BLEND_BLOCK) {
    for (size_t j = i; j < i + BLEND_BLOCK; ++j) out[j] = blend_byte(a[j], b[j], first, second);
  }
  // The bytes past the last full block; the 4 bytes of a single pixel from blend all go through
  // here.
  for (; i < count; ++i) out[i] = blend_byte(a[i], b[i], first, second);
}

// Blends byte by byte, so the order of the channels in the pixel doesn't matter.
uint32_t blend(uint32_t a, uint32_t b, uint32_t weight) {
  uint32_t out;
  blend_bytes(reinterpret_cast<uint8_t*>(&out), reinterpret_cast<const uint8_t*>(&a),
              reinterpret_cast<const uint8_t*>(&b), sizeof out, weight);
  return out;
}

// Each pixel through the colour table, repeated factor times. The common factors are known
// when compiling (FIXED), so a pixel is a few plain stores: a whole picture at 6x took 132 us,
// against 186 to 225 us with a loop over a factor known only when running.
template <int FIXED>
void wide_row(const uint8_t* source, const uint32_t* colours, uint32_t* out, int factor) {
  // FIXED 0 marks the version that takes its factor when running.
  const int times = FIXED ? FIXED : factor;
  for (int x = 0; x < DISPLAY_WIDTH; ++x, out += times) {
    uint32_t colour = colours[source[x]];
    for (int k = 0; k < times; ++k) out[k] = colour;
  }
}

// The wide row, then copied to the factor - 1 rows below it.
template <int FIXED>
void whole_rows(const uint8_t* source, const uint32_t* colours, uint32_t* out, int pitch,
                int factor) {
  const int times = FIXED ? FIXED : factor;
  wide_row<FIXED>(source, colours, out, times);
  for (int k = 1; k < times; ++k) {
    // pitch counts pixels, as out is a pixel pointer; only the byte count needs sizeof. Pixels
    // between the picture's width and the pitch stay untouched.
    std::memcpy(out + size_t(k) * pitch, out, size_t(DISPLAY_WIDTH) * times * sizeof(uint32_t));
  }
}

// By factor; the first serves every factor past the last.
using WideRowWriter = void (*)(const uint8_t*, const uint32_t*, uint32_t*, int);
using WholeRowsWriter = void (*)(const uint8_t*, const uint32_t*, uint32_t*, int, int);
// The index is the factor, so the order of the entries matters, and WHOLE_ROWS must have as many.
constexpr WideRowWriter WIDE_ROWS[] = {wide_row<0>, wide_row<1>, wide_row<2>,
                                       wide_row<3>, wide_row<4>, wide_row<5>,
                                       wide_row<6>, wide_row<7>, wide_row<8>};
constexpr WholeRowsWriter WHOLE_ROWS[] = {whole_rows<0>, whole_rows<1>, whole_rows<2>,
                                          whole_rows<3>, whole_rows<4>, whole_rows<5>,
                                          whole_rows<6>, whole_rows<7>, whole_rows<8>};
constexpr int FIXED_FACTORS = int(sizeof WIDE_ROWS / sizeof WIDE_ROWS[0]);

}  // namespace

// In a usable area of 1920 x 1080, scale 0 without aspect gives min(6, 5) = 5, a window of 1600 x
// 1000; with aspect it gives min(6, 4) = 4, so 1280 x 960. A scale past MAX_WINDOW_SCALE is cut to
// it, whether asked for or worked out.
WindowSize window_size_for(int scale, bool aspect, int usable_width, int usable_height) {
  int height = shown_height(aspect);
  if (scale <= 0) {
    scale = std::max(1, std::min(usable_width / DISPLAY_WIDTH, usable_height / height));
  }
  scale = std::min(scale, MAX_WINDOW_SCALE);
  return WindowSize{scale * DISPLAY_WIDTH, scale * height};
}

const char* scaling_name(Scaling scaling) {
  switch (scaling) {
    case Scaling::SHARP: return "sharp";
    case Scaling::SMOOTH: return "smooth";
    default: return "integer";
  }
}

// Compares with scaling_name, so each name is spelled in one place. The match is exact in case,
// and scaling keeps its value when nothing matches.
bool parse_scaling(const std::string& text, Scaling& scaling) {
  for (Scaling each : {Scaling::WHOLE, Scaling::SHARP, Scaling::SMOOTH}) {
    if (text == scaling_name(each)) {
      scaling = each;
      return true;
    }
  }
  return false;
}

// Compares the two shapes by cross-multiplying in 64 bits, which avoids fractions and overflow.
// For 1000 x 700 without aspect, WHOLE gives factor 3, so 960 x 600 at (20, 50); SHARP finds 1000
// * 200 <= 700 * 320, so the width is the limit and the picture is 1000 x 625 at (0, 37).
PictureRect picture_rect_for(int output_width, int output_height, bool aspect, Scaling scaling) {
  int64_t shape_height = shown_height(aspect);
  PictureRect rect;
  if (scaling == Scaling::WHOLE && !aspect && output_width >= DISPLAY_WIDTH &&
      output_height >= DISPLAY_HEIGHT) {
    int factor = whole_factor_for(output_width, output_height);
    rect.width = DISPLAY_WIDTH * factor;
    rect.height = DISPLAY_HEIGHT * factor;
  } else if (int64_t(output_width) * shape_height <= int64_t(output_height) * DISPLAY_WIDTH) {
    rect.width = output_width;
    rect.height = int(output_width * shape_height / DISPLAY_WIDTH);
  } else {
    rect.height = output_height;
    rect.width = int(output_height * int64_t(DISPLAY_WIDTH) / shape_height);
  }
  rect.x = (output_width - rect.width) / 2;
  rect.y = (output_height - rect.height) / 2;
  return rect;
}

bool window_drawable(int width, int height) {
  return width > 0 && height > 0 && width <= MAX_DRAWN_SIDE && height <= MAX_DRAWN_SIDE;
}

int whole_factor_for(int width, int height) {
  return std::max(1, std::min(width / DISPLAY_WIDTH, height / DISPLAY_HEIGHT));
}

// Going from 200 rows to 240 at factor 1, row 1 sits at 3 * 200 * 256 / 480 - 128 = 192, so it
// blends rows 0 and 1 with weight 192. Row 0 comes out at -22 and is held at 0. A dest_length of 0
// gives no taps and never reaches the division.
std::vector<PictureScaler::Tap> PictureScaler::taps_for(int source_length, int factor,
                                                        int dest_length) {
  // Sample at pixel centres of the whole-factor picture, in 1/256 of its pixels.
  int64_t whole_length = int64_t(source_length) * factor;
  std::vector<Tap> taps(dest_length);
  for (int i = 0; i < dest_length; ++i) {
    int64_t position = (2 * i + 1) * whole_length * WEIGHT_ONE / (2 * int64_t(dest_length)) -
                       int64_t(WEIGHT_ONE) / 2;
    position = std::max<int64_t>(position, 0);
    int64_t near = std::min<int64_t>(position / WEIGHT_ONE, whole_length - 1);
    int64_t far = std::min<int64_t>(near + 1, whole_length - 1);
    Tap& tap = taps[i];
    tap.first = int(near / factor);
    tap.second = int(far / factor);
    // Inside a block of repeated pixels both neighbours come from the same source pixel, so no
    // blend is needed; only the edges between blocks are smoothed.
    tap.weight = tap.first == tap.second ? 0 : uint32_t(position % WEIGHT_ONE);
  }
  return taps;
}

// Must run again whenever the size or the scaling changes. Negative sizes become 0, which leaves
// the taps empty and nothing to draw.
void PictureScaler::set_size(int width, int height, Scaling scaling) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  factor_ = scaling == Scaling::SMOOTH ? 1 : whole_factor_for(width_, height_);
  whole_multiple_ = width_ == DISPLAY_WIDTH * factor_ && height_ == DISPLAY_HEIGHT * factor_;
  // Factors of 9 and more use entry 0, which takes the factor as an argument.
  int writer = factor_ < FIXED_FACTORS ? factor_ : 0;
  wide_row_ = WIDE_ROWS[writer];
  whole_rows_ = WHOLE_ROWS[writer];
  columns_ = taps_for(DISPLAY_WIDTH, factor_, width_);
  rows_ = taps_for(DISPLAY_HEIGHT, factor_, height_);
  // A whole multiple is written straight into the destination and needs no wide rows.
  wide_rows_.assign(whole_multiple_ ? 0 : size_t(width_) * DISPLAY_HEIGHT, 0);
}

void PictureScaler::scale(const uint8_t* frame, const uint32_t* colours, uint32_t* dest,
                          int dest_pitch) {
  scale_rows(frame, colours, RowSpan{0, DISPLAY_HEIGHT}, dest, dest_pitch);
}

// In the 200 to 240 case, source row 0 alone reaches destination rows 0 and 1: row 0 copies it,
// row 1 blends it with source row 1, and row 2 starts from source row 1.
RowSpan PictureScaler::rows_reached(RowSpan source) const {
  if (whole_multiple_) return RowSpan{source.first * factor_, source.end * factor_};
  // The taps only ever move down, so the rows reading a source row lie together.
  RowSpan reached{0, 0};
  for (int y = 0; y < height_; ++y) {
    const Tap& tap = rows_[y];
    // With weight 0 the second row isn't read, so a change there doesn't reach this destination
    // row.
    int last = tap.weight ? tap.second : tap.first;
    if (last < source.first || tap.first >= source.end) continue;
    // end is at least 1 once a row is found, so 0 means none yet.
    if (reached.end == 0) reached.first = y;
    reached.end = y + 1;
  }
  return reached;
}

// Works in two steps: source rows to the full width, then destination rows from pairs of those. A
// destination row at the edge of the span may read a wide row outside it, kept from an earlier
// call. set_size clears these rows, so the first call after it has to cover the whole picture
// unless the size is a whole multiple.
void PictureScaler::scale_rows(const uint8_t* frame, const uint32_t* colours, RowSpan source,
                               uint32_t* dest, int dest_pitch) {
  if (whole_multiple_) {
    // Each row goes once straight into the destination and is copied to the rows below it.
    for (int y = source.first; y < source.end; ++y, dest += size_t(factor_) * dest_pitch) {
      whole_rows_(frame + y * DISPLAY_WIDTH, colours, dest, dest_pitch, factor_);
    }
    return;
  }
  // The width can be a whole multiple when the height isn't, as in 1280 x 960 with factor 4; the
  // columns then need no blending.
  bool whole_width = width_ == DISPLAY_WIDTH * factor_;
  for (int y = source.first; y < source.end; ++y) {
    const uint8_t* row = frame + y * DISPLAY_WIDTH;
    uint32_t* wide = wide_rows_.data() + size_t(y) * width_;
    if (whole_width) {
      wide_row_(row, colours, wide, factor_);
      continue;
    }
    for (int x = 0; x < width_; ++x) {
      const Tap& tap = columns_[x];
      uint32_t colour = colours[row[tap.first]];
      // Colours are blended after the table lookup, because a value between two palette indices
      // means nothing.
      wide[x] = tap.weight ? blend(colour, colours[row[tap.second]], tap.weight) : colour;
    }
  }
  RowSpan reached = rows_reached(source);
  for (int y = reached.first; y < reached.end; ++y, dest += dest_pitch) {
    const Tap& tap = rows_[y];
    const uint32_t* first = wide_rows_.data() + size_t(tap.first) * width_;
    if (!tap.weight) {
      std::memcpy(dest, first, size_t(width_) * sizeof(uint32_t));
      continue;
    }
    const uint32_t* second = wide_rows_.data() + size_t(tap.second) * width_;
    blend_bytes(reinterpret_cast<uint8_t*>(dest), reinterpret_cast<const uint8_t*>(first),
                reinterpret_cast<const uint8_t*>(second), size_t(width_) * sizeof(uint32_t),
                tap.weight);
  }
}
