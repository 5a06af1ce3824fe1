// The game after start-up: the title menu, the first scene and the frame loop.
#pragma once

extern double frames_drawn;

// The scene a new game starts in; a game's data folder must hold its .MAP, .DAT and .TLK.
constexpr const char* FIRST_SCENE = "BLANK";

// The title menu, the first scene (or a save, when the load item or the host asks for one) and
// the frame loop until Esc, saving between frames when the host asks. False with the load error
// set when the first scene cannot be loaded or a save the host started from is refused.
bool run_game();
// One frame of that loop: the scene, the player's step, the wanderers, a talk with a touched
// character, the speed toggle and the present. The frame benchmark runs it too.
void play_frame();
