// Files that rpgkit builds load in the engine as the sources say.
#include <gtest/gtest.h>

#include <filesystem>

#include "images/raw_image.h"
#include "images/sprite_bank.h"
#include "platform/data_files.h"
#include "support/rpgkit_runner.h"
#include "world/actors.h"
#include "world/map.h"

using namespace rpgkit_test;

namespace {

// Builds the sprite bank, portrait, map and actor files with rpgkit and reads them back with the
// engine's own loaders, so a format on which the two disagree fails here.
TEST(RpgkitEngineLoad, BuiltBankPortraitMapAndActorsLoad) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  std::filesystem::create_directory(dir.file("sprites"));
  write_png_fixture(dir, "sprites/0.png", 16, 24, std::vector<uint8_t>(16 * 24, 9));
  // Its size differs from that of the first image, so a bank that mixed up sizes or offsets would
  // not pass.
  write_png_fixture(dir, "sprites/1.png", 2, 1, {255, 4});
  write_png_fixture(dir, "face.png", 3, 2, {1, 2, 3, 4, 5, 6});
  // The attribute tileset starts at gid 256, so 257 means attribute 1 and 261 means 5, while 0 is
  // an empty cell. The objects are named after their actor numbers, 0 and 5.
  dir.write("scene.tmx", R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="2" height="2" tilewidth="16" tileheight="16" infinite="0">
 <tileset firstgid="1" name="tiles"/>
 <tileset firstgid="256" name="attr"/>
 <layer name="ground" width="2" height="2"><data encoding="csv">1,2,3,4</data></layer>
 <layer name="attr" width="2" height="2"><data encoding="csv">0,257,0,261</data></layer>
 <objectgroup name="actors">
  <object id="1" name="0" x="0" y="16" width="16" height="16">
   <properties><property name="sprite_base" type="int" value="0"/><property name="direction" type="int" value="1"/>
    <property name="move_mode" type="int" value="0"/><property name="talk_mode" type="int" value="0"/></properties>
  </object>
  <object id="2" name="5" x="16" y="0" width="16" height="16">
   <properties><property name="sprite_base" type="int" value="8"/><property name="direction" type="int" value="1"/>
    <property name="move_mode" type="int" value="1"/><property name="talk_mode" type="int" value="0"/></properties>
  </object>
 </objectgroup>
</map>
)");
  expect_rpgkit_ok(dir, {"spr", "build", dir.file("sprites"), "-o", dir.file("SPRITE.SPR")});
  expect_rpgkit_ok(dir, {"fce", "build", dir.file("face.png"), "-o", dir.file("W5.FCE")});
  expect_rpgkit_ok(dir, {"map", "build", dir.file("scene.tmx"), "-o", dir.file("SCENE.MAP"),
                         "--dat", dir.file("SCENE.DAT")});
  // The loaders below take bare file names, so the data folder has to be set before the first of
  // them runs.
  dir.use_as_data_folder();

  Image* bank[BANK_CAPACITY] = {};
  int16_t count = 0;
  ASSERT_TRUE(load_sprite_bank("SPRITE.SPR", bank, &count)) << last_load_error();
  ASSERT_EQ(count, 2);
  EXPECT_EQ(image_width(bank[0]), 16);
  EXPECT_EQ(image_height(bank[0]), 24);
  // Index 383 is the last of the 16 x 24 = 384 pixels, so a truncated image would show.
  EXPECT_EQ(image_pixels(bank[0])[383], 9);
  EXPECT_EQ(image_pixels(bank[1])[0], 255);
  EXPECT_EQ(image_pixels(bank[1])[1], 4);
  for (Image*& image : bank) free_image(image);

  Image* face = load_raw_image("W5.FCE");
  ASSERT_NE(face, nullptr) << last_load_error();
  EXPECT_EQ(image_width(face), 3);
  EXPECT_EQ(image_pixels(face)[5], 6);
  free_image(face);

  ASSERT_TRUE(load_map_file("SCENE.MAP")) << last_load_error();
  EXPECT_EQ(map_width, 2);
  EXPECT_EQ(map_height, 2);
  uint8_t tile = 0, attr = 0;
  // Cell (1, 1) is the fourth in row order, with ground gid 4 and attribute gid 261.
  ASSERT_TRUE(map_cell(1, 1, &tile, &attr));
  EXPECT_EQ(tile, 4);
  EXPECT_EQ(attr, ATTR_UNDER);
  ASSERT_TRUE(map_cell(1, 0, &tile, &attr));
  EXPECT_EQ(attr, ATTR_SOLID);

  ASSERT_TRUE(load_actor_file("SCENE.DAT")) << last_load_error();
  EXPECT_EQ(actors[0].active, 1);
  // An actor stands at the middle of its cell's bottom pixel row: cell (0, 1) gives x = 0 * 16 + 8
  // = 8 and y = 1 * 16 + 15 = 31.
  EXPECT_EQ(actors[0].x, 8);
  EXPECT_EQ(actors[0].y, 31);
  EXPECT_EQ(actors[5].active, 1);
  EXPECT_EQ(actors[5].x, 24);
  EXPECT_EQ(actors[5].y, 15);
  EXPECT_EQ(actors[5].sprite_base, 8);
  EXPECT_EQ(actors[5].direction, DIR_DOWN);
  EXPECT_EQ(actors[5].move_mode, 1);
  // No property sets the talk section; it comes out equal to the actor's number.
  EXPECT_EQ(actors[5].talk_section, 5);
}

}  // namespace
