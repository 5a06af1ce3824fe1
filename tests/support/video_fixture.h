// Tests that draw get their own pair of frames, cleared to colour 0, released afterwards.
#pragma once
#include <gtest/gtest.h>

#include "video/frames.h"

class FramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(alloc_buffers());
    clear_back_buffer(0);
  }
  void TearDown() override { free_buffers(); }

  static uint8_t& at(uint8_t* frame, int x, int y) { return frame[y * FRAME_WIDTH + x]; }
};
