/*
 * Writes a small indexed PNG, reads it back and compares size, indices and palette, then aims a
 * write at a device and checks that it fails, names the path and leaves the device there.
 */
#include "files/indexed_png.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_dir.h"

namespace {

IndexedPng small_picture() {
  IndexedPng image;
  image.width = 3;
  image.height = 2;
  image.pixels = {0, 255, 7, 128, 1, 254};
  // Entry i is (i, 0, 255 - i), so 7 is (7, 0, 248): all entries differ, and a shifted palette or
  // swapped channels would show.
  for (int i = 0; i < 256; ++i)
    image.palette_rgb.insert(image.palette_rgb.end(), {uint8_t(i), 0, uint8_t(255 - i)});
  return image;
}

TEST(IndexedPng, IndicesAndColoursComeBackAsWritten) {
  TempDir dir;
  std::string error;
  IndexedPng written = small_picture();
  ASSERT_TRUE(write_indexed_png(dir.file("p.png"), written, Durability::SYNCED, error)) << error;
  IndexedPng read;
  ASSERT_TRUE(read_indexed_png(dir.file("p.png"), read, error)) << error;
  EXPECT_EQ(read.width, 3);
  EXPECT_EQ(read.height, 2);
  EXPECT_EQ(read.pixels, written.pixels);
  EXPECT_EQ(read.palette_rgb, written.palette_rgb);
}

// A device in the target's place is never replaced by a file, even for root.
TEST(IndexedPng, AWriteOverADeviceIsRefusedAndLeavesIt) {
  std::string error;
  EXPECT_FALSE(write_indexed_png("/dev/full", small_picture(), Durability::UNSYNCED, error));
  EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
  struct stat status;
  ASSERT_EQ(::stat("/dev/full", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
}

}  // namespace
