// The host's note over the window's picture: its letters in the palette's brightest colour on
// its darkest, in the top left corner only, for two seconds.
#include "host/overlays/host_note.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/platform.h"

namespace {

TEST(HostNote, DrawsItsLettersInTheCornerForTwoSeconds) {
  // Colour 7 is the brightest, 200 the darkest; every other colour is a middle grey.
  std::vector<uint8_t> dac(DAC_BYTES, 30);
  std::fill(dac.begin() + 3 * 7, dac.begin() + 3 * 8, 63);
  std::fill(dac.begin() + 3 * 200, dac.begin() + 3 * 201, 0);
  std::vector<uint8_t> picture(DISPLAY_BYTES, 50);

  HostNote note;
  EXPECT_FALSE(note.visible(0));
  note.show("SAVED", 1000);
  EXPECT_TRUE(note.visible(2999));
  note.draw(picture.data(), dac.data());
  std::set<uint8_t> colours_in_box;
  for (int y = 0; y < DISPLAY_HEIGHT; ++y) {
    for (int x = 0; x < DISPLAY_WIDTH; ++x) {
      uint8_t pixel = picture[y * DISPLAY_WIDTH + x];
      bool in_box = x >= 4 && x < 4 + 5 * 6 - 1 + 6 && y >= 4 && y < 4 + 7 + 6;
      if (in_box) {
        colours_in_box.insert(pixel);
      } else {
        ASSERT_EQ(pixel, 50) << "outside the note at " << x << ", " << y;
      }
    }
  }
  EXPECT_EQ(colours_in_box, (std::set<uint8_t>{7, 200}));
  // The S's top row starts one column in: the box's padding, then the letter.
  EXPECT_EQ(picture[7 * DISPLAY_WIDTH + 7], 200);
  EXPECT_EQ(picture[7 * DISPLAY_WIDTH + 8], 7);

  EXPECT_FALSE(note.ended(2999));
  EXPECT_TRUE(note.ended(3000)) << "the picture is redrawn once without it";
  EXPECT_FALSE(note.ended(3001));
  EXPECT_FALSE(note.visible(3001));
}

}  // namespace
