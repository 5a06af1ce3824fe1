// What the slot picker shows of a save, kept in a file of its own beside the save (save-3.about
// beside save-3.sav), so the save's format stays as it is: the scene, when it was made, and a
// small picture of the moment. A text file of "name = value" lines:
//
//   # rpg save slot
//   scene = VILLAGE
//   date = 2027-01-01 14:05
//   picture = 80 50 HEX...       (80 x 50 palette indices, a row after another)
//   palette = HEX...             (256 x red, green, blue, 6-bit)
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int SLOT_PICTURE_WIDTH = 80;
constexpr int SLOT_PICTURE_HEIGHT = 50;
constexpr int SLOT_PICTURE_BYTES = SLOT_PICTURE_WIDTH * SLOT_PICTURE_HEIGHT;

struct SlotAbout {
  std::string scene;
  std::string date;              // local time, "YYYY-MM-DD HH:MM"
  std::vector<uint8_t> picture;  // SLOT_PICTURE_BYTES, or empty when the file had none
  std::vector<uint8_t> palette;  // 768 6-bit values with the picture
};

// The about of a save made now: its scene from the save's bytes, the date of the local clock,
// the picture from the shown frame (64000 bytes) and its 768 colour register values.
SlotAbout about_save_made_now(const std::string& save_bytes, const uint8_t* frame,
                              const uint8_t* dac);
std::string slot_about_text(const SlotAbout& about);
// False with why set for a file that is not one; lines it does not know are passed over.
bool parse_slot_about(const std::string& text, SlotAbout& about, std::string& why);
