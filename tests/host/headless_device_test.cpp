/*
 * Drives the headless device through the platform calls a game makes and checks what comes out:
 * frame hashes on standard output, indexed PNG files, the virtual clock, and the exit status when
 * an output fails. Each test restarts the global key feed with an empty script, builds a device on
 * the stack and installs it before the first present.
 */
#include "host/headless/headless_device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "files/indexed_png.h"
#include "host/adapter.h"
#include "host/keys/key_feed.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

namespace {

// Gives every pixel and colour component a predictable value. Pixels wrap at 256, and i % 64 keeps
// the components within the 6 bits a DAC holds. The index is set once, and the 768 writes then run
// through 256 colours of three components.
void fill_pattern() {
  uint8_t* frame = display_memory();
  for (int i = 0; i < DISPLAY_BYTES; ++i) frame[i] = uint8_t(i * 7);
  dac_write_index(0);
  for (int i = 0; i < 768; ++i) dac_write_data(uint8_t(i % 64));
}

class HeadlessTest : public ::testing::Test {
 protected:
  // The installed device was a local of the test body, so the global pointer to it must not reach
  // the next test.
  void TearDown() override {
    install_device(nullptr);
    key_feed().start_script({});
  }
};

// The FNV-1a values are those earlier versions printed, which people may have stored.
TEST_F(HeadlessTest, HashesEveryPresentAsFrameThenColours) {
  const struct {
    FrameHash hash;
    const char* expected;
  } cases[] = {
      {FrameHash::XXH3, "frame 1 bd33fee1137e7855\nframe 2 a1196802dbc55bb0\n"},
      {FrameHash::FNV1A, "frame 1 98cde53605b96725\nframe 2 1e6ab77b02d87e25\n"},
  };
  for (const auto& c : cases) {
    key_feed().start_script({});
    HeadlessDevice headless(virtual_clock_ms, "", {}, c.hash);
    install_device(&headless);
    // Starts each case from a black frame and palette, since the case before left its pattern in
    // both.
    std::memset(display_memory(), 0, DISPLAY_BYTES);
    dac_write_index(0);
    for (int i = 0; i < 768; ++i) dac_write_data(0);
    testing::internal::CaptureStdout();
    platform_present();
    platform_refresh();  // not counted, not hashed
    fill_pattern();
    platform_present();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected);
  }
}

TEST_F(HeadlessTest, WritesTheChosenPresentsAsIndexedPngsWithTheCurrentColours) {
  TempDir dir;
  key_feed().start_script({});
  HeadlessDevice headless(virtual_clock_ms, dir.path(), {2, 4});
  install_device(&headless);
  fill_pattern();
  // The picture stays the same over all four presents, so frame 4 can be compared with display
  // memory afterwards.
  for (int i = 0; i < 4; ++i) platform_present();
  EXPECT_FALSE(std::filesystem::exists(dir.file("frame-000001.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("frame-000003.png")));
  IndexedPng image;
  std::string error;
  ASSERT_TRUE(read_indexed_png(dir.file("frame-000004.png"), image, error)) << error;
  ASSERT_TRUE(std::filesystem::exists(dir.file("frame-000002.png")));
  EXPECT_EQ(image.width, DISPLAY_WIDTH);
  EXPECT_EQ(image.height, DISPLAY_HEIGHT);
  ASSERT_EQ(image.pixels.size(), size_t(DISPLAY_BYTES));
  EXPECT_EQ(0, std::memcmp(image.pixels.data(), display_memory(), DISPLAY_BYTES));
  ASSERT_EQ(image.palette_rgb.size(), 768u);
  // 6-bit components spread over 8 bits: 0 -> 0, 1 -> 4, 32 -> 130, 63 -> 255.
  EXPECT_EQ(image.palette_rgb[0], 0);
  EXPECT_EQ(image.palette_rgb[1], 4);
  // fill_pattern wrote i % 64, so entry 32 holds component 32, which becomes 32 * 4 + 32 / 16 =
  // 130.
  EXPECT_EQ(image.palette_rgb[32], 130);
  EXPECT_EQ(image.palette_rgb[63], 255);
}

TEST_F(HeadlessTest, TheClockIsTheFeedsVirtualClock) {
  key_feed().start_script({});
  HeadlessDevice headless(virtual_clock_ms);
  install_device(&headless);
  for (int i = 0; i < 7; ++i) platform_present();
  delay_ms(250);
  // Seven presents of 1/70 s make 100 ms, and the delay adds 250.
  EXPECT_EQ(device().now_ms(), 350);
}

}  // namespace

namespace {

// An output the run was asked for and could not write is a failure, never a success.
TEST_F(HeadlessTest, OutputsThatCannotBeWrittenEndTheRunWithStatus1) {
  key_feed().start_script({});
  // No list of presents is given, so the first one is already due to be written.
  HeadlessDevice headless(virtual_clock_ms, "/dev/null");  // not a folder, even for root
  install_device(&headless);
  testing::internal::CaptureStderr();
  platform_present();
  std::string message = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(quit_requested());
  EXPECT_EQ(platform_exit_status(), 1);
  EXPECT_NE(message.find("/dev/null/frame-000001.png"), std::string::npos) << message;

  // A recording that cannot take its first lines says why before the run starts.
  key_feed().start_script({});
  std::string error;
  // On Linux /dev/full can be opened but refuses every write, so this tests the failure of the
  // writing and not of the opening.
  EXPECT_FALSE(key_feed().recording().start("/dev/full", 1, "", error));
  EXPECT_EQ(error, "/dev/full: cannot be written (No space left on device)");
}

}  // namespace
