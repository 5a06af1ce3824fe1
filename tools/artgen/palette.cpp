/*
 * Builds the 256-colour palette in memory, writes it out as GIMP palette text and moves colour
 * indices along their ramps. palette_rgb interpolates each ramp from a few key colours and then
 * sets the single colours. palette_gpl formats that same table, so the text and the saved images
 * agree. shade keeps its own list of ramp starts, which must change together with the bases in the
 * header.
 */
#include "palette.h"

#include <cstdio>

namespace {

struct Rgb {
  int r, g, b;
};

// Fills count entries from base by even steps through the key colours.
void ramp(std::vector<uint8_t>& out, int base, int count, std::vector<Rgb> keys) {
  for (int i = 0; i < count; ++i) {
    // t is the position measured in key intervals, so count must be at least 2. For GREY, entry 1
    // of 16 has t = 1/15 and becomes 17, and entry 15 becomes 255.
    double t = double(i) * double(keys.size() - 1) / double(count - 1);
    int k = int(t);
    // The last entry lands exactly on the last key; stepping back one interval makes f = 1 there
    // and keeps keys[k + 1] in range. At least two keys are needed.
    if (k >= int(keys.size()) - 1) k = int(keys.size()) - 2;
    double f = t - k;
    const Rgb& a = keys[k];
    const Rgb& b = keys[k + 1];
    // Adding 0.5 before the cast rounds to nearest, for falling channels too, since the sum stays
    // positive.
    out[3 * (base + i) + 0] = uint8_t(a.r + (b.r - a.r) * f + 0.5);
    out[3 * (base + i) + 1] = uint8_t(a.g + (b.g - a.g) * f + 0.5);
    out[3 * (base + i) + 2] = uint8_t(a.b + (b.b - a.b) * f + 0.5);
  }
}

void set(std::vector<uint8_t>& out, int index, Rgb c) {
  out[3 * index + 0] = uint8_t(c.r);
  out[3 * index + 1] = uint8_t(c.g);
  out[3 * index + 2] = uint8_t(c.b);
}

}  // namespace

std::vector<uint8_t> palette_rgb() {
  std::vector<uint8_t> p(768, 0);
  ramp(p, GREY, 16, {{0, 0, 0}, {255, 255, 255}});
  ramp(p, GRASS, 16, {{6, 16, 8}, {20, 52, 20}, {46, 104, 36}, {98, 164, 56}, {196, 228, 120}});
  ramp(p, WOOD, 16, {{16, 10, 6}, {54, 32, 16}, {112, 70, 36}, {170, 120, 70}, {232, 200, 146}});
  ramp(p, WATER, 16, {{4, 8, 26}, {14, 32, 86}, {36, 84, 166}, {86, 156, 220}, {210, 240, 255}});
  ramp(p, SKIN, 16, {{28, 14, 10}, {86, 46, 32}, {166, 104, 74}, {226, 166, 126}, {255, 230, 204}});
  ramp(p, RED, 16, {{24, 4, 6}, {76, 14, 16}, {156, 34, 30}, {214, 78, 54}, {255, 176, 146}});
  ramp(p, SAND, 16, {{26, 20, 10}, {84, 64, 32}, {154, 124, 70}, {208, 180, 118}, {246, 232, 184}});
  ramp(p, MENU_TEXT, 16,
       {{255, 255, 236}, {255, 240, 150}, {244, 196, 60}, {212, 140, 24}, {164, 92, 12}});
  ramp(p, PURPLE, 8, {{20, 8, 30}, {66, 28, 88}, {128, 70, 160}, {206, 160, 236}});
  ramp(p, SPEAKER_TEXT, 16, {{236, 255, 255}, {170, 240, 252}, {96, 204, 236}, {52, 160, 210}});
  ramp(p, STONE, 16,
       {{12, 14, 20}, {42, 46, 58}, {94, 100, 118}, {150, 156, 172}, {224, 228, 236}});
  ramp(p, LEAF, 16, {{4, 14, 12}, {12, 44, 28}, {28, 92, 48}, {70, 148, 66}, {160, 214, 112}});
  ramp(p, PINK, 8, {{40, 8, 22}, {120, 28, 66}, {222, 84, 142}, {255, 190, 214}});
  ramp(p, DIALOGUE_TEXT, 16, {{255, 255, 255}, {246, 240, 226}, {226, 214, 190}, {196, 182, 156}});
  ramp(p, FRAME_MID, 8, {{100, 116, 156}, {58, 68, 96}, {20, 24, 36}});
  ramp(p, FRAME_LIGHT, 8, {{206, 218, 242}, {132, 148, 184}});
  ramp(p, ORANGE, 16, {{28, 12, 4}, {96, 46, 12}, {196, 104, 28}, {244, 168, 72}, {255, 230, 176}});
  ramp(
      p, HAIR, 8,
      {{18, 12, 10}, {50, 30, 18}, {96, 58, 30}, {158, 108, 54}, {222, 182, 104}, {248, 226, 160}});
  set(p, WHITE, {255, 255, 255});
  set(p, YELLOW, {255, 232, 64});
  set(p, GOLD, {236, 176, 32});
  set(p, FLAME, {255, 120, 36});
  set(p, SKY, {132, 206, 255});
  set(p, INK, {26, 16, 34});
  set(p, SOOT, {30, 20, 16});
  set(p, CLEAR, {255, 0, 255});
  return p;
}

std::string palette_gpl() {
  std::vector<uint8_t> p = palette_rgb();
  std::string text = "GIMP Palette\nName: RPG demo\nColumns: 16\n#\n";
  for (int i = 0; i < 256; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %d\n", p[3 * i], p[3 * i + 1],
                  p[3 * i + 2], i);
    text += line;
  }
  return text;
}

uint8_t shade(uint8_t c, int k) {
  // Ramp starts and lengths, in index order; single colours above WHITE stand alone.
  static const int starts[] = {0,   16,  32,  48,  64,  80,  96,  112, 128, 136,
                               152, 168, 184, 192, 208, 216, 224, 240, 248};
  int begin = 0, end = 255;
  // The starts ascend, so the last one not above c wins, and its ramp ends just before the next
  // start.
  for (int i = 0; i < int(sizeof starts / sizeof starts[0]); ++i)
    if (starts[i] <= c) {
      begin = starts[i];
      end = i + 1 < int(sizeof starts / sizeof starts[0]) ? starts[i + 1] - 1 : c;
    }
  // A single colour has no neighbours to move to, so it comes back unchanged for any k.
  if (c >= WHITE) return c;
  // FRAME_MID's ramp runs from light to dark, the others from dark to light.
  int v = begin == FRAME_MID || begin == FRAME_LIGHT ? c - k : c + k;
  // The clamp stops a step from leaking into the next ramp: HAIR + 3 moved by -4 would be 239 and
  // stays at 240. With the reversed direction, FRAME_MID + 3 moved by -2 gives FRAME_MID + 5.
  return uint8_t(v < begin ? begin : v > end ? end : v);
}
