#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

TEST(Dac, WritesAdvanceEveryThirdTransferAndWrapAfterEntry255) {
  dac_write_index(254);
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

TEST(GameRandom, FollowsThePortableGeneratorFromItsSeed) {
  game_srand(1);
  const int expected[] = {16838, 5758, 10113, 17515, 31051};
  for (int value : expected) EXPECT_EQ(game_rand(), value);
  game_srand(12345);
  std::vector<int> first;
  for (int i = 0; i < 1000; ++i) {
    first.push_back(game_rand());
    EXPECT_GE(first.back(), 0);
    EXPECT_LE(first.back(), GAME_RAND_MAX);
  }
  game_srand(12345);
  for (int value : first) ASSERT_EQ(game_rand(), value);
}

}  // namespace
