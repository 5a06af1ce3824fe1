// A palette-indexed drawing surface with the few strokes pixel art needs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "palette.h"

struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  Canvas(int w, int h, uint8_t fill = CLEAR) : width(w), height(h), pixels(size_t(w) * h, fill) {}

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint8_t get(int x, int y) const { return inside(x, y) ? pixels[size_t(y) * width + x] : CLEAR; }
  void put(int x, int y, uint8_t c) {
    if (inside(x, y)) pixels[size_t(y) * width + x] = c;
  }
  void rect(int x0, int y0, int x1, int y1, uint8_t c);  // filled, inclusive
  void hline(int x0, int x1, int y, uint8_t c);
  void vline(int x, int y0, int y1, uint8_t c);
  void line(int x0, int y0, int x1, int y1, uint8_t c);
  void ellipse(double cx, double cy, double rx, double ry, uint8_t c);  // filled
  // Two colours in a checkerboard over a filled rectangle: the era's way to blend.
  void dither(int x0, int y0, int x1, int y1, uint8_t a, uint8_t b);
  // Every clear pixel next to a drawn one (4-neighbours) becomes the outline colour.
  void outline(uint8_t c);
  void blit(const Canvas& src, int x, int y);  // keyed: clear pixels of src skipped
  void replace(uint8_t from, uint8_t to);
};

// A repeatable pseudo-random value 0..255 for a cell position and a salt.
int noise(int x, int y, int salt);

// A sheet of equal cells, left to right, top to bottom.
struct Sheet {
  int cell_w, cell_h, columns;
  std::vector<Canvas> cells;
  Canvas compose(int rows_at_least = 0) const;
};

bool save_png(const std::string& path, const Canvas& image);
