// What of an actor and of the map cells drawn over it cannot show on the screen, told before
// anything is looked up. Each test answers "cannot show" only where drawing would leave every
// pixel as it is, so passing over what it names keeps the picture the same.
#pragma once
#include <cstdint>

#include "video/frames.h"
#include "world/actors.h"
#include "world/map.h"

struct ImageSize {
  int width;
  int height;
};

// The largest image of each bank, looked for when first asked in one drawing of the actors,
// during which the banks do not change. Between drawings it is looked for again only when a
// bank holds other images or an image was made or freed.
class BankReach {
 public:
  ImageSize tiles() {
    if (tiles_.width < 0) tiles_ = largest_tile();
    return tiles_;
  }
  ImageSize sprites() {
    if (sprites_.width < 0) sprites_ = largest_sprite();
    return sprites_;
  }

 private:
  static ImageSize largest_tile();
  static ImageSize largest_sprite();
  ImageSize tiles_{-1, -1};
  ImageSize sprites_{-1, -1};
};

// A tile larger than its cell reaches into the screen from a cell wholly before its left or
// top edge, so the bank is asked about its largest tile for such a cell only.
inline bool tile_ends_past_left_edge(int16_t x, BankReach& reach) {
  return x > -CELL_SIZE || x + reach.tiles().width > 0;
}

inline bool tile_column_may_show(int16_t x, BankReach& reach) {
  return x < FRAME_WIDTH && tile_ends_past_left_edge(x, reach);
}

inline bool tile_row_may_show(int16_t y, BankReach& reach) {
  return y < FRAME_HEIGHT && (y > -CELL_SIZE || y + reach.tiles().height > 0);
}

// False only when every column from col0 to col1 lies wholly beside the screen. Near the ends
// of the 16-bit range, where screen positions wrap, the answer is true and each cell is asked.
inline bool some_column_may_show(int16_t col0, int16_t col1, BankReach& reach) {
  if (col1 < col0) return false;
  int first = col0 * CELL_SIZE - camera_x;
  int last = col1 * CELL_SIZE - camera_x;
  if (first < INT16_MIN || last > INT16_MAX) return true;
  return first < FRAME_WIDTH && tile_ends_past_left_edge(int16_t(last), reach);
}

// Tells an actor that stands so far from the screen that neither its image nor any of its
// overlay cells can reach it, whatever images the banks hold; judged from its feet alone. The
// limits are worked out once per drawing, so each actor costs a few compares.
class FarFromScreen {
 public:
  explicit FarFromScreen(BankReach& reach);
  bool operator()(const Actor& actor) const;

 private:
  bool plain_ = false;  // camera and images small enough for plain arithmetic
  int left_of_ = 0;     // x at or before this: wholly left of the screen
  int right_of_ = 0;    // x at or after this: wholly right of it
  int above_ = 0;
  int below_ = 0;
};
