#pragma once

extern double frames_drawn;

// The title menu, the first scene and the frame loop until Esc. False with the load error set
// when the first scene cannot be loaded.
bool run_game();
