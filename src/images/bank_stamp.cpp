/*
 * Compares the bank's pointers with a saved copy; the generation also catches an image freed and
 * another made at the same address.
 */
#include "images/bank_stamp.h"

#include <algorithm>
#include <cstring>

bool BankStamp::still_holds(Image* const* bank, int16_t count) {
  int images = std::clamp<int>(count, 0, BANK_CAPACITY);
  size_t bytes = size_t(images) * sizeof bank[0];
  if (made_ && generation_ == image_generation() && count_ == count &&
      std::memcmp(held_, bank, bytes) == 0)
    return true;
  made_ = true;
  generation_ = image_generation();
  count_ = count;
  std::memcpy(held_, bank, bytes);
  return false;
}
