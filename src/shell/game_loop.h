// The game after start-up: the title menu, the first scene and the frame loop.
#pragma once

extern double frames_drawn;

// The title menu, the first scene and the frame loop until Esc. False with the load error set
// when the first scene cannot be loaded.
bool run_game();
// One frame of that loop: the scene, the player's step, the wanderers, a talk with a touched
// character, the speed toggle and the present. The frame benchmark runs it too.
void play_frame();
