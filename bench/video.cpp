// The per-frame video work beside a plain 64000-byte memcpy measured in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "video/blit.h"
#include "video/frames.h"
#include "video/image.h"
#include "video/palette.h"
#include "video/primitives.h"

namespace {

constexpr int TILE = 16;
constexpr int GRID_COLUMNS = 21;
constexpr int GRID_ROWS = 14;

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
    pixels[i] = transparent_every && i % transparent_every == 0 ? TRANSPARENT_COLOUR : uint8_t(i % 200);
  return image;
}

void BM_Memcpy64000(benchmark::State& state) {
  std::vector<uint8_t> from(FRAME_BYTES, 1), to(FRAME_BYTES);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), FRAME_BYTES);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * FRAME_BYTES);
}

void BM_PresentFrame(benchmark::State& state) {
  Frames frames;
  for (auto _ : state) {
    present_frame();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * FRAME_BYTES);
}

void BM_BlitTile(benchmark::State& state) {
  Frames frames;
  Image* tile = make_image(TILE, TILE, 0);
  for (auto _ : state) {
    blit_image(48, 32, tile);
    benchmark::ClobberMemory();
  }
  free_image(tile);
}

// A scrolled map: 21 x 14 tiles half a tile off the top-left, clipped on all four sides.
void BM_BlitTileGrid(benchmark::State& state) {
  Frames frames;
  Image* tile = make_image(TILE, TILE, 0);
  for (auto _ : state) {
    for (int row = 0; row < GRID_ROWS; ++row)
      for (int column = 0; column < GRID_COLUMNS; ++column)
        blit_image(int16_t(column * TILE - 8), int16_t(row * TILE - 8), tile);
    benchmark::ClobberMemory();
  }
  free_image(tile);
}

void BM_BlitSpriteKeyed(benchmark::State& state) {
  Frames frames;
  Image* sprite = make_image(16, 24, 3);
  for (auto _ : state) {
    blit_image_keyed(150, 90, sprite);
    benchmark::ClobberMemory();
  }
  free_image(sprite);
}

void BM_ShadeDialoguePanel(benchmark::State& state) {
  Frames frames;
  for (int i = 0; i < PALETTE_ENTRIES; ++i) shade_table[i] = uint8_t(i / 2);
  for (auto _ : state) {
    shade_rect(5, 140, 314, 194);
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_Memcpy64000);
BENCHMARK(BM_PresentFrame);
BENCHMARK(BM_BlitTile);
BENCHMARK(BM_BlitTileGrid);
BENCHMARK(BM_BlitSpriteKeyed);
BENCHMARK(BM_ShadeDialoguePanel);
