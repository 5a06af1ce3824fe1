// The picture a game file may put behind the title menu: a PCX drawn through RPG.PAL, its own
// palette unused.
#pragma once

// Reads the game file's title picture, if it names one; false with the load error set when it
// cannot be read. Without one the menu stands on colour 0, as designed.
bool load_title_picture();
// Draws the picture centred on colour 0 into back_buffer; false (nothing drawn) without one.
bool draw_title_picture();
