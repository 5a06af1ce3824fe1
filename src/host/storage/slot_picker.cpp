/*
 * Lets the player pick a save slot from a list drawn over the darkened picture, with details of
 * the selected slot beside it. The purpose, saving or loading, decides which slots are offered,
 * and that one rule governs the starting selection, the movement, the choice and the colours. Slot
 * numbers double as indexes into the list, so the entries must come in slot order from 0, without
 * gaps.
 */
#include "host/storage/slot_picker.h"

#include "host/overlays/overlay_drawing.h"

namespace {

constexpr int MARGIN = 8;
constexpr int LIST_TOP = 24;
// Ten rows end at 24 + 10 * 17 = 194, within the 200 rows of the picture.
constexpr int ROW_HEIGHT = 17;
// At 8 pixels a character the list ends at 8 + 19 * 8 = 160, left of the details at 176.
constexpr int LIST_BYTES = 19;  // "Q " and a scene name of up to 17 bytes
constexpr int DETAIL_X = 176;
constexpr int PICTURE_Y = 28;

std::string slot_label(int slot) { return slot == QUICK_SLOT ? "Q" : std::to_string(slot); }

}  // namespace

SlotPicker::SlotPicker(PickerPurpose purpose, std::vector<SlotEntry> slots, std::string game_name)
    : purpose_(purpose), slots_(std::move(slots)), game_name_(std::move(game_name)), selected_(0) {
  // The first slot offered: for a save the first empty one, else the first that can be chosen.
  int first = -1;
  for (const SlotEntry& entry : slots_) {
    if (!offered(entry.slot)) continue;
    if (first < 0) first = entry.slot;
    if (purpose_ == PickerPurpose::SAVE && !entry.used) {
      first = entry.slot;
      break;
    }
  }
  // With nothing to offer the selection rests on slot 0, which the choose key then refuses.
  selected_ = first < 0 ? 0 : first;
}

// The quick slot is never offered for a save, though used slots are and can be overwritten; a load
// needs a slot that holds a save.
bool SlotPicker::offered(int slot) const {
  if (slot < 0 || slot >= int(slots_.size())) return false;
  return purpose_ == PickerPurpose::SAVE ? slot != QUICK_SLOT : slots_[size_t(slot)].used;
}

// Passes over slots that are not offered and does not wrap: when loading with 3 and 4 empty, down
// from 2 lands on 5. With none further on, the selection stays. A step of 0 on a slot not offered
// would loop forever.
void SlotPicker::move(int step) {
  for (int slot = selected_ + step; slot >= 0 && slot < int(slots_.size()); slot += step) {
    if (offered(slot)) {
      selected_ = slot;
      return;
    }
  }
}

// Returns false once the picker is done, by a choice or by going back; going back leaves chosen_
// as it was.
bool SlotPicker::handle(const OverlayKey& key) {
  switch (key.input) {
    case OverlayInput::UP: move(-1); return true;
    case OverlayInput::DOWN: move(1); return true;
    case OverlayInput::CHOOSE:
      if (!offered(selected_)) return true;
      chosen_ = selected_;
      return false;
    case OverlayInput::BACK: return false;
    default: return true;
  }
}

void SlotPicker::draw(uint8_t* picture, const uint8_t* dac) const {
  OverlayColours colours = overlay_colours(dac);
  darken_picture(picture, colours);
  draw_text(picture, MARGIN, 4,
            purpose_ == PickerPurpose::SAVE ? "Save into which slot?" : "Load which save?",
            colours.bright, colours.dark);
  for (const SlotEntry& entry : slots_) {
    int y = LIST_TOP + ROW_HEIGHT * entry.slot;
    bool selected = entry.slot == selected_;
    if (selected)
      fill_box(picture, MARGIN - 2, y - 1, LIST_BYTES * 8 + 4, ROW_HEIGHT, colours.middle);
    // "-" marks an empty slot, "?" a save whose scene is not known, as when its about file is
    // missing.
    std::string scene = !entry.used ? "-" : entry.about.scene.empty() ? "?" : entry.about.scene;
    uint8_t colour = offered(entry.slot) ? colours.bright : colours.middle;
    if (selected) colour = colours.bright;
    draw_text(picture, MARGIN, y, slot_label(entry.slot) + " " + scene, colour, colours.dark,
              LIST_BYTES);
  }
  // An empty list still has selection 0, so the index is checked before use.
  const SlotEntry* shown = selected_ < int(slots_.size()) ? &slots_[size_t(selected_)] : nullptr;
  if (!shown || !shown->used) {
    draw_text(picture, DETAIL_X, PICTURE_Y, "(empty)", colours.bright, colours.dark, 17);
    return;
  }
  draw_small_picture(picture, DETAIL_X + 32, PICTURE_Y, SLOT_PICTURE_WIDTH, SLOT_PICTURE_HEIGHT,
                     shown->about.picture, shown->about.palette, dac);
  // "YYYY-MM-DD HH:MM" on two rows, under the picture.
  const std::string& date = shown->about.date;
  draw_text(picture, DETAIL_X, PICTURE_Y + 56, date.substr(0, 10), colours.bright, colours.dark,
            17);
  // Characters 0 to 9 are the day and 10 is the space, so the time starts at 11; a shorter date
  // gets no second row.
  if (date.size() > 11) {
    draw_text(picture, DETAIL_X, PICTURE_Y + 74, date.substr(11), colours.bright, colours.dark, 17);
  }
  draw_text(picture, DETAIL_X, PICTURE_Y + 92, shown->about.scene, colours.bright, colours.dark,
            17);
  draw_text(picture, DETAIL_X, PICTURE_Y + 110, game_name_, colours.middle, colours.dark, 17);
}
