/*
 * Draws a second, smaller game's pictures and writes them to a folder. Each tile has a function
 * that returns a 16 x 16 canvas, and sample_tiles gathers them into a sheet in the order of
 * SampleTile. The characters are plain descriptions that go through the same draw_sprites and
 * draw_portrait as the demo's cast. write_sample_art drives all of it and gives up at the first
 * file that cannot be written.
 */
#include "sample.h"

#include <sys/stat.h>

#include <cmath>
#include <vector>

#include "canvas.h"
#include "characters.h"
#include "files/whole_file.h"
#include "tiles.h"

namespace {

// The sample's tile sheet: its index + 1 is the map's tile number.
enum SampleTile {
  S_GRASS = 0,  // 2 variants
  S_PATH = 2,
  S_WATER = 3,
  S_HEDGE = 4,
  S_WALL = 5,
  S_FLOOR = 6,
  S_LANTERN = 7,
  S_GATE = 8,
  S_ALTAR = 9,
  S_STARS = 10,
  SAMPLE_TILE_COUNT = 11
};

constexpr int CELL = 16;

Canvas grass(int variant) {
  Canvas c(CELL, CELL, GRASS + 4);
  for (int y = 0; y < CELL; ++y)
    for (int x = 0; x < CELL; ++x) {
      // The third argument to noise is 11 or 12, so the two variants are speckled apart. No pixel
      // can pass both tests below.
      const int n = noise(x, y, 11 + variant);
      if (n < 40) c.put(x, y, GRASS + 3);
      if (n > 230) c.put(x, y, GRASS + 6);
    }
  if (variant == 1) {
    c.put(4, 5, PURPLE + 6);
    c.put(11, 10, PURPLE + 6);
  }
  return c;
}

Canvas path() {
  Canvas c(CELL, CELL, SAND + 5);
  for (int y = 0; y < CELL; ++y)
    for (int x = 0; x < CELL; ++x)
      if (noise(x, y, 21) < 50) c.put(x, y, SAND + 4);
  return c;
}

Canvas water() {
  Canvas c(CELL, CELL, WATER + 4);
  // The ripples lie on rows 2, 7 and 12, where y % 3 is 2, 1 and 0, so they run from 4 to 11, 3 to
  // 10 and 2 to 9, each a pixel further left.
  for (int y = 2; y < CELL; y += 5) c.hline(2 + y % 3, 9 + y % 3, y, WATER + 7);
  return c;
}

Canvas hedge() {
  Canvas c(CELL, CELL, LEAF + 3);
  c.ellipse(5, 6, 5, 5, LEAF + 6);
  c.ellipse(11, 9, 5, 5, LEAF + 5);
  c.ellipse(7, 12, 4, 3, LEAF + 4);
  return c;
}

Canvas wall() {
  Canvas c(CELL, CELL, STONE + 4);
  for (int y = 0; y < CELL; y += 4) {
    c.hline(0, CELL - 1, y, STONE + 2);
    // Courses are four rows high. Even ones have their joints at x 0 and 8, odd ones at 4 and 12.
    // Four courses fill the cell, so the bond carries on into the cell below.
    for (int x = (y / 4) % 2 ? 4 : 0; x < CELL; x += 8) c.vline(x, y, y + 3, STONE + 2);
  }
  return c;
}

Canvas floor() {
  Canvas c(CELL, CELL, STONE + 7);
  // Joints are drawn on the top and left edges only; the neighbouring cells supply the other two,
  // which keeps the lines one pixel wide.
  c.hline(0, CELL - 1, 0, STONE + 5);
  c.vline(0, 0, CELL - 1, STONE + 5);
  c.dither(2, 2, 13, 13, STONE + 7, STONE + 8);
  return c;
}

// A lit lantern on a post, over grass.
Canvas lantern() {
  Canvas c = grass(0);
  c.rect(7, 6, 8, 15, WOOD + 4);
  c.rect(5, 1, 10, 6, SOOT);
  // One pixel smaller on each side than the box before it, which leaves a dark frame around the
  // light.
  c.rect(6, 2, 9, 5, YELLOW);
  c.put(7, 3, WHITE);
  return c;
}

Canvas gate() {
  Canvas c = path();
  c.rect(0, 0, 2, 15, RED + 6);
  c.rect(13, 0, 15, 15, RED + 6);
  c.rect(0, 0, 15, 2, RED + 8);
  return c;
}

Canvas altar() {
  Canvas c = floor();
  c.rect(2, 6, 13, 14, STONE + 10);
  c.hline(2, 13, 6, STONE + 12);
  c.rect(6, 1, 9, 5, SOOT);
  c.rect(7, 2, 8, 4, FLAME);
  return c;
}

Canvas stars() {
  // This ramp runs from light to dark, so + 7 is its darkest entry, the same colour as the title
  // picture's sky.
  Canvas c(CELL, CELL, FRAME_MID + 7);
  c.put(3, 4, WHITE);
  c.put(11, 9, YELLOW);
  return c;
}

Sheet sample_tiles() {
  Sheet s{CELL, CELL, 8, {}};
  // The order here must match SampleTile: grass takes cells 0 and 1, so the path is cell 2 and
  // tile number 3 in the map.
  s.cells = {grass(0), grass(1),  path(), water(), hedge(), wall(),
             floor(),  lantern(), gate(), altar(), stars()};
  return s;
}

// The player Ari, Mina who keeps the lanterns, and Tom, her brother.
const std::vector<Character>& sample_cast() {
  static const std::vector<Character> people = {
      {"ari", SKIN + 11, HAIR + 1, Hair::Short, ORANGE + 8, Clothes::Tunic, WOOD + 5, false, false},
      {"mina", SKIN + 12, HAIR + 6, Hair::Bun, WATER + 8, Clothes::Dress, WATER + 5, false, true},
      {"tom", SKIN + 10, HAIR + 4, Hair::Hat, RED + 9, Clothes::Overalls, WOOD + 6, false, false},
  };
  return people;
}

// A night hill with a path of lanterns up to a shrine, under stars.
Canvas title_picture() {
  Canvas c(320, 200, FRAME_MID + 7);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 320; ++x) {
      if (noise(x, y, 5) == 7) c.put(x, y, WHITE);
      // The haze below row 80 is kept to a checkerboard. y / 8 gives eight rows the same noise
      // value, which draws it out into short upright streaks.
      if (y > 80 && ((x + y) & 1) && noise(x, y / 8, 6) < 90) c.put(x, y, FRAME_MID + 6);
    }
  c.ellipse(260, 34, 14, 14, GREY + 15);  // the moon
  // A disc in the sky's colour covers part of the moon and leaves a crescent.
  c.ellipse(266, 30, 12, 12, FRAME_MID + 7);
  for (int x = 0; x < 320; ++x) {
    // The crest lies between rows 99 and 141. Where it is lower than row 120, the canvas's own
    // fill shows as sky above it.
    const int top = 120 + int(22 * std::sin(x / 50.0));
    c.vline(x, top, 199, GRASS + 3);
  }
  // The path winds from the bottom to the shrine at the hilltop, a lantern at each bend.
  for (int y = 199; y > 112; --y) {
    const int x = 160 + int(40 * std::sin((199 - y) / 18.0));
    // The path narrows with height: 10 pixels to each side of x on row 199, 3 on row 113.
    c.hline(x - 3 - (y - 112) / 12, x + 3 + (y - 112) / 12, y, SAND + 4);
    // True on rows 198, 176, 154 and 132, so four lanterns are drawn.
    if (y % 22 == 0) {
      c.vline(x + 14, y - 10, y, WOOD + 4);
      c.rect(x + 12, y - 14, x + 16, y - 10, YELLOW);
      c.ellipse(x + 14, y - 12, 6, 6, GOLD);
      c.rect(x + 13, y - 13, x + 15, y - 11, WHITE);
    }
  }
  c.rect(146, 96, 174, 112, STONE + 9);  // the shrine
  c.rect(142, 90, 178, 96, RED + 6);
  c.rect(156, 102, 164, 112, FLAME);
  return c;
}

}  // namespace

bool write_sample_art(const std::string& dir) {
  mkdir((dir + "/portraits").c_str(), 0777);
  std::string error;
  if (!write_whole_file(dir + "/palette.gpl", palette_gpl(), Durability::SYNCED, error))
    return false;
  const auto& people = sample_cast();
  // The indices follow sample_cast: 1 is mina, 2 is tom. The player, 0, gets sprites but no
  // portrait.
  return save_png(dir + "/tiles.png", sample_tiles().compose()) &&
         save_png(dir + "/attr.png", draw_attr_tiles()) &&
         save_png(dir + "/sprites.png", draw_sprites(people).compose()) &&
         save_png(dir + "/portraits/MINA.png", draw_portrait(people[1], 48, 64)) &&
         save_png(dir + "/portraits/TOM.png", draw_portrait(people[2], 48, 64)) &&
         save_png(dir + "/title.png", title_picture());
}
