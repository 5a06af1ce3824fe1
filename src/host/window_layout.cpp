/*
 * Sizes the window, places the picture in the output and turns 8-bit frames into 32-bit pixels at
 * the chosen size. In PictureScaler, set_size must come before scale, which reads the factor, taps
 * and buffer it prepares. An exact multiple is written straight to the destination. Other sizes go
 * in two passes: each source row is widened into wide_rows_, then pairs of those rows are blended
 * into the output rows.
 */
#include "host/window_layout.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

namespace {

// With aspect each pixel is 1.2 times as tall as wide: 200 rows fill the height of 240.
constexpr int ASPECT_HEIGHT = 240;
constexpr uint32_t WEIGHT_ONE = 256;

int shown_height(bool aspect) { return aspect ? ASPECT_HEIGHT : DISPLAY_HEIGHT; }

constexpr size_t BLEND_BLOCK = 16;

uint8_t blend_byte(uint8_t a, uint8_t b, uint16_t first, uint16_t second) {
  // The two weights add up to 256, so the sum is at most 255 * 256 = 65280 and fits 16 bits. With
  // a = 100, b = 200 and second = 64: (19200 + 12800) >> 8 = 125.
  return uint8_t(uint16_t(uint16_t(a * first) + uint16_t(b * second)) >> 8);
}

// Every 8-bit channel on its own, in 16 bits; blocks of a fixed size let the compiler do a
// block at once.
void blend_bytes(uint8_t* __restrict out, const uint8_t* __restrict a,
                 const uint8_t* __restrict b, size_t count, uint32_t weight) {
  uint16_t second = uint16_t(weight);
  uint16_t first = uint16_t(WEIGHT_ONE - weight);
  size_t i = 0;
  for (; i + BLEND_BLOCK <= count; i += BLEND_BLOCK) {
    for (size_t j = i; j < i + BLEND_BLOCK; ++j) out[j] = blend_byte(a[j], b[j], first, second);
  }
  // Takes the bytes left after the last full block; a single pixel from blend, four bytes, is done
  // entirely here.
  for (; i < count; ++i) out[i] = blend_byte(a[i], b[i], first, second);
}

uint32_t blend(uint32_t a, uint32_t b, uint32_t weight) {
  uint32_t out;
  blend_bytes(reinterpret_cast<uint8_t*>(&out), reinterpret_cast<const uint8_t*>(&a),
              reinterpret_cast<const uint8_t*>(&b), sizeof out, weight);
  return out;
}

// Each pixel through the colour table, repeated factor times; the common factors are known
// when compiling, so a pixel is a few plain stores.
template <int FACTOR>
void widen_row_by(const uint8_t* source, const uint32_t* colours, uint32_t* out) {
  for (int x = 0; x < DISPLAY_WIDTH; ++x, out += FACTOR) {
    uint32_t colour = colours[source[x]];
    for (int k = 0; k < FACTOR; ++k) out[k] = colour;
  }
}

void widen_row(const uint8_t* source, const uint32_t* colours, uint32_t* out, int factor) {
  switch (factor) {
    case 1: widen_row_by<1>(source, colours, out); return;
    case 2: widen_row_by<2>(source, colours, out); return;
    case 3: widen_row_by<3>(source, colours, out); return;
    case 4: widen_row_by<4>(source, colours, out); return;
    default:
      for (int x = 0; x < DISPLAY_WIDTH; ++x, out += factor)
        std::fill(out, out + factor, colours[source[x]]);
  }
}

}  // namespace

WindowSize window_size_for(int scale, bool aspect, int usable_width, int usable_height) {
  int height = shown_height(aspect);
  if (scale <= 0) {
    // A scale of zero or less picks the largest whole scale that fits, but at least 1, even if the
    // usable area is smaller.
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

bool parse_scaling(const std::string& text, Scaling& scaling) {
  // Matching through scaling_name keeps reading and writing on one spelling. Unknown text leaves
  // scaling untouched.
  for (Scaling each : {Scaling::WHOLE, Scaling::SHARP, Scaling::SMOOTH}) {
    if (text == scaling_name(each)) {
      scaling = each;
      return true;
    }
  }
  return false;
}

PictureRect picture_rect_for(int output_width, int output_height, bool aspect, Scaling scaling) {
  int64_t shape_height = shown_height(aspect);
  PictureRect rect;
  // With aspect the height is stretched by 1.2, so whole mode falls through to the plain fit, as
  // does an output smaller than the frame.
  if (scaling == Scaling::WHOLE && !aspect && output_width >= DISPLAY_WIDTH &&
      output_height >= DISPLAY_HEIGHT) {
    int factor = whole_factor_for(output_width, output_height);
    rect.width = DISPLAY_WIDTH * factor;
    rect.height = DISPLAY_HEIGHT * factor;
  } else if (int64_t(output_width) * shape_height <= int64_t(output_height) * DISPLAY_WIDTH) {
    rect.width = output_width;
    rect.height = int(output_width * shape_height / DISPLAY_WIDTH);
  } else {
    // The output is wider than the picture's shape, so height is the limit: with aspect, 480 rows
    // give a width of 480 / 240 = 2 times DISPLAY_WIDTH.
    rect.height = output_height;
    rect.width = int(output_height * int64_t(DISPLAY_WIDTH) / shape_height);
  }
  rect.x = (output_width - rect.width) / 2;
  rect.y = (output_height - rect.height) / 2;
  return rect;
}

int whole_factor_for(int width, int height) {
  return std::max(1, std::min(width / DISPLAY_WIDTH, height / DISPLAY_HEIGHT));
}

std::vector<PictureScaler::Tap> PictureScaler::taps_for(int source_length, int factor,
                                                        int dest_length) {
  // Sample at pixel centres of the whole-factor picture, in 1/256 of its pixels.
  int64_t whole_length = int64_t(source_length) * factor;
  std::vector<Tap> taps(dest_length);
  for (int i = 0; i < dest_length; ++i) {
    // For 2 source pixels, factor 2 and 5 outputs, i = 2 gives 5 * 4 * 256 / 10 - 128 = 384: near
    // 1, far 2, so source pixels 0 and 1 at weight 128.
    int64_t position = (2 * i + 1) * whole_length * WEIGHT_ONE / (2 * int64_t(dest_length)) -
                       int64_t(WEIGHT_ONE) / 2;
    // When enlarging, the first centres fall before the picture's start and would be negative.
    position = std::max<int64_t>(position, 0);
    int64_t near = std::min<int64_t>(position / WEIGHT_ONE, whole_length - 1);
    int64_t far = std::min<int64_t>(near + 1, whole_length - 1);
    Tap& tap = taps[i];
    tap.first = int(near / factor);
    tap.second = int(far / factor);
    // Both samples inside one source pixel need no blending, so enlarged pixels stay flat and mix
    // only at their seams.
    tap.weight = tap.first == tap.second ? 0 : uint32_t(position % WEIGHT_ONE);
  }
  return taps;
}

void PictureScaler::set_size(int width, int height, Scaling scaling) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // Factor 1 makes smooth scaling blend between neighbouring source pixels across their whole
  // width.
  factor_ = scaling == Scaling::SMOOTH ? 1 : whole_factor_for(width_, height_);
  whole_multiple_ = width_ == DISPLAY_WIDTH * factor_ && height_ == DISPLAY_HEIGHT * factor_;
  columns_ = taps_for(DISPLAY_WIDTH, factor_, width_);
  rows_ = taps_for(DISPLAY_HEIGHT, factor_, height_);
  // A whole multiple is written straight into the destination and needs no wide rows.
  wide_rows_.assign(whole_multiple_ ? 0 : size_t(width_) * DISPLAY_HEIGHT, 0);
}

void PictureScaler::scale(const uint8_t* frame, const uint32_t* colours, uint32_t* dest,
                          int dest_pitch) {
  if (whole_multiple_) {
    // Each row goes once straight into the destination and is copied to the rows below it.
    size_t row_bytes = size_t(width_) * sizeof(uint32_t);
    for (int y = 0; y < DISPLAY_HEIGHT; ++y) {
      // dest_pitch counts pixels, not bytes, since dest is a uint32_t pointer.
      uint32_t* out = dest + size_t(y) * factor_ * dest_pitch;
      widen_row(frame + y * DISPLAY_WIDTH, colours, out, factor_);
      for (int k = 1; k < factor_; ++k) std::memcpy(out + size_t(k) * dest_pitch, out, row_bytes);
    }
    return;
  }
  // The width can be exact while the height is not: 480 rows from 200 at factor 2. Only the rows
  // then need blending.
  bool whole_width = width_ == DISPLAY_WIDTH * factor_;
  for (int y = 0; y < DISPLAY_HEIGHT; ++y) {
    const uint8_t* source = frame + y * DISPLAY_WIDTH;
    uint32_t* wide = wide_rows_.data() + size_t(y) * width_;
    if (whole_width) {
      widen_row(source, colours, wide, factor_);
      continue;
    }
    for (int x = 0; x < width_; ++x) {
      const Tap& tap = columns_[x];
      uint32_t colour = colours[source[tap.first]];
      // Blending comes after the colour lookup, because palette indices cannot be averaged.
      wide[x] = tap.weight ? blend(colour, colours[source[tap.second]], tap.weight) : colour;
    }
  }
  for (int y = 0; y < height_; ++y) {
    const Tap& tap = rows_[y];
    uint32_t* out = dest + size_t(y) * dest_pitch;
    const uint32_t* first = wide_rows_.data() + size_t(tap.first) * width_;
    if (!tap.weight) {
      std::memcpy(out, first, size_t(width_) * sizeof(uint32_t));
      continue;
    }
    const uint32_t* second = wide_rows_.data() + size_t(tap.second) * width_;
    blend_bytes(reinterpret_cast<uint8_t*>(out), reinterpret_cast<const uint8_t*>(first),
                reinterpret_cast<const uint8_t*>(second), size_t(width_) * sizeof(uint32_t),
                tap.weight);
  }
}
