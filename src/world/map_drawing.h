// Drawing the map's visible cells into back_buffer, and the drawn map kept between frames.
#pragma once

// The cells under the camera. The picture drawn last is kept: while the camera, the visible
// cells and the tile bank stay as they were, a frame starts from one copy of it, and a camera
// moved by up to a cell draws only the strips it uncovers. Every pixel is the one a fresh
// drawing gives.
void draw_map();
// Every visible cell drawn afresh, the kept picture neither used nor changed.
void draw_whole_map();
