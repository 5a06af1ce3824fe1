// The display mode, the off-screen frames and their presentation.
#include "video/frames.h"

#include <cstring>
#include <limits>
#include <new>

#include "platform/data_files.h"
#include "platform/platform.h"

static_assert(FRAME_BYTES == DISPLAY_BYTES, "frames and the display share one layout");

uint8_t* const screen = display_memory();
// Until the frames exist, drawing goes straight to the display.
uint8_t* back_buffer = display_memory();
uint8_t* save_buffer = display_memory();
int32_t npc_timer = 0;

namespace {

uint8_t* new_frame() { return new (std::nothrow) uint8_t[FRAME_BYTES]; }

void release_frame(uint8_t*& frame) {
  if (frame != screen) delete[] frame;
  frame = screen;
}

void fill_frame(uint8_t* frame, int colour) { std::memset(frame, uint8_t(colour), FRAME_BYTES); }

}  // namespace

void set_video_mode(int mode) { platform_set_mode(mode); }

bool alloc_buffers() {
  // A second call replaces the frames rather than leaking the first pair.
  free_buffers();
  uint8_t* back = new_frame();
  uint8_t* save = new_frame();
  if (!back || !save) {
    delete[] back;
    delete[] save;
    set_load_error("frames: cannot allocate two blocks of %d bytes", FRAME_BYTES);
    return false;
  }
  back_buffer = back;
  save_buffer = save;
  return true;
}

void free_buffers() {
  release_frame(back_buffer);
  release_frame(save_buffer);
}

void present_frame() {
  if (back_buffer != screen) std::memcpy(screen, back_buffer, FRAME_BYTES);
  platform_present();
  // Adding one to the largest count would turn it negative; the count restarts at 0 instead.
  bool would_be_negative = npc_timer < 0 || npc_timer == std::numeric_limits<int32_t>::max();
  npc_timer = would_be_negative ? 0 : npc_timer + 1;
}

void clear_screen(int colour) {
  fill_frame(screen, colour);
  platform_refresh();
}

void clear_back_buffer(int colour) { fill_frame(back_buffer, colour); }

void clear_save_buffer(int colour) { fill_frame(save_buffer, colour); }

void restore_back_buffer() {
  if (back_buffer != save_buffer) std::memcpy(back_buffer, save_buffer, FRAME_BYTES);
}
