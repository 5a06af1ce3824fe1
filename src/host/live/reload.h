// A reload put in place, at the top of a game-loop frame, where no talk runs: each kind of
// file as the game would read it at that moment.
//   .TLK, .FCE          nothing more: the game reads them at every talk
//   the scene's .MAP    read again
//   the scene's .DAT    characters 1 and up from the file; the player and the camera kept,
//                       clamped into the map; section 0 is not run
//   RPG.PAL (and its shade table), TILE.SPR, SPRITE.SPR, ENGLISH.FNT, HANGUL.FNT  read again
// Flags, the scene, the walking speed, the wandering timer and the random state are kept.
#pragma once
#include <string>
#include <vector>

#include "host/keys/key_script.h"

// Holds the files (data_set.h) and reads again what the game has already read of them; says
// on stderr what was read again, and what failed to be (the game keeps the old then).
void put_data_in_place(const std::vector<DataFile>& files);
