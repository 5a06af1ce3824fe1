/*
 * Draws the outdoor and indoor map tiles and the small strip of attribute markers. Most tiles lay
 * an object, drawn on its own clear canvas, over a grass or floor tile, so that the object can be
 * outlined without the ground counting as drawn. Objects larger than a cell are painted whole and
 * then cut up, which keeps their pattern continuous over the seams. Variation comes from noise
 * with fixed salts, so each run gives the same pixels. draw_tiles appends everything in one fixed
 * order, and that order gives each tile its index.
 */
#include "tiles.h"

#include <cmath>

namespace {

// The side of a cell in pixels. Many strokes below use plain coordinates up to 15, so they depend
// on this value.
constexpr int S = 16;

// Grass: a mid green broken by lighter and darker specks and a few blades.
void grass(Canvas& c, int ox, int oy, int salt) {
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      // ox and oy shift the position given to the noise, not the pixel drawn.
      int n = noise(x + ox, y + oy, salt);
      uint8_t g = GRASS + 8;
      // Dividing by 4 gives each 4 x 4 block one value, so the tone changes in patches.
      int m = noise((x + ox) / 4, (y + oy) / 4, salt + 99);  // broad patches, lighter and darker
      if (m < 70) g = GRASS + 7;
      if (n < 26)
        g = uint8_t(g - 1);
      else if (n > 236)
        g = uint8_t(g + 1);
      c.put(x, y, g);
    }
  for (int k = 0; k < 5; ++k) {
    // y runs from 2 to height - 2, which keeps the row below the tip inside. x may be 0, in which
    // case put drops the pixel to its left.
    int x = noise(k, salt, 11) % c.width, y = 2 + noise(k, salt, 12) % (c.height - 3);
    c.put(x, y, GRASS + 11);
    c.put(x - 1, y + 1, GRASS + 10);
    c.put(x + 1, y + 1, GRASS + 10);
    c.put(x, y + 1, GRASS + 6);
  }
}

Canvas grass_tile(int salt) {
  Canvas c(S, S);
  grass(c, 0, 0, salt);
  return c;
}

void flower(Canvas& c, int x, int y, uint8_t petal, uint8_t centre) {
  c.put(x, y + 2, GRASS + 4);
  c.put(x, y - 1, petal);
  c.put(x - 1, y, petal);
  c.put(x + 1, y, petal);
  c.put(x, y + 1, petal);
  c.put(x, y, centre);
}

Canvas flowers(uint8_t a, uint8_t b) {
  Canvas c = grass_tile(3);
  flower(c, 3, 3, a, YELLOW);
  flower(c, 11, 5, b, YELLOW);
  flower(c, 6, 10, a, WHITE);
  flower(c, 13, 12, b, YELLOW);
  flower(c, 2, 13, b, WHITE);
  return c;
}

// A round thing on grass: shadow, body with light from the upper left, outline.
void blob(Canvas& c, double cx, double cy, double rx, double ry, uint8_t base) {
  // A separate canvas, because on the grass itself there would be no clear pixels left to outline.
  Canvas b(c.width, c.height);
  b.ellipse(cx, cy, rx, ry, base);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      if (b.get(x, y) == CLEAR) continue;
      double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
      double light = -0.6 * u - 0.8 * v;
      // A step of 1 or -1 here only marks the zone to be dithered; the next line turns it into 2
      // or -2 on odd pixels and 0 on even ones. With light 0.3 and base LEAF + 7, the pixels
      // alternate between LEAF + 9 and LEAF + 7.
      int shade = light > 0.55 ? 3 : light > 0.15 ? 1 : light < -0.55 ? -3 : light < -0.2 ? -1 : 0;
      if (shade == 1 || shade == -1) shade = ((x + y) & 1) ? shade * 2 : 0;  // dithered steps
      b.put(x, y, uint8_t(base + shade));
    }
  // base needs at least six entries of its ramp below it for this, and three above it for the
  // brightest step.
  b.outline(base - 6);
  c.blit(b, 0, 0);
}

void ground_shadow(Canvas& c, double cx, double cy, double rx, double ry) {
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
      // A checkerboard lets half of the grass show through. The shadow must go down before the
      // object, which then hides most of it.
      if (u * u + v * v <= 1.0 && ((x + y) & 1) == 0) c.put(x, y, GRASS + 5);
    }
}

Canvas bush() {
  Canvas c = grass_tile(4);
  ground_shadow(c, 9, 13, 7, 3);
  blob(c, 7.5, 8.5, 6.5, 5.5, LEAF + 7);
  c.put(5, 6, LEAF + 13);
  c.put(9, 5, LEAF + 12);
  return c;
}

Canvas rock() {
  Canvas c = grass_tile(5);
  ground_shadow(c, 9, 12, 6, 3);
  blob(c, 7.5, 9.5, 5.5, 4, STONE + 9);
  c.put(5, 8, STONE + 13);
  return c;
}

// Ground with a fringe of grass on the sides whose neighbour is not of the same ground.
// inner(x, y, depth) gives the ground's colour at a pixel depth pixels inside the fringe.
template <class Inner>
Canvas edged_ground(int mask, int salt, int fringe, Inner inner) {
  Canvas c = grass_tile(salt);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      // Far larger than any depth in the tile, so with mask 15, where no side has a fringe, every
      // pixel counts as deep inside.
      int d = 99;
      auto side = [&](int bit, int dist, int along) {
        // A set bit means the neighbour is the same ground, so that side gets no fringe. The bits
        // are 1 top, 2 right, 4 bottom and 8 left.
        if (mask & bit) return;
        // The fringe is one pixel deeper at some places along the side, so its edge is ragged.
        int t = fringe + noise(along, bit, salt + 7) % 2;
        // The nearest open side decides. With mask 14 and fringe 2 only the top is open: row 1
        // gives -1 or -2 and stays grass, row 2 gives 0 or -1, and row 3 gives 1 or 0.
        d = std::min(d, dist - t);
      };
      side(1, y, x);
      side(2, S - 1 - x, y);
      side(4, S - 1 - y, x);
      side(8, x, y);
      if (d >= 0) c.put(x, y, inner(x, y, d));
    }
  return c;
}

Canvas path_tile(int mask) {
  return edged_ground(mask, 20 + mask, 2, [&](int x, int y, int d) -> uint8_t {
    // Depth 0 is the rim against the grass, darker than most of the path.
    if (d == 0) return SAND + 6;
    int n = noise(x, y, 40 + mask);
    if (n < 18) return SAND + 6;
    if (n > 240) return SAND + 12;
    return n < 120 ? SAND + 9 : SAND + 10;
  });
}

Canvas water_tile(int mask) {
  return edged_ground(mask, 60 + mask, 1, [&](int x, int y, int d) -> uint8_t {
    // From the grass inwards: two pixels of sandy bank, one of foam, one of darker water. With
    // mask 15 the depth stays 99 and none of these appear.
    if (d <= 1) return SAND + 10 - d;
    if (d == 2) return WATER + 12;
    if (d == 3) return WATER + 6;
    // Short wave crests on a deep blue, staggered row by row.
    int row = y / 4;
    // Each band of four rows shifts the crests by 5 plus a noise offset, and they repeat every 12
    // pixels. The mask is not used here, so all sixteen water tiles share one wave pattern.
    int phase = (x + row * 5 + noise(row, 0, 3)) % 12;
    if (y % 4 == 1 && phase < 3) return WATER + 11;
    if (y % 4 == 2 && phase == 3) return WATER + 9;
    return ((x + y) & 1) && noise(x, y, 9) < 60 ? WATER + 6 : WATER + 7;
  });
}

// A leafy crown: overlapping clumps, each lit from the upper left.
Canvas canopy(int w, int h, double cx, double cy, double rx, double ry, int salt) {
  // Returns the crown on a clear canvas of the given size, ready to be laid over a trunk or pot.
  Canvas c(w, h);
  struct Clump {
    double x, y, r;
  };
  std::vector<Clump> clumps = {{cx, cy, std::min(rx, ry) * 0.9}};
  for (int k = 0; k < 9; ++k) {
    // 0.698 radians is about 40 degrees, so nine clumps go once round the centre; the noise turns
    // each one by up to half a radian.
    double a = k * 0.698 + noise(k, salt, 1) / 255.0 * 0.5;
    clumps.push_back(
        {cx + std::cos(a) * rx * 0.55, cy + std::sin(a) * ry * 0.55, std::min(rx, ry) * 0.5});
  }
  for (const Clump& k : clumps) c.ellipse(k.x, k.y, k.r, k.r, LEAF + 6);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (c.get(x, y) == CLEAR) continue;
      // Where clumps overlap, the brightest one sets the tone, which keeps each clump readable.
      // The clumps passed the same test when they were filled in, so a drawn pixel is covered by
      // at least one and the start value never survives.
      double best = -9;
      for (const Clump& k : clumps) {
        double u = (x + 0.5 - k.x) / k.r, v = (y + 0.5 - k.y) / k.r;
        if (u * u + v * v > 1.0) continue;
        // The last term darkens the crown towards its bottom.
        best = std::max(best, -0.6 * u - 0.8 * v - 0.15 * (y - cy) / ry);
      }
      int shade = best > 0.5 ? 4 : best > 0.1 ? 2 : best < -0.5 ? -3 : best < -0.15 ? -1 : 0;
      if ((shade == 2 || shade == -1) && ((x + y) & 1)) shade = shade == 2 ? 1 : -2;
      // Flecks can take the darkest step from -3 to -5, which is LEAF + 1, the outline's colour,
      // and still within the ramp.
      if (noise(x, y, salt) < 22) shade -= 2;
      c.put(x, y, uint8_t(LEAF + 6 + shade));
    }
  c.outline(LEAF + 1);
  return c;
}

void trunk(Canvas& c, int x0, int x1, int y0, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // width is one less than the number of columns. For x0 = 6 and x1 = 9 it is 3: column 6 is
      // lit, 7 is the middle tone, 8 and 9 are dark.
      int rel = x - x0, width = x1 - x0;
      uint8_t col = rel == 0 ? WOOD + 9 : rel >= width - 1 ? WOOD + 3 : WOOD + 6;
      // Dividing y by 3 stretches the grain into vertical streaks.
      if (rel > 0 && rel < width - 1 && noise(x, y / 3, 8) < 50) col = WOOD + 4;
      c.put(x, y, col);
    }
  c.put(x0 - 1, y1, WOOD + 5);
  c.put(x1 + 1, y1, WOOD + 4);
  // The trunk brings its own side lines, since the trees are not outlined as a whole. They stop
  // one row early to leave room for the wider foot.
  c.vline(x0 - 1, y0, y1 - 1, SOOT);
  c.vline(x1 + 1, y0, y1 - 1, SOOT);
}

// Cuts a picture into cells; cells named in keyed get their keyed image right after them.
void cut(std::vector<Canvas>& out, const Canvas& ground, const Canvas& picture, int cols, int rows,
         const std::vector<int>& keyed) {
  for (int r = 0; r < rows; ++r)
    for (int q = 0; q < cols; ++q) {
      // full is the opaque cell with ground behind the picture; over keeps the clear pixels, so it
      // can be laid over something else.
      Canvas full(S, S), over(S, S);
      for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
          uint8_t p = picture.get(q * S + x, r * S + y);
          full.put(x, y, p != CLEAR ? p : ground.get(q * S + x, r * S + y));
          over.put(x, y, p);
        }
      out.push_back(full);
      // A keyed image takes an index of its own and moves the later cells up. The numbers in keyed
      // count row by row from 0: one column, two rows and {0} give top, top keyed, bottom.
      for (int k : keyed)
        if (k == r * cols + q) out.push_back(over);
    }
}

Canvas grass_area(int w, int h, int salt) {
  // The ground for a whole picture is made in one piece, so patches and shadows run on across its
  // cells.
  Canvas g(w, h);
  grass(g, 0, 0, salt);
  return g;
}

void small_tree(std::vector<Canvas>& out) {
  Canvas pic(S, 2 * S);
  Canvas ground = grass_area(S, 2 * S, 6);
  // The shadow goes on the ground and not on the picture, so the keyed image carries none of it.
  ground_shadow(ground, 9, 28, 7, 3);
  trunk(pic, 6, 9, 17, 28);
  // The crown comes after the trunk and hides its upper end.
  pic.blit(canopy(S, 2 * S, 8, 10, 7.2, 8.6, 5), 0, 0);
  cut(out, ground, pic, 1, 2, {0});
}

void big_tree(std::vector<Canvas>& out) {
  Canvas pic(2 * S, 3 * S);
  Canvas ground = grass_area(2 * S, 3 * S, 7);
  ground_shadow(ground, 17, 44, 12, 3.5);
  trunk(pic, 12, 19, 28, 44);
  pic.put(11, 44, WOOD + 6);
  pic.put(20, 44, WOOD + 4);
  pic.blit(canopy(2 * S, 3 * S, 16, 17, 15.2, 16.5, 9), 0, 0);
  // The upper four of the six cells get a keyed image too, so the tree takes ten indices.
  cut(out, ground, pic, 2, 3, {0, 1, 2, 3});
}

// A house five cells wide and four high: a hipped roof of shingles over a timbered wall
// with two windows and a door in the middle.
void house(std::vector<Canvas>& out, uint8_t roof) {
  const int W = 5 * S, H = 4 * S, EAVE = 38;
  Canvas pic(W, H);
  for (int y = 0; y <= EAVE; ++y) {
    // The roof narrows towards the ridge: the inset is 0 at the eave, 8 at row 19 and 16 at row 0,
    // which makes it 80 pixels wide at the bottom and 48 at the top.
    int inset = (EAVE - y) * 16 / EAVE;
    for (int x = inset; x < W - inset; ++x) {
      bool left = x < 16, right = x >= W - 16;  // the hipped ends, lit and in shade
      // Adjustments below reach from roof + 2 to roof + 12, so roof must be the base of a ramp
      // with at least 13 entries.
      uint8_t c = roof + 8;
      if (left) c = roof + 10;
      if (right) c = roof + 5;
      // Each course of shingles is four rows high; its last row is dark, and the joints, seven
      // pixels apart, move by three from one course to the next.
      int row = y / 4;
      if (y % 4 == 3)
        c = uint8_t(c - 3);
      else if ((x + row * 3) % 7 == 0)
        c = uint8_t(c - 2);
      else if (y % 4 == 0 && !right)
        c = uint8_t(c + 1);
      pic.put(x, y, c);
    }
    pic.put(inset, y, roof + 2);
    pic.put(W - 1 - inset, y, roof + 2);
  }
  pic.hline(16, W - 17, 0, roof + 3);
  pic.hline(16, W - 17, 1, roof + 12);
  pic.hline(0, W - 1, EAVE, roof + 2);
  pic.hline(0, W - 1, EAVE - 1, roof + 4);
  // Wall: plaster between dark beams, a stone footing, the eave's shadow at the top.
  for (int y = EAVE + 1; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Later tests override earlier ones, so their order sets what lies in front: plaster, eave
      // shadow, posts, cross beam, footing.
      uint8_t c = noise(x, y, 30) < 30 ? SAND + 12 : SAND + 13;
      if (y <= EAVE + 2) c = ((x + y) & 1) ? SAND + 8 : SAND + 10;
      if (x < 2 || x >= W - 2 || x == 27 || x == 52) c = x == 0 || x == W - 1 ? WOOD + 2 : WOOD + 5;
      if (y == EAVE + 9) c = WOOD + 5;
      if (y >= H - 4) c = (x / 4 + y / 2) % 2 ? STONE + 7 : STONE + 9;
      if (y == H - 5) c = STONE + 4;
      pic.put(x, y, c);
    }
  // Draws one window with its left pane edge at x0. The starts 8 and 60 mirror each other in the
  // 80-pixel wall, as the posts at 27 and 52 do.
  auto window = [&](int x0) {
    int y0 = EAVE + 6;
    pic.rect(x0 - 1, y0 - 1, x0 + 12, y0 + 11, WOOD + 3);
    for (int y = y0; y <= y0 + 10; ++y)
      for (int x = x0; x <= x0 + 11; ++x)
        pic.put(x, y, (x - x0 + y - y0) < 6 ? WATER + 11 : WATER + 8);
    pic.vline(x0 + 5, y0, y0 + 10, WOOD + 6);
    pic.vline(x0 + 6, y0, y0 + 10, WOOD + 4);
    pic.hline(x0, x0 + 11, y0 + 5, WOOD + 5);
    pic.put(x0 + 1, y0 + 1, WHITE);
    pic.put(x0 + 2, y0 + 1, WATER + 14);
    pic.hline(x0 - 2, x0 + 13, y0 + 12, WOOD + 8);
    pic.hline(x0 - 2, x0 + 13, y0 + 13, WOOD + 3);
    // The flowers come after the sill because they overlap it.
    flower(pic, x0 + 1, y0 + 11, RED + 10, YELLOW);
    flower(pic, x0 + 9, y0 + 11, PINK + 5, YELLOW);
  };
  window(8);
  window(60);
  // Door: planks under a dark lintel, a brass ring, a step.
  int dx0 = 34, dx1 = 45, dy0 = EAVE + 5;
  pic.rect(dx0 - 1, dy0 - 1, dx1 + 1, H - 1, WOOD + 2);
  // Stops before the last row, which is left for the step.
  for (int y = dy0; y < H - 1; ++y)
    for (int x = dx0; x <= dx1; ++x) {
      // Planks are four pixels wide, with a light left edge and a dark right one; the two cross
      // bars then run over them.
      uint8_t c = (x - dx0) % 4 == 3 ? WOOD + 4 : WOOD + 7;
      if ((x - dx0) % 4 == 0) c = WOOD + 8;
      if (y == dy0 + 4 || y == H - 6) c = WOOD + 5;
      pic.put(x, y, c);
    }
  pic.put(dx1 - 2, dy0 + 11, GOLD);
  pic.put(dx1 - 2, dy0 + 12, ORANGE + 7);
  pic.hline(dx0 - 2, dx1 + 2, H - 1, STONE + 11);
  Canvas ground = grass_area(W, H, 12);
  // The keyed cells are the two top corners, where the slope of the roof leaves clear pixels. With
  // them a house takes 22 indices.
  cut(out, ground, pic, 5, 4, {0, 4});
}

Canvas fence(bool keyed) {
  Canvas c(S, S);
  // The keyed version skips the grass and is otherwise identical.
  if (!keyed) grass(c, 0, 0, 13);
  Canvas f(S, S);
  // The rails reach both edges of the cell, so neighbouring fence tiles join. The outline cannot
  // see past the canvas and draws no line across their ends.
  f.rect(0, 8, 15, 9, WOOD + 9);
  f.rect(0, 12, 15, 13, WOOD + 7);
  for (int x : {2, 10}) {
    f.rect(x, 5, x + 2, 15, WOOD + 8);
    f.put(x, 5, WOOD + 11);
    f.vline(x + 2, 6, 15, WOOD + 5);
  }
  f.hline(0, 15, 10, WOOD + 4);
  f.hline(0, 15, 14, WOOD + 4);
  f.outline(SOOT);
  c.blit(f, 0, 0);
  return c;
}

Canvas fence_post() {
  Canvas c = grass_tile(14);
  ground_shadow(c, 9, 14, 4, 2);
  Canvas f(S, S);
  f.rect(6, 2, 9, 14, WOOD + 8);
  f.vline(9, 3, 14, WOOD + 5);
  f.hline(6, 9, 2, WOOD + 11);
  f.rect(6, 6, 9, 7, WOOD + 5);
  f.outline(SOOT);
  c.blit(f, 0, 0);
  return c;
}

Canvas hedge() {
  Canvas c = grass_tile(15);
  Canvas h(S, S);
  for (int k = 0; k < 3; ++k) h.ellipse(2.5 + k * 5.5, 5.5, 4.2, 4.2, LEAF + 6);
  // Spans the full width, so hedges side by side form one run.
  h.rect(0, 5, 15, 14, LEAF + 6);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      if (h.get(x, y) == CLEAR) continue;
      int n = noise(x, y, 16);
      uint8_t col = y < 5 ? LEAF + 9 : y > 11 ? LEAF + 3 : LEAF + 6;
      if (n < 50)
        col = uint8_t(col - 2);
      else if (n > 220)
        col = uint8_t(col + 2);
      h.put(x, y, col);
    }
  h.hline(0, 15, 15, LEAF + 1);
  c.blit(h, 0, 0);
  // Draws the dark top edge by hand: where row 0 of the hedge is clear, the tile shows grass and
  // differs from it, and a drawn pixel in row 1 means the leaves start just below.
  for (int x = 0; x < S; ++x)
    if (c.get(x, 0) != h.get(x, 0) && h.get(x, 1) != CLEAR) c.put(x, 0, LEAF + 1);
  return c;
}

Canvas sign() {
  Canvas c = grass_tile(17);
  Canvas s(S, S);
  s.rect(7, 9, 8, 15, WOOD + 5);
  s.rect(2, 2, 13, 9, WOOD + 9);
  s.hline(2, 13, 9, WOOD + 5);
  for (int x = 4; x <= 11; x += 2) s.put(x, 5, WOOD + 3);
  s.hline(4, 10, 7, WOOD + 4);
  s.outline(SOOT);
  c.blit(s, 0, 0);
  return c;
}

Canvas barrel() {
  Canvas c = grass_tile(18);
  ground_shadow(c, 9, 14, 6, 2);
  Canvas b(S, S);
  b.ellipse(7.5, 8.5, 6, 7, WOOD + 7);
  // The ellipse gave the shape; this recolours it by column, light on the left and dark on the
  // right.
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x)
      if (b.get(x, y) != CLEAR) b.put(x, y, x < 5 ? WOOD + 9 : x > 10 ? WOOD + 4 : WOOD + 7);
  b.hline(2, 13, 4, STONE + 5);
  b.hline(2, 13, 12, STONE + 5);
  b.ellipse(7.5, 2.8, 5, 1.6, WOOD + 10);
  b.outline(SOOT);
  c.blit(b, 0, 0);
  return c;
}

Canvas crate() {
  Canvas c = grass_tile(19);
  Canvas b(S, S);
  b.rect(1, 2, 14, 14, WOOD + 9);
  b.rect(3, 4, 12, 12, WOOD + 7);
  b.line(3, 4, 12, 12, WOOD + 10);
  // One row below the light brace, as its shaded edge.
  b.line(3, 5, 11, 12, WOOD + 5);
  b.hline(1, 14, 14, WOOD + 4);
  b.vline(14, 2, 14, WOOD + 4);
  b.outline(SOOT);
  c.blit(b, 0, 0);
  return c;
}

void well(std::vector<Canvas>& out) {
  Canvas pic(2 * S, 2 * S);
  Canvas ground = grass_area(2 * S, 2 * S, 21);
  ground_shadow(ground, 18, 28, 14, 4);
  // Roof on two posts over a round stone wall with dark water inside.
  pic.rect(5, 6, 6, 22, WOOD + 5);
  pic.rect(25, 6, 26, 22, WOOD + 4);
  // The stone wall is painted over the lower part of the posts, and the rim and water then go over
  // its top rows.
  for (int y = 17; y <= 28; ++y)
    for (int x = 3; x <= 28; ++x)
      pic.put(x, y, ((x / 4 + (y / 3) % 2 * 2) % 2) ? STONE + 8 : STONE + 10);
  for (int y = 17; y <= 28; y += 3) pic.hline(3, 28, y, STONE + 5);
  pic.ellipse(16, 17, 13, 3.5, STONE + 11);
  pic.ellipse(16, 17.5, 10, 2.2, WATER + 2);
  pic.hline(12, 18, 17, WATER + 6);
  // The roof grows by one pixel on each side per row, from columns 8..23 on row 0 to 1..30 on row
  // 7. The top two rows are lighter and the last one darker.
  for (int y = 0; y <= 7; ++y)
    pic.hline(8 - y, 23 + y, y, uint8_t(RED + 8 - (y == 7 ? 4 : 0) + (y < 2 ? 3 : 0)));
  pic.hline(15, 16, 8, WOOD + 3);
  pic.vline(16, 8, 14, STONE + 3);
  pic.rect(14, 13, 18, 15, WOOD + 6);
  pic.outline(SOOT);
  cut(out, ground, pic, 2, 2, {});
}

// Interior.
Canvas floor_tile(int salt) {
  Canvas c(S, S);
  for (int y = 0; y < S; ++y) {
    int plank = y / 4;
    // Each plank has one joint, placed by plank and salt: salt 0 puts them at columns 0, 7, 14 and
    // 5, salt 1 at 5, 12, 3 and 10.
    int seam = (plank * 7 + salt * 5) % 16;
    for (int x = 0; x < S; ++x) {
      // Dividing x by 3 draws the grain out along the plank.
      uint8_t col = noise(x / 3, y, salt + plank) < 90 ? WOOD + 8 : WOOD + 9;
      if (y % 4 == 3)
        col = WOOD + 5;
      else if (y % 4 == 0)
        col = WOOD + 10;
      // The dark gap between planks is left alone; on the other rows the joint overrides the grain
      // and the light edge.
      if (x == seam && y % 4 != 3) col = WOOD + 5;
      c.put(x, y, col);
    }
  }
  return c;
}

Canvas wall_upper(bool window, bool beam) {
  Canvas c(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) c.put(x, y, noise(x, y, 33) < 40 ? SAND + 11 : SAND + 12);
  if (beam) {
    c.rect(0, 0, 15, 3, WOOD + 3);
    c.hline(0, 15, 1, WOOD + 6);
    c.hline(0, 15, 4, SAND + 8);
  }
  if (window) {
    c.rect(3, 2, 12, 15, WOOD + 3);
    // The view is sky down to row 7, water to row 10 and grass below; the bars are drawn over it.
    for (int y = 3; y <= 14; ++y)
      for (int x = 4; x <= 11; ++x) c.put(x, y, y < 8 ? SKY : (y < 11 ? WATER + 10 : GRASS + 9));
    c.vline(7, 3, 14, WOOD + 6);
    c.hline(4, 11, 8, WOOD + 6);
    c.put(5, 4, WHITE);
    c.hline(2, 13, 15, WOOD + 8);
  }
  return c;
}

Canvas wall_lower() {
  Canvas c(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      uint8_t col = WOOD + 6;
      // Boards are eight pixels wide, each a dark groove followed by a light edge. Both repeat
      // evenly in 16 pixels, so the panelling continues from tile to tile.
      if (x % 8 == 0)
        col = WOOD + 4;
      else if (x % 8 == 1)
        col = WOOD + 8;
      c.put(x, y, col);
    }
  c.hline(0, 15, 0, WOOD + 10);
  c.hline(0, 15, 1, WOOD + 4);
  c.rect(0, 13, 15, 15, WOOD + 3);
  c.hline(0, 15, 13, WOOD + 5);
  return c;
}

Canvas shelf() {
  Canvas c = wall_lower();
  c.rect(1, 2, 14, 13, WOOD + 3);
  c.hline(1, 14, 7, WOOD + 7);
  c.hline(1, 14, 13, WOOD + 7);
  const uint8_t books[] = {RED + 8, WATER + 8, GRASS + 8, ORANGE + 9, PURPLE + 4, SAND + 10};
  for (int x = 2; x < 14; ++x) {
    // 7 leaves remainder 1 when divided by 6, so the upper row simply cycles through the six
    // colours from left to right.
    uint8_t b = books[(x * 7) % 6];
    int top = 3 + noise(x, 0, 34) % 2;
    c.vline(x, top, 6, b);
    int top2 = 9 + noise(x, 1, 34) % 2;
    // Columns 4 and 9 stay empty as gaps in the lower row.
    if (x % 5 != 4) c.vline(x, top2, 12, books[(x * 5 + 1) % 6]);
  }
  c.put(12, 11, STONE + 13);
  c.put(12, 12, STONE + 10);
  return c;
}

Canvas wall_side() {
  Canvas c(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) c.put(x, y, x < 11 ? WOOD + 2 : x == 11 ? WOOD + 6 : WOOD + 4);
  for (int y = 0; y < S; y += 8) c.hline(0, 10, y, WOOD + 3);
  return c;
}

Canvas wall_front(bool doorway) {
  Canvas c(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) c.put(x, y, y < 3 ? WOOD + 6 : y == 3 ? WOOD + 3 : WOOD + 2);
  c.hline(0, 15, 0, WOOD + 9);
  if (doorway) {
    // The doorway is laid over the finished wall, each rectangle covering part of the one before.
    c.rect(1, 0, 14, 15, WOOD + 1);
    c.rect(2, 0, 13, 3, RED + 6);
    c.dither(2, 1, 13, 2, RED + 6, RED + 8);
    c.rect(3, 6, 12, 15, GRASS + 3);
    c.dither(3, 6, 12, 9, GRASS + 3, GRASS + 2);
  }
  return c;
}

void table(std::vector<Canvas>& out) {
  Canvas ground(2 * S, S);
  // Uses the same salts 0 and 1 as the two plain floor tiles, so the boards under the table match
  // them.
  for (int q = 0; q < 2; ++q) ground.blit(floor_tile(q), q * S, 0);
  Canvas t(2 * S, S);
  t.rect(2, 2, 29, 9, WOOD + 10);
  t.hline(2, 29, 2, WOOD + 12);
  t.rect(2, 10, 29, 11, WOOD + 5);
  t.rect(3, 12, 4, 14, WOOD + 4);
  t.rect(27, 12, 28, 14, WOOD + 4);
  t.ellipse(9, 5.5, 3, 2, WHITE);
  t.ellipse(9, 5.5, 1.5, 1, STONE + 10);
  t.rect(20, 3, 22, 7, STONE + 12);
  t.put(21, 2, FLAME);
  // Outlined before it meets the floor, while the pixels around it are still clear.
  t.outline(SOOT);
  ground.blit(t, 0, 0);
  for (int q = 0; q < 2; ++q) {
    Canvas cell(S, S);
    for (int y = 0; y < S; ++y)
      for (int x = 0; x < S; ++x) cell.put(x, y, ground.get(q * S + x, y));
    out.push_back(cell);
  }
}

Canvas chair() {
  Canvas c = floor_tile(2);
  Canvas ch(S, S);
  ch.rect(4, 1, 11, 7, WOOD + 7);
  ch.rect(5, 2, 10, 6, WOOD + 9);
  ch.rect(3, 8, 12, 10, WOOD + 10);
  ch.rect(4, 11, 4, 14, WOOD + 4);
  ch.rect(11, 11, 11, 14, WOOD + 4);
  ch.outline(SOOT);
  c.blit(ch, 0, 0);
  return c;
}

void bed(std::vector<Canvas>& out) {
  Canvas pic(S, 2 * S);
  pic.rect(1, 0, 14, 31, WOOD + 6);
  pic.rect(2, 1, 13, 3, WOOD + 9);
  pic.rect(2, 4, 13, 10, WHITE);
  pic.hline(2, 13, 10, STONE + 11);
  pic.ellipse(8, 7.5, 4.5, 2.5, GREY + 14);
  for (int y = 11; y <= 29; ++y)
    for (int x = 2; x <= 13; ++x) {
      // Checks of 3 x 3 pixels, from the parity of column block plus row block.
      uint8_t col = ((x / 3 + y / 3) % 2) ? RED + 8 : RED + 10;
      if (x >= 12) col = RED + 5;
      pic.put(x, y, col);
    }
  pic.hline(2, 13, 11, WHITE);
  pic.rect(1, 30, 14, 31, WOOD + 4);
  Canvas ground(S, 2 * S);
  ground.blit(floor_tile(3), 0, 0);
  ground.blit(floor_tile(4), 0, S);
  Canvas o = pic;
  o.outline(SOOT);
  // No keyed cells: the bed is always shown with the floor behind it, and takes two indices.
  cut(out, ground, o, 1, 2, {});
}

void fireplace(std::vector<Canvas>& out) {
  Canvas pic(S, 2 * S);
  for (int y = 3; y < 2 * S; ++y)
    for (int x = 0; x < S; ++x)
      pic.put(x, y, ((x / 4 + (y / 3) % 2 * 2) % 2) ? STONE + 7 : STONE + 9);
  for (int y = 3; y < 2 * S; y += 3) pic.hline(0, 15, y, STONE + 4);
  pic.rect(0, 12, 15, 14, STONE + 11);
  pic.rect(3, 17, 12, 31, SOOT);
  // Three ellipses, each smaller and brighter than the last, so they must be drawn in this order.
  pic.ellipse(7.5, 28, 4, 4, FLAME);
  pic.ellipse(7.5, 29, 2.5, 3, YELLOW);
  pic.ellipse(7.5, 30.5, 1.5, 1.5, WHITE);
  pic.hline(3, 12, 31, WOOD + 3);
  Canvas ground(S, 2 * S);
  // Rows 0 to 2 of the picture are clear, so the plaster of the upper wall shows above the stones.
  ground.blit(wall_upper(false, false), 0, 0);
  ground.blit(wall_lower(), 0, S);
  cut(out, ground, pic, 1, 2, {});
}

Canvas plant() {
  Canvas c = floor_tile(5);
  Canvas p(S, S);
  p.rect(5, 10, 10, 15, ORANGE + 6);
  p.vline(9, 10, 15, ORANGE + 4);
  p.hline(4, 11, 10, ORANGE + 9);
  // The tree crown routine at a small size; the leaves go over the rim of the pot.
  Canvas leaves = canopy(S, S, 7.5, 6, 5.5, 4.8, 40);
  p.blit(leaves, 0, 0);
  c.blit(p, 0, 0);
  return c;
}

void rug(std::vector<Canvas>& out) {
  Canvas pic(3 * S, 2 * S);
  for (int y = 2; y <= 29; ++y)
    for (int x = 2; x <= 45; ++x) {
      // Distance to the nearest edge of the rug, which gives the border rings. At x = 4, y = 20 it
      // is 2, an orange ring; from 4 on the field begins.
      int e = std::min(std::min(x - 2, 45 - x), std::min(y - 2, 29 - y));
      uint8_t col = e == 0 ? RED + 4 : e < 3 ? ORANGE + 9 : e == 3 ? RED + 4 : RED + 7;
      if (e > 4 && ((x + y) % 6 == 0 || (x - y + 60) % 6 == 0)) col = RED + 9;
      // A diamond around (24, 16), where the sum of both distances is below 6. It comes after the
      // lattice and replaces it there.
      if (e > 4 && std::abs(x - 24) + std::abs(y - 16) < 6)
        col = (std::abs(x - 24) + std::abs(y - 16)) % 2 ? GOLD : ORANGE + 6;
      pic.put(x, y, col);
    }
  Canvas ground(3 * S, 2 * S);
  for (int r = 0; r < 2; ++r)
    for (int q = 0; q < 3; ++q) ground.blit(floor_tile(r * 3 + q), q * S, r * S);
  cut(out, ground, pic, 3, 2, {});
}

// The chimney breast above the fireplace, stone under the ceiling beam.
Canvas chimney() {
  Canvas c = wall_upper(false, true);
  for (int y = 0; y < S; ++y)
    for (int x = 1; x < 15; ++x)
      c.put(x, y, ((x / 4 + (y / 3) % 2 * 2) % 2) ? STONE + 7 : STONE + 9);
  for (int y = 2; y < S; y += 3) c.hline(1, 14, y, STONE + 4);
  c.vline(1, 0, 15, STONE + 11);
  c.vline(14, 0, 15, STONE + 4);
  return c;
}

Canvas crops() {
  Canvas c(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x)
      c.put(x, y, y % 8 == 7 ? SAND + 3 : (noise(x, y, 50) < 60 ? WOOD + 5 : WOOD + 6));
  for (int k = 0; k < 4; ++k) {
    // k counts row by row: k = 3 gives the plant at (12, 11.5).
    double cx = 4 + (k % 2) * 8, cy = 3.5 + (k / 2) * 8;
    // A fresh canvas for each plant, so its outline is complete even where plants come close.
    Canvas leaf(S, S);
    leaf.ellipse(cx, cy, 3.2, 2.6, GRASS + 10);
    leaf.ellipse(cx - 0.5, cy - 0.5, 1.6, 1.2, GRASS + 13);
    leaf.put(int(cx) + 1, int(cy) + 1, GRASS + 7);
    leaf.outline(GRASS + 3);
    c.blit(leaf, 0, 0);
  }
  return c;
}

}  // namespace

Sheet draw_tiles() {
  // The cells are unnamed and known by position only: anything inserted or reordered shifts the
  // index of all later tiles. In total there are 135, which fill 17 rows of eight.
  Sheet s{S, S, 8, {}};
  std::vector<Canvas>& t = s.cells;
  for (int k = 0; k < 4; ++k) {
    Canvas g = grass_tile(k);
    if (k == 1)
      for (int i = 0; i < 2; ++i) g.put(4 + i * 7, 4 + i * 6, GRASS + 11);
    t.push_back(g);
  }
  t.push_back(flowers(RED + 10, RED + 12));
  t.push_back(flowers(SKY, WHITE));
  t.push_back(bush());
  t.push_back(rock());
  // The loop variable is the neighbour mask, so a path tile is at 8 + mask and a water tile at 24
  // + mask. A path that continues left and right has mask 2 + 8 = 10 and index 18.
  for (int m = 0; m < 16; ++m) t.push_back(path_tile(m));
  for (int m = 0; m < 16; ++m) t.push_back(water_tile(m));
  // From here one call may add several cells: the trees take 3 and 10 and the houses 22 each,
  // which puts the first fence at index 97.
  small_tree(t);
  big_tree(t);
  house(t, RED);
  house(t, WATER);
  t.push_back(fence(false));
  t.push_back(fence(true));
  t.push_back(fence_post());
  t.push_back(hedge());
  t.push_back(sign());
  t.push_back(barrel());
  t.push_back(crate());
  well(t);
  t.push_back(floor_tile(0));
  t.push_back(floor_tile(1));
  t.push_back(wall_upper(false, true));
  t.push_back(wall_upper(true, false));
  t.push_back(wall_lower());
  t.push_back(shelf());
  t.push_back(wall_side());
  t.push_back(wall_front(false));
  t.push_back(wall_front(true));
  table(t);
  t.push_back(chair());
  bed(t);
  fireplace(t);
  t.push_back(plant());
  rug(t);
  t.push_back(crops());
  t.push_back(wall_upper(false, false));
  t.push_back(chimney());
  t.push_back(Canvas(S, S, BLACK));
  return s;
}

Canvas draw_attr_tiles() {
  const uint8_t colours[6] = {GREY + 6, RED + 9, ORANGE + 9, YELLOW, GRASS + 10, WATER + 10};
  Canvas c(6 * S, S);
  for (int k = 0; k < 6; ++k) {
    c.rect(k * S, 0, k * S + 15, 15, colours[k]);
    // The inside is two steps darker than the border. YELLOW stands alone in the palette and two
    // below it is a hair colour, so it is paired with GOLD.
    c.rect(k * S + 1, 1, k * S + 14, 14, uint8_t(colours[k] == YELLOW ? GOLD : colours[k] - 2));
    // The ticks tell the markers apart without relying on colour: marker 0 has none and marker 5
    // has five, two pixels apart.
    for (int d = 0; d < k; ++d)
      c.rect(k * S + 3 + d * 2, 6, k * S + 3 + d * 2, 9, WHITE);  // k ticks
  }
  return c;
}
