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

inline void copy_frames(benchmark::State& state, int copies) {
  std::vector<uint8_t> from(FRAME_BYTES, 1), middle(FRAME_BYTES), to(FRAME_BYTES);
  for (auto _ : state) {
    std::memcpy(middle.data(), from.data(), FRAME_BYTES);
    if (copies == 2) std::memcpy(to.data(), middle.data(), FRAME_BYTES);
    benchmark::DoNotOptimize(to.data());
    benchmark::DoNotOptimize(middle.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * copies * FRAME_BYTES);
}

inline void BM_floor_memcpy_64000(benchmark::State& state) { copy_frames(state, 1); }
inline void BM_floor_two_memcpy_64000(benchmark::State& state) { copy_frames(state, 2); }

BENCHMARK(BM_floor_memcpy_64000);
BENCHMARK(BM_floor_two_memcpy_64000);

}  // namespace floor_bench
