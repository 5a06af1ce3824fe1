// One dialogue-length line of mixed Latin and Johab text: drawn at once, and typed out by the
// typewriter, which presents a frame after every character.
#include <benchmark/benchmark.h>

#include <cstring>

#include "floor.h"
#include "story/dialogue.h"
#include "text/fonts.h"
#include "text/text.h"
#include "video/frames.h"

namespace {

// 7 Latin bytes, 10 Johab syllables, 10 Latin bytes: 27 characters.
const char line[] =
    "Hello, \xD0\x65\x88\x61\xB7\x81\x8D\xB9\xD0\x65\x88\x61\xB7\x81\x8D\xB9\xD0\x65\x88\x61"
    " world!!..";
static_assert(sizeof line - 1 == 37, "the line is 37 bytes");
const auto* line_bytes = reinterpret_cast<const uint8_t*>(line);

// Half the bits of every glyph set, so a glyph costs about as much as real lettering.
void fill_fonts() {
  std::memset(latin_font, 0x5A, sizeof latin_font);
  std::memset(hangul_initials, 0x41, sizeof hangul_initials);
  std::memset(hangul_vowels, 0x12, sizeof hangul_vowels);
  std::memset(hangul_finals, 0x0C, sizeof hangul_finals);
}

void BM_text_draw_line(benchmark::State& state) {
  alloc_buffers();
  fill_fonts();
  for (auto _ : state) {
    text_draw(4, 100, line_bytes);
    benchmark::ClobberMemory();
  }
  free_buffers();
}
BENCHMARK(BM_text_draw_line);

// 27 characters drawn one by one, each followed by a present (headless, so the typing pause
// costs nothing): about 27 presents' worth of copying.
void BM_type_line(benchmark::State& state) {
  alloc_buffers();
  fill_fonts();
  for (auto _ : state) {
    type_line(0, line_bytes);
    benchmark::ClobberMemory();
  }
  free_buffers();
}
BENCHMARK(BM_type_line);

}  // namespace
