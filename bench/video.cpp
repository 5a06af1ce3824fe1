// The per-frame video work: presenting, both blits, shading the dialogue panel, and the shade
// table built once at start-up.
#include <benchmark/benchmark.h>

#include "floor.h"
#include "video/blit.h"
#include "video/frames.h"
#include "video/image.h"
#include "video/palette.h"
#include "video/primitives.h"

namespace {

struct Frames {
  Frames() {
    alloc_buffers();
    clear_back_buffer(0);
  }
  ~Frames() { free_buffers(); }
};

Image* make_image(uint16_t width, uint16_t height, int transparent_every) {
  Image* image = alloc_image(width, height);
  uint8_t* pixels = image_pixels(image);
  for (int i = 0; i < width * height; ++i)
    pixels[i] =
        transparent_every && i % transparent_every == 0 ? TRANSPARENT_COLOUR : uint8_t(i % 200);
  return image;
}

void BM_present_frame(benchmark::State& state) {
  Frames frames;
  for (auto _ : state) {
    present_frame();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * FRAME_BYTES);
}
BENCHMARK(BM_present_frame);

// A map tile wholly inside the frame, and one cut by the left edge (x = -5) as when scrolling.
void BM_blit_image_tile(benchmark::State& state) {
  Frames frames;
  Image* tile = make_image(16, 16, 0);
  auto x = int16_t(state.range(0));
  for (auto _ : state) {
    blit_image(x, 32, tile);
    benchmark::ClobberMemory();
  }
  free_image(tile);
}
BENCHMARK(BM_blit_image_tile)->Arg(48)->Arg(-5)->ArgName("x");

// A 16 x 24 character, one pixel in three transparent.
void BM_blit_image_keyed_sprite(benchmark::State& state) {
  Frames frames;
  Image* sprite = make_image(16, 24, 3);
  for (auto _ : state) {
    blit_image_keyed(150, 90, sprite);
    benchmark::ClobberMemory();
  }
  free_image(sprite);
}
BENCHMARK(BM_blit_image_keyed_sprite);

// The dialogue panel's interior, 310 x 55 pixels, through the shade table.
void BM_shade_rect_panel(benchmark::State& state) {
  Frames frames;
  for (int i = 0; i < PALETTE_ENTRIES; ++i) shade_table[i] = uint8_t(i / 2);
  for (auto _ : state) {
    shade_rect(5, 140, 314, 194);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_shade_rect_panel);

// 256 nearest-colour searches over a varied palette, at start-up.
void BM_build_shade_table(benchmark::State& state) {
  for (int i = 0; i < PALETTE_BYTES; ++i) palette[i] = uint8_t((i * 37 + i / 3) % 64);
  for (auto _ : state) {
    build_shade_table(50);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_build_shade_table);

}  // namespace
