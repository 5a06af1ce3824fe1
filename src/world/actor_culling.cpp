// Passing over actors far from the screen without looking at their images.
#include "world/actor_culling.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "images/sprite_bank.h"

namespace {

// Within these limits no 16-bit sum of the drawing wraps, so plain arithmetic gives the same
// positions; beyond them an actor is never passed over here.
constexpr int PLAIN_COORDINATE = 8192;
constexpr int PLAIN_IMAGE_SIZE = 4096;
// A cell found by a truncating division lies less than a cell from the pixel it was found
// from, and the row above the feet is a cell further up: two cells of slack cover both.
constexpr int CELL_SLACK = 2 * CELL_SIZE;

// What a bank held when its largest image was last looked for.
struct KnownBank {
  bool known = false;
  uint32_t generation = 0;
  int images = 0;
  Image* held[BANK_CAPACITY];
  ImageSize largest{0, 0};
};

KnownBank known_tiles, known_sprites;

ImageSize largest_in(Image* const* bank, int16_t count, KnownBank& known) {
  int images = std::clamp<int>(count, 0, BANK_CAPACITY);
  size_t bytes = size_t(images) * sizeof bank[0];
  if (known.known && known.generation == image_generation() && known.images == images &&
      std::memcmp(known.held, bank, bytes) == 0)
    return known.largest;
  ImageSize largest{0, 0};
  for (int i = 0; i < images; ++i) {
    if (const Image* image = bank[i]) {
      largest.width = std::max<int>(largest.width, image_width(image));
      largest.height = std::max<int>(largest.height, image_height(image));
    }
  }
  known.known = true;
  known.generation = image_generation();
  known.images = images;
  std::memcpy(known.held, bank, bytes);
  known.largest = largest;
  return largest;
}

bool plain(int coordinate) { return std::abs(coordinate) <= PLAIN_COORDINATE; }

}  // namespace

ImageSize BankReach::largest_tile() { return largest_in(tile_bank, tile_count, known_tiles); }

ImageSize BankReach::largest_sprite() {
  return largest_in(sprite_bank, sprite_count, known_sprites);
}

FarFromScreen::FarFromScreen(BankReach& reach) {
  if (!plain(camera_x) || !plain(camera_y)) return;
  ImageSize sprite = reach.sprites();
  ImageSize tile = reach.tiles();
  if (std::max({sprite.width, sprite.height, tile.width, tile.height}) > PLAIN_IMAGE_SIZE) return;
  plain_ = true;
  // The image spans at most one sprite width either side of x and one sprite height above y;
  // the overlay cells start within those spans (give or take the slack) and reach one tile on.
  left_of_ = camera_x - sprite.width - tile.width - CELL_SLACK;
  right_of_ = camera_x + FRAME_WIDTH + sprite.width + CELL_SLACK;
  above_ = camera_y - tile.height - CELL_SLACK;
  below_ = camera_y + FRAME_HEIGHT + sprite.height + CELL_SLACK;
}

bool FarFromScreen::operator()(const Actor& actor) const {
  if (!plain_ || !plain(actor.x) || !plain(actor.y)) return false;
  return actor.x <= left_of_ || actor.x >= right_of_ || actor.y <= above_ || actor.y >= below_;
}
