// The cost of showing a frame in the window at 3x: with SDL_VIDEODRIVER=dummy, or on an X
// server (DISPLAY=:99 with Xvfb) to include the trip to the server.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "floor.h"
#include "host/backend.h"
#include "platform/platform.h"
#include "host/sdl/sdl_backend.h"
#include "host/window_layout.h"

namespace {


struct Picture {
  Picture() : frame(DISPLAY_BYTES), dac(DAC_BYTES) {
    for (int i = 0; i < DISPLAY_BYTES; ++i) frame[i] = uint8_t(i * 13 + i / DISPLAY_WIDTH);
    for (int i = 0; i < DAC_BYTES; ++i) dac[i] = uint8_t(i % 64);
  }
  // A new picture every time, as in the game's animations.
  void change() { frame[0] = uint8_t(frame[0] + 1); }
  std::vector<uint8_t> frame;
  std::vector<uint8_t> dac;
};

std::unique_ptr<Backend> open_window(benchmark::State& state, bool aspect) {
  WindowOptions options;
  options.scale = 3;
  options.aspect = aspect;
  // Without an X server the window is measured off screen, with SDL's dummy driver.
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  std::string error;
  std::unique_ptr<Backend> window(create_sdl_backend(options, error));
  if (!window) {
    state.SkipWithError(("cannot open a window: " + error).c_str());
    return nullptr;
  }
  window->set_mode(VIDEO_MODE_13H);
  state.SetLabel(SDL_GetCurrentVideoDriver());
  return window;
}

// One changed picture shown at 3x (unpaced): conversion, scaling and sending to the display.
void BM_WindowShowChangedPicture(benchmark::State& state) {
  std::unique_ptr<Backend> window = open_window(state, state.range(0) != 0);
  if (!window) return;
  Picture picture;
  for (auto _ : state) {
    picture.change();
    window->refresh(picture.frame.data(), picture.dac.data());
    window->poll();
  }
}
BENCHMARK(BM_WindowShowChangedPicture)->Arg(0)->Arg(1)->ArgName("aspect");

// The same picture again: compared and skipped.
void BM_WindowShowSamePicture(benchmark::State& state) {
  std::unique_ptr<Backend> window = open_window(state, false);
  if (!window) return;
  Picture picture;
  for (auto _ : state) window->refresh(picture.frame.data(), picture.dac.data());
}
BENCHMARK(BM_WindowShowSamePicture);

// Paced presents: wall time per present should be 1/70 s, with little CPU spent waiting.
void BM_WindowPacedPresent(benchmark::State& state) {
  std::unique_ptr<Backend> window = open_window(state, false);
  if (!window) return;
  Picture picture;
  for (auto _ : state) {
    picture.change();
    window->present(picture.frame.data(), picture.dac.data());
    window->poll();
  }
}
BENCHMARK(BM_WindowPacedPresent)->Iterations(300)->UseRealTime()->Unit(benchmark::kMillisecond);

// The software path's conversion and scaling alone, into memory.
void BM_PictureScaler(benchmark::State& state) {
  PictureRect rect =
      picture_rect_for(960, state.range(0) ? 720 : 600, state.range(0) != 0, Scaling::SHARP);
  PictureScaler scaler;
  scaler.set_size(rect.width, rect.height, Scaling::SHARP);
  std::vector<uint32_t> colours(256, 0x00406080), out(size_t(rect.width) * rect.height);
  Picture picture;
  for (auto _ : state) {
    scaler.scale(picture.frame.data(), colours.data(), out.data(), rect.width);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PictureScaler)->Arg(0)->Arg(1)->ArgName("aspect");

}  // namespace
