/*
 * Checks the way colours take from a palette file into the palette array, on to the DAC registers
 * and into shade_table. Loading turns 8-bit intensities into 6-bit ones; apply_palette,
 * set_brightness and the fades then change the DAC while palette stays as the reference they work
 * from. The palette is shared global state, so each test fills what it depends on before it checks
 * a result.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "platform/data_files.h"
#include "platform/platform.h"
#include "support/temp_dir.h"
#include "video/palette.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

Rgb dac_entry(int index) {
  Rgb rgb;
  get_dac_entry(int16_t(index), &rgb[0], &rgb[1], &rgb[2]);
  return rgb;
}

// Entries are packed as three consecutive bytes, so entry 7 occupies bytes 21 to 23.
Rgb palette_entry(int index) {
  return {palette[index * 3], palette[index * 3 + 1], palette[index * 3 + 2]};
}

// Changes the array alone; the DAC keeps its old colour until something sends the palette to it.
void set_palette_entry(int index, Rgb rgb) { std::memcpy(&palette[index * 3], rgb.data(), 3); }

// Every component different from its neighbours, all within 6 bits.
void fill_palette_with_pattern() {
  // Since 37 is odd, each run of 64 bytes takes every value from 0 to 63 once, beginning 11, 48,
  // 21.
  for (int i = 0; i < PALETTE_BYTES; ++i) palette[i] = uint8_t((i * 37 + 11) % 64);
}

std::vector<uint8_t> palette_copy() { return {palette, palette + PALETTE_BYTES}; }

}  // namespace

TEST(PaletteFile, EightBitIntensitiesBecomeSixBit) {
  TempDir dir;
  dir.use_as_data_folder();
  std::vector<uint8_t> bytes(PALETTE_BYTES, 0);
  // Each value is divided by 4 and the fraction dropped: 3 gives 0, 4 gives 1 and 251 gives 62,
  // while 252 and 255 both give 63.
  const uint8_t file_values[] = {0, 3, 4, 128, 255, 252, 251};
  std::memcpy(bytes.data(), file_values, sizeof file_values);
  // The last byte, 200 / 4 = 50, shows that the conversion runs to the end of the palette.
  bytes.back() = 200;
  dir.write("RPG.PAL", bytes);

  ASSERT_TRUE(load_palette_file("RPG.PAL"));
  const uint8_t expected[] = {0, 0, 1, 32, 63, 63, 62};
  EXPECT_EQ(std::vector<uint8_t>(palette, palette + sizeof expected),
            std::vector<uint8_t>(expected, expected + sizeof expected));
  EXPECT_EQ(palette[PALETTE_BYTES - 1], 50);
}

TEST(PaletteFile, OnlyTheFirst768BytesAreRead) {
  TempDir dir;
  dir.use_as_data_folder();
  std::vector<uint8_t> bytes(PALETTE_BYTES);
  for (int i = 0; i < PALETTE_BYTES; ++i) bytes[i] = uint8_t(i);
  dir.write("EXACT.PAL", bytes);
  // The 300 extra bytes are 0xFF, which would show up as 63 if they reached the palette.
  bytes.resize(PALETTE_BYTES + 300, 0xFF);
  dir.write("LONG.PAL", bytes);

  ASSERT_TRUE(load_palette_file("EXACT.PAL"));
  std::vector<uint8_t> exact = palette_copy();
  // Cleared so that the second comparison cannot pass on colours left by the first load.
  std::memset(palette, 0, PALETTE_BYTES);
  ASSERT_TRUE(load_palette_file("LONG.PAL"));
  EXPECT_EQ(palette_copy(), exact);
}

TEST(PaletteFile, MissingOrShortFileFailsAndLeavesThePalette) {
  TempDir dir;
  dir.use_as_data_folder();
  dir.write("SHORT.PAL", std::vector<uint8_t>(512, 0x80));
  dir.write("EMPTY.PAL", std::string());
  fill_palette_with_pattern();
  std::vector<uint8_t> before = palette_copy();

  EXPECT_FALSE(load_palette_file("NOPE.PAL"));
  // A search limited to position 0 finds only a prefix, so the test fixes the file name but leaves
  // the wording of the reason open.
  EXPECT_EQ(last_load_error().rfind("NOPE.PAL: ", 0), 0u) << last_load_error();
  EXPECT_FALSE(load_palette_file("SHORT.PAL"));
  EXPECT_EQ(last_load_error(), "SHORT.PAL: 512 bytes, expected 768");
  EXPECT_FALSE(load_palette_file("EMPTY.PAL"));
  EXPECT_EQ(last_load_error(), "EMPTY.PAL: 0 bytes, expected 768");
  // The short file holds 512 bytes of 0x80, which would appear as 32s if they were stored before
  // the length was checked.
  EXPECT_EQ(palette_copy(), before);
}

TEST(Dac, OneIndexWriteCarriesTheWholePaletteThroughTheAutoAdvance) {
  fill_palette_with_pattern();
  std::vector<uint8_t> sent = palette_copy();
  apply_palette();
  EXPECT_EQ(std::vector<uint8_t>(dac_registers(), dac_registers() + PALETTE_BYTES), sent);
  for (int i : {0, 1, 128, 255}) EXPECT_EQ(dac_entry(i), palette_entry(i)) << "entry " << i;

  // With the array zeroed, the colours compared below can only have come back from the DAC.
  std::memset(palette, 0, PALETTE_BYTES);
  read_dac_palette();
  EXPECT_EQ(palette_copy(), sent);
}

TEST(Dac, SingleEntriesGoToTheirOwnRegisters) {
  std::memset(palette, 0, PALETTE_BYTES);
  apply_palette();
  set_dac_entry(200, 1, 2, 63);
  set_dac_entry(201, 4, 5, 6);
  EXPECT_EQ(dac_entry(200), (Rgb{1, 2, 63}));
  EXPECT_EQ(dac_entry(201), (Rgb{4, 5, 6}));
  // The neighbours on both sides stay black, so a write that starts at the wrong register or runs
  // on too far is noticed.
  EXPECT_EQ(dac_entry(199), (Rgb{0, 0, 0}));
  EXPECT_EQ(dac_entry(202), (Rgb{0, 0, 0}));
}

TEST(Dac, BrightnessScalesTheDacAndLeavesThePalette) {
  fill_palette_with_pattern();
  set_palette_entry(7, {63, 1, 40});
  std::vector<uint8_t> before = palette_copy();

  set_brightness(50);
  // Scaling drops the fraction: 63 * 50 / 100 gives 31, 1 gives 0 and 40 gives 20.
  EXPECT_EQ(dac_entry(7), (Rgb{31, 0, 20}));
  for (int i = 0; i < PALETTE_ENTRIES; ++i) {
    Rgb p = palette_entry(i);
    ASSERT_EQ(dac_entry(i), (Rgb{uint8_t(p[0] / 2), uint8_t(p[1] / 2), uint8_t(p[2] / 2)})) << i;
  }
  EXPECT_EQ(palette_copy(), before);

  set_brightness(0);
  EXPECT_EQ(dac_entry(7), (Rgb{0, 0, 0}));
  // Beyond 100 percent the palette colours are shown unchanged rather than overflowing 6 bits.
  set_brightness(250);
  EXPECT_EQ(dac_entry(7), (Rgb{63, 1, 40}));
}

TEST(Dac, FadeOutReachesBlackAndFadeInRestoresThePalette) {
  fill_palette_with_pattern();
  // 63 is the largest component, so this entry has the furthest to go before it is black.
  set_palette_entry(3, {63, 63, 63});
  std::vector<uint8_t> before = palette_copy();
  apply_palette();

  fade_out();
  for (int i = 0; i < PALETTE_ENTRIES; ++i) ASSERT_EQ(dac_entry(i), (Rgb{0, 0, 0})) << i;
  // The fade must darken the DAC alone, because fade_in takes its target colours from the palette.
  EXPECT_EQ(palette_copy(), before);

  fade_in();
  EXPECT_EQ(std::vector<uint8_t>(dac_registers(), dac_registers() + PALETTE_BYTES), before);
  EXPECT_EQ(palette_copy(), before);
}

TEST(Dac, FadeInNeverDarkens) {
  for (int i = 0; i < PALETTE_ENTRIES; ++i) set_palette_entry(i, {10, 10, 10});
  apply_palette();
  // Entry 4 starts with red above its target of 10, green below it and blue on it. The fade raises
  // green from 5 to 10 and leaves red at 50.
  set_dac_entry(4, 50, 5, 10);
  fade_in();
  EXPECT_EQ(dac_entry(4), (Rgb{50, 10, 10}));
  EXPECT_EQ(dac_entry(5), (Rgb{10, 10, 10}));
}

TEST(ShadeTable, AtFullBrightnessEachColourFindsItsLastExactCopy) {
  // All 256 colours distinct, then entry 200 repeats entry 7.
  for (int i = 0; i < PALETTE_ENTRIES; ++i)
    set_palette_entry(i, {uint8_t(i % 64), uint8_t(i / 64), 0});
  // Entry 200 was (8, 3, 0) and becomes (7, 0, 0), so colour 7 has two exact matches and the later
  // one must win.
  set_palette_entry(200, palette_entry(7));
  build_shade_table(100);
  for (int i = 0; i < PALETTE_ENTRIES; ++i) {
    int expected = i == 7 ? 200 : i;
    ASSERT_EQ(shade_table[i], expected) << "colour " << i;
  }
}

TEST(ShadeTable, TiesGoToTheHighestNumberedEntry) {
  // Entries 0 and 9 black, 100 a dark grey, the rest light grey.
  for (int i = 0; i < PALETTE_ENTRIES; ++i) set_palette_entry(i, {62, 62, 62});
  set_palette_entry(0, {0, 0, 0});
  set_palette_entry(9, {0, 0, 0});
  set_palette_entry(100, {31, 31, 31});

  build_shade_table(50);
  for (int i = 0; i < PALETTE_ENTRIES; ++i) {
    // Light grey halves to exactly the dark grey; dark grey halves to (15, 15, 15), which
    // is 45 from black and 48 from itself.
    int expected = (i == 0 || i == 9 || i == 100) ? 9 : 100;
    ASSERT_EQ(shade_table[i], expected) << "colour " << i;
  }

  // At brightness 0 each colour turns black, which entries 0 and 9 match equally well, so the
  // whole table holds 9.
  build_shade_table(0);
  for (int i = 0; i < PALETTE_ENTRIES; ++i) ASSERT_EQ(shade_table[i], 9) << "colour " << i;
}
