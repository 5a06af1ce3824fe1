// The demo's whole headless replay, run by the game's own program: plain, and with each frame
// hash, side by side in one run, so the cost of hashing reads as a ratio on the same machine.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// The playthrough ends with Esc well before this; the limit only guards a broken build.
constexpr const char* PRESENT_LIMIT = "100000";

void BM_headless_replay(benchmark::State& state, const char* hash_option) {
  const std::string command = std::string("'") + RPG_GAME + "' --headless --data '" +
                              RPG_DEMO_DATA + "' --seed 7 --input '" + RPG_PLAYTHROUGH +
                              "' --max-presents " + PRESENT_LIMIT + " " + hash_option +
                              " >/dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError(("the replay failed: " + command).c_str());
      return;
    }
  }
}
BENCHMARK_CAPTURE(BM_headless_replay, plain, "")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_headless_replay, hash_xxh3, "--hash")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_headless_replay, hash_fnv1a, "--hash=fnv1a")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
