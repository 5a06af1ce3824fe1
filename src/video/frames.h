// Display mode, the two off-screen frames and their presentation, and the count of presents.
#pragma once
#include <cstdint>

constexpr int FRAME_WIDTH = 320;
constexpr int FRAME_HEIGHT = 200;
constexpr int FRAME_BYTES = FRAME_WIDTH * FRAME_HEIGHT;

// Pixel (x, y) of every frame is byte y * 320 + x. back_buffer and save_buffer designate the
// display memory before alloc_buffers and after free_buffers, never released memory.
extern uint8_t* const screen;
extern uint8_t* back_buffer;
extern uint8_t* save_buffer;
// Presents since the wandering characters last moved; never negative.
extern int32_t npc_timer;

void set_video_mode(int mode);
// False when memory for the frames cannot be had (the load error says so).
bool alloc_buffers();
void free_buffers();
void present_frame();
void clear_screen(int colour);
void clear_back_buffer(int colour);
void clear_save_buffer(int colour);
void restore_back_buffer();
