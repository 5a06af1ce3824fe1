/*
 * Checks game_rand against five known values for seed 1, its range over 1000 draws, and that
 * setting the same seed again repeats the sequence.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"

namespace {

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
