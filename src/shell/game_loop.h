#pragma once

extern double frames_drawn;

void run_game();
