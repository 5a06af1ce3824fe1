/*
 * Draws shapes, outlines and keyed copies on a palette-indexed surface, packs equal cells into one
 * sheet and saves the result as an indexed PNG. Strokes that take coordinates write through put,
 * which drops pixels outside the canvas, so a shape may hang over an edge. CLEAR marks an undrawn
 * pixel, and outline and blit both depend on it.
 */
#include "canvas.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "files/indexed_png.h"

void Canvas::rect(int x0, int y0, int x1, int y1, uint8_t c) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) put(x, y, c);
}

void Canvas::hline(int x0, int x1, int y, uint8_t c) { rect(x0, y, x1, y, c); }
void Canvas::vline(int x, int y0, int y1, uint8_t c) { rect(x, y0, x, y1, c); }

void Canvas::line(int x0, int y0, int x1, int y1, uint8_t c) {
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // dy is held negative, so one error term serves both axes and a pass may step in x, y or both.
  // From (0,0) to (4,2) err starts at 2 and the pixels are (0,0), (1,1), (2,1), (3,2), (4,2).
  int err = dx + dy;
  for (;;) {
    put(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, uint8_t c) {
  for (int y = int(cy - ry - 1); y <= int(cy + ry + 1); ++y)
    for (int x = int(cx - rx - 1); x <= int(cx + rx + 1); ++x) {
      // Tests the pixel's centre, hence the 0.5; rx and ry must not be zero.
      double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
      if (u * u + v * v <= 1.0) put(x, y, c);
    }
}

void Canvas::dither(int x0, int y0, int x1, int y1, uint8_t a, uint8_t b) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) put(x, y, ((x + y) & 1) ? b : a);
}

void Canvas::outline(uint8_t c) {
  // Neighbours are looked up in this copy, or fresh outline pixels would count as drawn and the
  // outline would spread.
  std::vector<uint8_t> before = pixels;
  auto drawn = [&](int x, int y) { return inside(x, y) && before[size_t(y) * width + x] != CLEAR; };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (!drawn(x, y) &&
          (drawn(x - 1, y) || drawn(x + 1, y) || drawn(x, y - 1) || drawn(x, y + 1)))
        put(x, y, c);
}

void Canvas::blit(const Canvas& src, int x, int y) {
  for (int j = 0; j < src.height; ++j)
    for (int i = 0; i < src.width; ++i) {
      uint8_t c = src.get(i, j);
      if (c != CLEAR) put(x + i, y + j, c);
    }
}

void Canvas::replace(uint8_t from, uint8_t to) {
  for (uint8_t& p : pixels)
    if (p == from) p = to;
}

int noise(int x, int y, int salt) {
  // Unsigned arithmetic wraps, so large products and negative coordinates are well defined.
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(salt) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return int((h ^ (h >> 16)) & 255);
}

Canvas Sheet::compose(int rows_at_least) const {
  // Rounds up: 9 cells in 8 columns give (9 + 7) / 8 = 2 rows. columns must not be zero.
  int rows = int((cells.size() + columns - 1) / columns);
  if (rows < rows_at_least) rows = rows_at_least;
  Canvas sheet(columns * cell_w, rows * cell_h);
  for (size_t i = 0; i < cells.size(); ++i)
    sheet.blit(cells[i], int(i % columns) * cell_w, int(i / columns) * cell_h);
  return sheet;
}

bool save_png(const std::string& path, const Canvas& image) {
  IndexedPng png;
  png.width = image.width;
  png.height = image.height;
  png.pixels = image.pixels;
  png.palette_rgb = palette_rgb();
  std::string error;
  if (!write_indexed_png(path, png, Durability::SYNCED, error)) {
    std::fprintf(stderr, "artgen: %s\n", error.c_str());
    return false;
  }
  return true;
}
