// One dialogue-length line of mixed Latin and Johab text, beside copying a whole frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "text/fonts.h"
#include "text/text.h"
#include "video/frames.h"

namespace {

// 7 Latin bytes, 10 Johab syllables, 10 Latin bytes.
const char line[] =
    "Hello, \xD0\x65\x88\x61\xB7\x81\x8D\xB9\xD0\x65\x88\x61\xB7\x81\x8D\xB9\xD0\x65\x88\x61"
    " world!!..";
static_assert(sizeof line - 1 == 37, "the line is 37 bytes");

// Half the bits of every glyph set, so a glyph costs about as much as real lettering.
void fill_fonts() {
  std::memset(latin_font, 0x5A, sizeof latin_font);
  std::memset(hangul_initials, 0x41, sizeof hangul_initials);
  std::memset(hangul_vowels, 0x12, sizeof hangul_vowels);
  std::memset(hangul_finals, 0x0C, sizeof hangul_finals);
}

void BM_text_draw_mixed_line(benchmark::State& state) {
  alloc_buffers();
  fill_fonts();
  for (auto _ : state) {
    text_draw(4, 100, reinterpret_cast<const uint8_t*>(line));
    benchmark::ClobberMemory();
  }
  free_buffers();
}
BENCHMARK(BM_text_draw_mixed_line);

void BM_memcpy_frame(benchmark::State& state) {
  std::vector<uint8_t> from(FRAME_BYTES, 1), to(FRAME_BYTES);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), FRAME_BYTES);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_memcpy_frame);

}  // namespace
