// The maker's view of a live game, drawn over the presented copy and never into the game's
// frames: the scene, the player's cell, the number of the character last touched, the flags
// that are set, the talk's section and line; the last build's error; and on demand the
// attribute code of every cell over the map. Only live play turns it on.
#pragma once
#include <cstdint>
#include <string>

void set_maker_view(bool shown);
bool maker_view_shown();
void set_attribute_codes_shown(bool shown);
// A build's error, "" when the last build was good.
void set_build_error(const std::string& text);
// Counts the changes of the view made from outside the game (an error, the codes): a device
// that sees it move draws the picture again, even while the game waits for a key.
unsigned maker_view_revision();
// The lines of the state part, as drawn (for the tests and the console).
std::string maker_view_text();
// Over picture (64000 display bytes), in colours of the 768 6-bit dac values.
void draw_maker_view(uint8_t* picture, const uint8_t* dac);
