// Every binary data file cut short at every byte: each loader either refuses the cut file with
// a message that names it and the part that is missing, or takes it as designed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "images/file_bytes.h"
#include "images/pcx.h"
#include "images/raw_image.h"
#include "images/sprite_bank.h"
#include "platform/data_files.h"
#include "support/temp_dir.h"
#include "text/fonts.h"
#include "video/frames.h"
#include "video/palette.h"
#include "world/map.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The fault expected for a file cut to `length` bytes; nullptr when the cut file loads.
using FaultAt = std::function<const char*(size_t length)>;

struct Format {
  const char* name;
  const char* file;
  Bytes whole;
  std::function<bool(const char*)> load;
  FaultAt fault;
  std::vector<size_t> cuts = {};  // the lengths to try; none given: every length below the whole
};

Bytes bank_of_two() {
  Bytes file(13, 0);
  append_u16(file, 2);
  append_u32(file, 23);  // 15 + 2 x 4: the first record follows the table
  append_u32(file, 29);  // 23 + 4 + 1 x 2
  append_u16(file, 0);
  append_u16(file, 1);
  file.insert(file.end(), {5, 6});
  append_u16(file, 1);
  append_u16(file, 0);
  file.insert(file.end(), {7, 8});
  return file;
}

Bytes raw_3x2() {
  Bytes file;
  append_u16(file, 3);
  append_u16(file, 2);
  file.insert(file.end(), {1, 2, 3, 4, 5, 6});
  return file;
}

Bytes map_3x2() {
  Bytes file(21, 0);
  append_u16(file, 3);
  append_u16(file, 2);
  file.insert(file.end(), {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0});
  return file;
}

// A 2 x 1 picture: one run of two pixels, then the palette.
Bytes pcx_2x1() {
  Bytes file = {10, 5, 1, 8, 0, 0, 0, 0, 1, 0, 0, 0};
  file.resize(128, 0);
  file.insert(file.end(), {0xC2, 9});
  file.resize(file.size() + PALETTE_BYTES, 0x40);
  return file;
}

Image* bank[BANK_CAPACITY];
int16_t bank_count;

std::vector<Format> formats() {
  return {
      {"palette", "RPG.PAL", Bytes(PALETTE_BYTES, 7), load_palette_file,
       [](size_t) { return "bytes, expected 768"; }},
      {"image bank", "T.SPR", bank_of_two(),
       [](const char* name) { return load_sprite_bank(name, bank, &bank_count); },
       [](size_t n) {
         if (n < 15) return "too short for the image count";
         if (n < 23) return "table of 2 images";
         return n < 29 ? "image 0" : "image 1";
       }},
      {"raw image", "M6.FCE", raw_3x2(),
       [](const char* name) {
         Image* image = load_raw_image(name);
         free_image(image);
         return image != nullptr;
       },
       [](size_t n) { return n < 4 ? "too short for the image size" : "a 3 x 2 image needs 10"; }},
      {"map", "S.MAP", map_3x2(), load_map_file,
       [](size_t n) {
         return n < 25 ? "too short to hold the map sizes" : "bytes, expected 37 for 3 x 2 cells";
       }},
      // Pixels the file does not hold read as 255, so only the header is needed.
      {"PCX image", "P.PCX", pcx_2x1(),
       [](const char* name) {
         Image* image = load_pcx_image(name);
         free_image(image);
         return image != nullptr;
       },
       [](size_t n) { return n < 128 ? "too short for the 128-byte header" : nullptr; }},
      {"PCX screen", "P.PCX", pcx_2x1(), load_pcx_screen,
       [](size_t n) {
         return n < 128   ? "too short for the 128-byte header"
                : n < 768 ? "768-byte palette"
                          : nullptr;
       }},
      {"PCX palette", "P.PCX", pcx_2x1(), load_pcx_palette,
       [](size_t n) { return n < 768 ? "too short for the 768-byte palette" : nullptr; }},
      // A short font fills its tables as far as it goes.
      // A short font fills its tables as far as it goes; cut at the ends of its tables.
      {"Latin font",
       "E.FNT",
       Bytes(LATIN_FONT_BYTES, 0x55),
       load_latin_font,
       [](size_t) { return nullptr; },
       {0, 1, LATIN_FONT_BYTES - 1}},
      {"Hangul font",
       "H.FNT",
       Bytes(HANGUL_FONT_BYTES, 0x55),
       load_hangul_font,
       [](size_t) { return nullptr; },
       {0, 1, HANGUL_INITIALS_BYTES - 1, HANGUL_INITIALS_BYTES, HANGUL_INITIALS_BYTES + 1,
        HANGUL_INITIALS_BYTES + HANGUL_VOWELS_BYTES, HANGUL_FONT_BYTES - 1}},
  };
}

class TruncatedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.use_as_data_folder();
    ASSERT_TRUE(alloc_buffers());
  }
  void TearDown() override {
    for (Image*& image : bank) {
      free_image(image);
      image = nullptr;
    }
    free_buffers();
  }
  TempDir dir;
};

TEST_F(TruncatedFiles, EveryCutIsRefusedNamingTheFileOrLoadsAsDesigned) {
  for (const Format& format : formats()) {
    SCOPED_TRACE(format.name);
    dir.write(format.file, format.whole);
    ASSERT_TRUE(format.load(format.file)) << last_load_error();
    std::vector<size_t> cuts = format.cuts;
    if (cuts.empty()) {
      for (size_t length = 0; length < format.whole.size(); ++length) cuts.push_back(length);
    }
    for (size_t length : cuts) {
      SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
      dir.write(format.file, Bytes(format.whole.begin(), format.whole.begin() + long(length)));
      set_load_error("none");
      const char* fault = format.fault(length);
      bool loaded = format.load(format.file);
      ASSERT_EQ(loaded, fault == nullptr) << last_load_error();
      if (!fault) continue;
      ASSERT_EQ(last_load_error().rfind(std::string(format.file) + ": ", 0), 0u)
          << last_load_error();
      ASSERT_NE(last_load_error().find(fault), std::string::npos) << last_load_error();
    }
  }
}

// What a cut leaves must not be taken for data: the rest of a short font reads as zero, and a
// refused bank or map keeps what was loaded before.
TEST_F(TruncatedFiles, CutFilesLeaveNothingOfThemselvesBehind) {
  dir.write("E.FNT", Bytes(LATIN_FONT_BYTES, 0x55));
  ASSERT_TRUE(load_latin_font("E.FNT"));
  dir.write("E.FNT", Bytes(100, 0x33));
  ASSERT_TRUE(load_latin_font("E.FNT"));
  EXPECT_EQ(latin_font[99], 0x33);
  EXPECT_EQ(latin_font[100], 0);
  EXPECT_EQ(latin_font[LATIN_FONT_BYTES - 1], 0);

  dir.write("T.SPR", bank_of_two());
  ASSERT_TRUE(load_sprite_bank("T.SPR", bank, &bank_count));
  Image* first = bank[0];
  Bytes cut = bank_of_two();
  cut.pop_back();
  dir.write("T.SPR", cut);
  EXPECT_FALSE(load_sprite_bank("T.SPR", bank, &bank_count));
  EXPECT_EQ(bank[0], first);
  EXPECT_EQ(bank_count, 2);

  Bytes map = map_3x2();
  dir.write("S.MAP", map);
  ASSERT_TRUE(load_map_file("S.MAP"));
  map.pop_back();
  dir.write("S.MAP", map);
  EXPECT_FALSE(load_map_file("S.MAP"));
  EXPECT_EQ(map_width, 3);
  EXPECT_EQ(tile_layer[5], 1);
}

}  // namespace
