// The program's palette, the DAC registers behind the three ports, fades and the shade table.
#include "video/palette.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/data_files.h"
#include "platform/platform.h"

uint8_t palette[PALETTE_BYTES];
uint8_t shade_table[PALETTE_ENTRIES];

namespace {

constexpr int FADE_PASSES = 64;
constexpr int16_t FARTHEST_DISTANCE = 30000;

// Percentages outside 0 to 100 are held to that range, so every product fits 16 bits and
// every scaled component stays a 6-bit value.
int16_t scale_component(uint8_t component, int16_t percent) {
  int16_t held = percent < 0 ? int16_t(0) : percent > 100 ? int16_t(100) : percent;
  return int16_t(int16_t(component * held) / 100);
}

// One fade pass: every DAC entry moves one step towards the target of its own components.
template <typename Step>
void fade_pass(Step step) {
  for (int i = 0; i < PALETTE_ENTRIES; ++i) {
    uint8_t rgb[3];
    get_dac_entry(int16_t(i), &rgb[0], &rgb[1], &rgb[2]);
    for (int c = 0; c < 3; ++c) rgb[c] = step(rgb[c], palette[i * 3 + c]);
    set_dac_entry(int16_t(i), rgb[0], rgb[1], rgb[2]);
  }
}

}  // namespace

void set_dac_entry(int16_t index, int16_t red, int16_t green, int16_t blue) {
  dac_write_index(uint8_t(index));
  dac_write_data(uint8_t(red));
  dac_write_data(uint8_t(green));
  dac_write_data(uint8_t(blue));
}

void get_dac_entry(int16_t index, uint8_t* red, uint8_t* green, uint8_t* blue) {
  dac_read_index(uint8_t(index));
  *red = dac_read_data();
  *green = dac_read_data();
  *blue = dac_read_data();
}

// One index write, then the DAC's own advance carries the data through all 256 entries.
void apply_palette() {
  dac_write_index(0);
  for (uint8_t component : palette) dac_write_data(component);
}

void read_dac_palette() {
  dac_read_index(0);
  for (uint8_t& component : palette) component = dac_read_data();
}

void set_brightness(int16_t percent) {
  for (int i = 0; i < PALETTE_ENTRIES; ++i) {
    const uint8_t* entry = &palette[i * 3];
    set_dac_entry(int16_t(i), scale_component(entry[0], percent),
                  scale_component(entry[1], percent), scale_component(entry[2], percent));
  }
}

void fade_in() {
  for (int pass = 0; pass < FADE_PASSES; ++pass)
    fade_pass(
        [](uint8_t shown, uint8_t target) { return shown < target ? uint8_t(shown + 1) : shown; });
}

void fade_out() {
  for (int pass = 0; pass < FADE_PASSES; ++pass)
    fade_pass([](uint8_t shown, uint8_t) { return shown > 0 ? uint8_t(shown - 1) : shown; });
}

void build_shade_table(int16_t percent) {
  // The components side by side, so the search below is the same few operations on each
  // candidate: a loop every optimisation level vectorises alike.
  int32_t reds[PALETTE_ENTRIES], greens[PALETTE_ENTRIES], blues[PALETTE_ENTRIES];
  for (int k = 0; k < PALETTE_ENTRIES; ++k) {
    reds[k] = palette[k * 3];
    greens[k] = palette[k * 3 + 1];
    blues[k] = palette[k * 3 + 2];
  }
  for (int i = 0; i < PALETTE_ENTRIES; ++i) {
    const uint8_t* entry = &palette[i * 3];
    int32_t red = scale_component(entry[0], percent);
    int32_t green = scale_component(entry[1], percent);
    int32_t blue = scale_component(entry[2], percent);
    // The nearest entry, and of those at the same distance the highest index: the least of
    // distance x 256 + (255 - index).
    int32_t best = FARTHEST_DISTANCE * PALETTE_ENTRIES;
    for (int k = 0; k < PALETTE_ENTRIES; ++k) {
      int32_t d = std::abs(red - reds[k]) + std::abs(green - greens[k]) + std::abs(blue - blues[k]);
      best = std::min(best, d * PALETTE_ENTRIES + (PALETTE_ENTRIES - 1 - k));
    }
    shade_table[i] = uint8_t(PALETTE_ENTRIES - 1 - best % PALETTE_ENTRIES);
  }
}

// Only the first 768 bytes are used and a longer file loads, as it always did; but a file
// this much longer is no palette.
constexpr SizeLimit PALETTE_FILE_LIMIT = {65536, "a palette file"};

bool load_palette_file(const char* name) {
  std::string bytes;
  if (!read_data_file(name, PALETTE_FILE_LIMIT, bytes)) return false;
  // A short file leaves the palette as it was.
  if (bytes.size() < PALETTE_BYTES) {
    set_load_error("%s: %zu bytes, expected %d", name, bytes.size(), PALETTE_BYTES);
    return false;
  }
  // The file holds 8-bit intensities; the DAC takes 6 bits.
  for (int i = 0; i < PALETTE_BYTES; ++i) palette[i] = uint8_t(uint8_t(bytes[size_t(i)]) >> 2);
  return true;
}
