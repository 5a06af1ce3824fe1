// The floors every benchmark program prints beside its own figures, measured in the same run:
// one plain 64000-byte memcpy (what presenting a frame must cost at least), and two of them
// (a whole game-loop frame writes the picture once and copies it once).
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "video/frames.h"

namespace floor_bench {

// A picture copied into a second frame, and on into a third for the two-copy floor.
class FloorFrames {
 public:
  void copy(int copies) {
    std::memcpy(middle_.data(), from_.data(), FRAME_BYTES);
    if (copies == 2) std::memcpy(to_.data(), middle_.data(), FRAME_BYTES);
    benchmark::DoNotOptimize(to_.data());
    benchmark::DoNotOptimize(middle_.data());
    benchmark::ClobberMemory();
  }

 private:
  std::vector<uint8_t> from_ = std::vector<uint8_t>(FRAME_BYTES, 1);
  std::vector<uint8_t> middle_ = std::vector<uint8_t>(FRAME_BYTES);
  std::vector<uint8_t> to_ = std::vector<uint8_t>(FRAME_BYTES);
};

inline void copy_frames(benchmark::State& state, int copies) {
  FloorFrames frames;
  for (auto _ : state) frames.copy(copies);
  state.SetBytesProcessed(int64_t(state.iterations()) * copies * FRAME_BYTES);
}

inline void BM_floor_memcpy_64000(benchmark::State& state) { copy_frames(state, 1); }
inline void BM_floor_two_memcpy_64000(benchmark::State& state) { copy_frames(state, 2); }

BENCHMARK(BM_floor_memcpy_64000);
BENCHMARK(BM_floor_two_memcpy_64000);

}  // namespace floor_bench
