// The cost of showing a frame in the window: with SDL_VIDEODRIVER=dummy, or on an X
// server (DISPLAY=:99 with Xvfb) to include the trip to the server.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "floor.h"
#include "host/adapter.h"
#include "host/picture/window_layout.h"
#include "host/sdl/sdl_device.h"
#include "platform/platform.h"

namespace {

struct Picture {
  Picture() : frame(DISPLAY_BYTES), dac(DAC_BYTES) {
    for (int i = 0; i < DISPLAY_BYTES; ++i) frame[i] = uint8_t(i * 13 + i / DISPLAY_WIDTH);
    for (int i = 0; i < DAC_BYTES; ++i) dac[i] = uint8_t(i % 64);
  }
  // A new picture every time, as in the game's animations: one pixel in each of rows rows in
  // the middle (while walking a median of 17 rows change).
  void change(int rows) {
    for (int y = (DISPLAY_HEIGHT - rows) / 2; y < (DISPLAY_HEIGHT + rows) / 2; ++y) {
      frame[size_t(y) * DISPLAY_WIDTH] = uint8_t(frame[size_t(y) * DISPLAY_WIDTH] + 1);
    }
  }
  std::vector<uint8_t> frame;
  std::vector<uint8_t> dac;
};

std::unique_ptr<Device> open_window(benchmark::State& state, bool aspect, int scale = 3) {
  WindowOptions options;
  options.scale = scale;
  options.aspect = aspect;
  // Without an X server the window is measured off screen, with SDL's dummy driver.
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  std::string error;
  std::unique_ptr<Device> window(create_sdl_device(options, error));
  if (!window) {
    state.SkipWithError(("cannot open a window: " + error).c_str());
    return nullptr;
  }
  window->set_mode(VIDEO_MODE_13H);
  state.SetLabel(SDL_GetCurrentVideoDriver());
  return window;
}

// One changed picture shown (unpaced): conversion, scaling and sending to the display of the
// changed rows, at 3x (4:3 or not) and 6x.
void BM_WindowShowChangedPicture(benchmark::State& state) {
  std::unique_ptr<Device> window = open_window(state, state.range(0) != 0, int(state.range(1)));
  if (!window) return;
  Picture picture;
  for (auto _ : state) {
    picture.change(int(state.range(2)));
    window->refresh(picture.frame.data(), picture.dac.data());
    window->poll();
  }
}
BENCHMARK(BM_WindowShowChangedPicture)
    ->ArgNames({"aspect", "scale", "rows"})
    ->Args({0, 3, 200})
    ->Args({0, 3, 17})
    ->Args({1, 3, 200})
    ->Args({1, 3, 17})
    ->Args({0, 6, 200})
    ->Args({0, 6, 17});

// The same picture again: compared and skipped.
void BM_WindowShowSamePicture(benchmark::State& state) {
  std::unique_ptr<Device> window = open_window(state, false);
  if (!window) return;
  Picture picture;
  for (auto _ : state) window->refresh(picture.frame.data(), picture.dac.data());
}
BENCHMARK(BM_WindowShowSamePicture);

// Paced presents: wall time per present should be 1/70 s, with little CPU spent waiting.
void BM_WindowPacedPresent(benchmark::State& state) {
  std::unique_ptr<Device> window = open_window(state, false);
  if (!window) return;
  Picture picture;
  for (auto _ : state) {
    picture.change(DISPLAY_HEIGHT);
    window->present(picture.frame.data(), picture.dac.data());
    window->poll();
  }
}
BENCHMARK(BM_WindowPacedPresent)->Iterations(300)->UseRealTime()->Unit(benchmark::kMillisecond);

// The software path's conversion and scaling alone of a whole picture, into memory: whole
// factors 2 to 6, and 3x stretched to 4:3.
void BM_PictureScaler(benchmark::State& state) {
  int factor = int(state.range(0));
  bool aspect = state.range(1) != 0;
  int height = (aspect ? 240 : DISPLAY_HEIGHT) * factor;
  PictureRect rect = picture_rect_for(DISPLAY_WIDTH * factor, height, aspect, Scaling::SHARP);
  PictureScaler scaler;
  scaler.set_size(rect.width, rect.height, Scaling::SHARP);
  std::vector<uint32_t> colours(256, 0x00406080), out(size_t(rect.width) * rect.height);
  Picture picture;
  for (auto _ : state) {
    scaler.scale(picture.frame.data(), colours.data(), out.data(), rect.width);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PictureScaler)
    ->ArgNames({"factor", "aspect"})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({4, 0})
    ->Args({5, 0})
    ->Args({6, 0})
    ->Args({3, 1});

}  // namespace
