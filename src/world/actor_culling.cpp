// Passing over actors far from the screen without looking at their images.
#include "world/actor_culling.h"

#include <algorithm>
#include <cstdlib>

#include "images/sprite_bank.h"

namespace {

// Within these limits no 16-bit sum of the drawing wraps, so plain arithmetic gives the same
// positions; beyond them an actor is never passed over here.
constexpr int PLAIN_COORDINATE = 8192;
constexpr int PLAIN_IMAGE_SIZE = 4096;
// A cell found by a truncating division lies less than a cell from the pixel it was found
// from, and the row above the feet is a cell further up: two cells of slack cover both.
constexpr int CELL_SLACK = 2 * CELL_SIZE;

ImageSize largest_in(Image* const* bank, int16_t count) {
  ImageSize largest{0, 0};
  int images = std::clamp<int>(count, 0, BANK_CAPACITY);
  for (int i = 0; i < images; ++i) {
    if (const Image* image = bank[i]) {
      largest.width = std::max<int>(largest.width, image_width(image));
      largest.height = std::max<int>(largest.height, image_height(image));
    }
  }
  return largest;
}

bool plain(int coordinate) { return std::abs(coordinate) <= PLAIN_COORDINATE; }

}  // namespace

ImageSize BankReach::largest_tile() { return largest_in(tile_bank, tile_count); }

ImageSize BankReach::largest_sprite() { return largest_in(sprite_bank, sprite_count); }

bool far_off_screen(const Actor& actor, BankReach& reach) {
  if (!plain(actor.x) || !plain(actor.y) || !plain(camera_x) || !plain(camera_y)) return false;
  ImageSize sprite = reach.sprites();
  ImageSize tile = reach.tiles();
  if (std::max({sprite.width, sprite.height, tile.width, tile.height}) > PLAIN_IMAGE_SIZE)
    return false;
  // The image spans at most one sprite width either side of x and one sprite height above y;
  // the overlay cells start within those spans (give or take the slack) and reach one tile on.
  int left = actor.x - sprite.width - CELL_SLACK;
  int right = actor.x + sprite.width + tile.width + CELL_SLACK;
  int top = actor.y - sprite.height - CELL_SLACK;
  int bottom = actor.y + tile.height + CELL_SLACK;
  return right <= camera_x || left >= camera_x + FRAME_WIDTH || bottom <= camera_y ||
         top >= camera_y + FRAME_HEIGHT;
}
