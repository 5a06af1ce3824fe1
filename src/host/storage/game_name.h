// The name a game's file (GAME.TXT) gives it, for the window's title, the slot picker and the
// save messages.
#pragma once
#include <string>

// Read from the data folder, which must be set; "" when the game has no file, no name in it,
// or a file the game will refuse at start-up (which says why).
std::string declared_game_name();
// The declared name, else the data folder's own name, as a player knows the game; "rpg" when
// neither says anything.
std::string game_name();
