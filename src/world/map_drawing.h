// Drawing the map's visible cells into back_buffer, and the drawn map kept between frames.
#pragma once
#include <cstdint>

// The cells under the camera. The picture drawn last is kept: while the camera, the visible
// cells and the tile bank stay as they were, a frame starts from one copy of it, and a camera
// moved by up to a cell draws only the strips it uncovers. Every pixel is the one a fresh
// drawing gives.
void draw_map();
// How draw_map gives this frame's map: the kept picture as it is, the kept picture moved, or
// every cell afresh. Asked once by a caller that needs to know before the map is drawn.
enum class MapPlan { KEPT_AS_IS, KEPT_MOVED, AFRESH };
MapPlan plan_map();
// draw_map as plan_map planned it, with nothing drawn or changed in between.
void draw_map(MapPlan plan);
// Every visible cell drawn afresh, the kept picture neither used nor changed.
void draw_whole_map();
// The cells a frame shows that lie on the map: columns [col0, col1), rows [row0, row1).
struct VisibleCells {
  int col0, col1, row0, row1;
};
VisibleCells visible_cells();
// Changes whenever draw_map gives a picture other than the one before.
uint32_t map_picture_version();
