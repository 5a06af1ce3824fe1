/*
 * Keeps one decoded PCX in memory and copies it row by row into the back buffer. The loaded flag
 * joins the two steps: it is set only after a named picture has been read, so drawing after a
 * failed load touches nothing.
 */
#include "shell/title_picture.h"

#include <cstring>

#include "images/pcx.h"
#include "story/game_file.h"
#include "video/frames.h"

namespace {

PcxPicture picture;
bool loaded = false;

}  // namespace

bool load_title_picture() {
  loaded = false;
  if (game_file.title_picture.empty()) return true;
  if (!load_pcx_picture(game_file.title_picture.c_str(), picture)) return false;
  loaded = true;
  return true;
}

bool draw_title_picture() {
  if (!loaded) return false;
  clear_back_buffer(0);
  const int left = (FRAME_WIDTH - picture.width) / 2;
  const int top = (FRAME_HEIGHT - picture.height) / 2;
  for (int row = 0; row < picture.height; ++row) {
    std::memcpy(back_buffer + (top + row) * FRAME_WIDTH + left,
                picture.pixels.data() + size_t(row) * size_t(picture.width), size_t(picture.width));
  }
  return true;
}
