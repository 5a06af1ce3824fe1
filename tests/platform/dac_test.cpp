/*
 * Checks the palette registers through their index and data calls, where three transfers make up
 * one entry and reading and writing keep separate positions. The registers are global, so a test
 * sets its index before transferring.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

TEST(Dac, WritesAdvanceEveryThirdTransferAndWrapAfterEntry255) {
  dac_write_index(254);
  // Nine bytes fill three entries: 10 to 12 in 254, 13 to 15 in 255, 16 to 18 in 0.
  for (int i = 0; i < 9; ++i) dac_write_data(uint8_t(10 + i));
  const uint8_t* dac = dac_registers();
  EXPECT_EQ(dac[254 * 3 + 0], 10);
  EXPECT_EQ(dac[254 * 3 + 2], 12);
  EXPECT_EQ(dac[255 * 3 + 0], 13);
  EXPECT_EQ(dac[0], 16);
  EXPECT_EQ(dac[2], 18);
}

TEST(Dac, ReadsHaveTheirOwnIndexAndReturnSixBitValues) {
  dac_write_index(7);
  dac_write_data(0x3F);
  dac_write_data(0xFF);  // only 6 bits reach the register
  dac_read_index(7);
  dac_write_data(0x41);  // the write index goes on independently
  EXPECT_EQ(dac_read_data(), 0x3F);
  EXPECT_EQ(dac_read_data(), 0x3F);
  EXPECT_EQ(dac_read_data(), 0x01);
  dac_write_index(8);
  dac_write_data(5);
  dac_write_data(6);
  dac_write_data(7);
  EXPECT_EQ(dac_read_data(), 5) << "the fourth read is entry 8's red";
  dac_read_index(7);
  EXPECT_EQ(dac_read_data(), 0x3F) << "reads change nothing";
}

}  // namespace
