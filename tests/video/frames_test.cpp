/*
 * Checks how the three frame pointers relate over their life and how pixels travel between them.
 * With no frames of their own, back_buffer and save_buffer alias screen; alloc_buffers separates
 * them and free_buffers points them back. Drawing goes to back_buffer, present_frame copies it to
 * screen and advances npc_timer, and restore_back_buffer copies save_buffer over back_buffer.
 */
#include <cstring>
#include <limits>
#include <vector>

#include "platform/platform.h"
#include "support/video_fixture.h"
#include "video/frames.h"
#include "video/primitives.h"

namespace {

std::vector<uint8_t> snapshot(const uint8_t* frame) { return {frame, frame + FRAME_BYTES}; }

}  // namespace

TEST(FrameLife, WithoutOwnFramesDrawingLandsOnTheDisplay) {
  // These three checks need a start with no frames held; buffers left allocated by an earlier test
  // would stop this one here.
  ASSERT_EQ(screen, display_memory());
  ASSERT_EQ(back_buffer, screen);
  ASSERT_EQ(save_buffer, screen);

  put_pixel(10, 20, 77);
  EXPECT_EQ(screen[20 * FRAME_WIDTH + 10], 77);

  std::vector<uint8_t> before = snapshot(screen);
  // The timer starts from a known 0, so the single present must leave it at 1. With both pointers
  // on the display, the copy has equal source and target and must not disturb the pixels.
  npc_timer = 0;
  present_frame();
  EXPECT_EQ(snapshot(screen), before);
  EXPECT_EQ(npc_timer, 1);
}

TEST(FrameLife, FramesAreSeparateUntilFreedThenPointAtTheDisplayAgain) {
  ASSERT_TRUE(alloc_buffers());
  EXPECT_NE(back_buffer, screen);
  EXPECT_NE(save_buffer, screen);
  EXPECT_NE(back_buffer, save_buffer);
  // Filling every byte of both frames shows they really hold 64000 bytes each.
  clear_back_buffer(1);
  clear_save_buffer(2);
  EXPECT_EQ(back_buffer[FRAME_BYTES - 1], 1);
  EXPECT_EQ(save_buffer[0], 2);

  ASSERT_TRUE(alloc_buffers());  // a second call must not leak the first pair
  free_buffers();
  EXPECT_EQ(back_buffer, screen);
  EXPECT_EQ(save_buffer, screen);
  free_buffers();  // harmless when nothing is held
  EXPECT_EQ(back_buffer, screen);
}

TEST_F(FramesTest, PresentCopiesTheBackBufferAndCountsEachPresent) {
  at(back_buffer, 0, 0) = 5;
  at(back_buffer, 319, 199) = 6;
  npc_timer = 40;
  present_frame();
  std::vector<uint8_t> first = snapshot(screen);
  present_frame();
  EXPECT_EQ(snapshot(screen), snapshot(back_buffer));
  EXPECT_EQ(snapshot(screen), first);
  EXPECT_EQ(at(screen, 319, 199), 6);
  EXPECT_EQ(npc_timer, 42);
}

TEST_F(FramesTest, CountOfPresentsNeverGoesNegative) {
  // The count goes from 2147483647 to 0 instead of wrapping to a negative value, while one below
  // the maximum still reaches it. A count that is already negative also becomes 0: -7 does not
  // step to -6.
  npc_timer = std::numeric_limits<int32_t>::max();
  present_frame();
  EXPECT_EQ(npc_timer, 0);
  npc_timer = std::numeric_limits<int32_t>::max() - 1;
  present_frame();
  EXPECT_EQ(npc_timer, std::numeric_limits<int32_t>::max());
  npc_timer = -7;
  present_frame();
  EXPECT_EQ(npc_timer, 0);
}

TEST_F(FramesTest, FillsUseTheLowEightBitsOfTheColour) {
  std::vector<uint8_t> all_255(FRAME_BYTES, 255);
  clear_back_buffer(0x1FF);
  EXPECT_EQ(snapshot(back_buffer), all_255);
  clear_save_buffer(0x1FF);
  EXPECT_EQ(snapshot(save_buffer), all_255);
  clear_screen(0x1FF);
  EXPECT_EQ(snapshot(screen), all_255);
  clear_back_buffer(0x234);
  EXPECT_EQ(at(back_buffer, 100, 100), 0x34);
}

TEST_F(FramesTest, ClearScreenShowsAtOnceAndTheNextPresentOverwritesIt) {
  clear_back_buffer(3);
  // The count is saved because clear_screen writes to the display without counting as a present.
  int32_t presents = npc_timer;
  clear_screen(9);
  EXPECT_EQ(snapshot(screen), std::vector<uint8_t>(FRAME_BYTES, 9));
  EXPECT_EQ(npc_timer, presents);
  EXPECT_EQ(at(back_buffer, 50, 50), 3);
  present_frame();
  EXPECT_EQ(snapshot(screen), std::vector<uint8_t>(FRAME_BYTES, 3));
}

TEST_F(FramesTest, RestoreCopiesTheSnapshotIntoTheBackBuffer) {
  // 7 is odd, so the pattern repeats only after 256 bytes; a copy shifted by one 320-byte row
  // would therefore not match.
  for (int i = 0; i < FRAME_BYTES; ++i) save_buffer[i] = uint8_t(i * 7);
  clear_back_buffer(1);
  restore_back_buffer();
  EXPECT_EQ(snapshot(back_buffer), snapshot(save_buffer));
}
