// The slot picker over the picture: the slots with their scenes, the chosen one's picture, date
// and the game's name; arrows (or the pad's d-pad) move, Enter (A) chooses, Esc (B) leaves without
// a choice.
#pragma once
#include <string>
#include <vector>

#include "host/overlays/overlay.h"
#include "host/storage/save_store.h"

enum class PickerPurpose {
  SAVE,  // into slots 1 to 9: the quick slot is F5's
  LOAD,  // from any slot that holds a save
};

class SlotPicker : public Overlay {
 public:
  SlotPicker(PickerPurpose purpose, std::vector<SlotEntry> slots, std::string game_name);
  bool handle(const OverlayKey& key) override;
  void draw(uint8_t* picture, const uint8_t* dac) const override;
  // The slot chosen, or NO_CHOICE.
  int chosen() const { return chosen_; }

 private:
  bool offered(int slot) const;
  void move(int step);

  PickerPurpose purpose_;
  std::vector<SlotEntry> slots_;
  std::string game_name_;
  int selected_;
  int chosen_ = NO_CHOICE;
};
