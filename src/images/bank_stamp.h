// What an image bank held when it was last looked at, to tell whether it has changed since.
#pragma once
#include <cstdint>

#include "images/sprite_bank.h"

class BankStamp {
 public:
  // True when the bank holds what was stamped: the same count, the same entries, and no image
  // made or freed since. Otherwise false, with the stamp taken afresh.
  bool still_holds(Image* const* bank, int16_t count);

 private:
  bool made_ = false;
  uint32_t generation_ = 0;
  int16_t count_ = 0;
  Image* held_[BANK_CAPACITY];
};
