// The tile sheet: 16 x 16 cells; a cell's index in the sheet is its image in TILE.SPR, so
// the map's tile number is the index + 1. Overlay cells (attribute codes 3 and 4) are
// followed by their keyed image.
#pragma once
#include "canvas.h"

enum TileIndex {
  T_GRASS = 0,  // 4 variants
  T_FLOWERS_RED = 4,
  T_FLOWERS_BLUE = 5,
  T_BUSH = 6,
  T_ROCK = 7,
  T_PATH = 8,         // 16 by mask of path neighbours: 1 north, 2 east, 4 south, 8 west
  T_WATER = 24,       // 16 by mask of water neighbours, as paths
  T_SMALL_TREE = 40,  // canopy (code 4), its keyed image, trunk
  T_BIG_TREE = 43,    // 2 x 3: four canopy cells each with its keyed image, then two trunks
  T_HOUSE_RED = 53,   // 5 x 4, the top row's corners with keyed images: 22 images
  T_HOUSE_BLUE = 75,
  T_FENCE = 97,  // fence and its keyed image
  T_FENCE_POST = 99,
  T_HEDGE = 100,
  T_SIGN = 101,
  T_BARREL = 102,
  T_CRATE = 103,
  T_WELL = 104,        // 2 x 2
  T_FLOOR = 108,       // 2 variants
  T_WALL_UPPER = 110,  // under the ceiling beam
  T_WALL_WINDOW = 111,
  T_WALL_LOWER = 112,
  T_SHELF = 113,
  T_WALL_SIDE = 114,
  T_WALL_FRONT = 115,
  T_DOORWAY = 116,
  T_TABLE = 117,  // 2 x 1
  T_CHAIR = 119,
  T_BED = 120,        // 1 x 2
  T_FIREPLACE = 122,  // 1 x 2, on the back wall
  T_PLANT = 124,
  T_RUG = 125,    // 3 x 2
  T_CROPS = 131,  // cabbages on tilled soil
  T_WALL_PLAIN = 132,
  T_CHIMNEY = 133,
  T_BLACK = 134,
  TILE_COUNT = 135
};

Sheet draw_tiles();
Canvas draw_attr_tiles();  // the six attribute codes as coloured cells, for the "attr" layer
