/*
 * Paints a head-and-shoulders portrait of one character in layers, from back to front. The
 * background goes on one canvas and the figure on another, so that the outline follows the figure
 * alone before it is laid over the background. Within the figure the order is clothes, neck, head,
 * hair, face and beard, each covering part of what came before. The frame comes last, over the
 * body where it runs off the edge.
 */
#include <algorithm>
#include <cmath>

#include "characters.h"

namespace {

// Light from the upper left: brighter there, darker to the lower right, with a dithered step.
void shade_shape(Canvas& c, uint8_t base, double cx, double cy, double rx, double ry) {
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      // Recolours just the pixels that still hold exactly base, so a shape must be shaded before
      // details cover it, and any other area in the same colour would be shaded as well.
      if (c.get(x, y) != base) continue;
      double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
      double light = -0.55 * u - 0.45 * v;
      // Positive light means upper left. At u = v = -0.7 light is 0.7 and the step is +1; at u = v
      // = 0.7 it is -0.7 and the step is -3. base therefore needs three ramp entries below it and
      // one above.
      int s = light > 0.45 ? 1 : light < -0.6 ? -3 : light < -0.3 ? -2 : 0;
      // On odd pixels the middle steps soften by one, which makes a checkerboard between
      // neighbouring tones.
      if (s == -2 && ((x + y) & 1)) s = -1;
      if (s == 1 && ((x + y) & 1)) s = 0;
      c.put(x, y, uint8_t(base + s));
    }
}

// x, y is the top left of a white four pixels wide and two high. Iris, pupil and glint overwrite
// each other in that order.
void eye(Canvas& c, int x, int y, uint8_t iris) {
  c.hline(x - 1, x + 4, y - 1, INK);
  c.hline(x, x + 3, y, WHITE);
  c.hline(x, x + 3, y + 1, WHITE);
  c.rect(x + 1, y, x + 2, y + 1, iris);
  c.put(x + 2, y + 1, INK);
  c.put(x + 1, y, WHITE);
  c.hline(x, x + 3, y + 2, GREY + 9);
}

}  // namespace

Canvas draw_portrait(const Character& who, int width, int height) {
  Canvas pic(width, height);
  // Background: a dusk-blue wash, dithered into a lighter band behind the head.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int band = (y * 4) / height;
      // FRAME_MID gets lighter as the index falls, so b is the lighter of the two. Bands 0 and 1
      // use 214 with 213, bands 2 and 3 use 213 with 212, and only the odd bands are dithered.
      uint8_t a = uint8_t(FRAME_MID + 6 - (band > 1 ? 1 : 0)), b = uint8_t(a - 1);
      pic.put(x, y, ((x + y) & 1) && band % 2 ? b : a);
    }
  Canvas fig(width, height);
  // The face sits 36 rows above the bottom of a short frame; a tall frame shows more of the body.
  const double cx = width / 2.0, cy = std::min(height - 36.0, 42.0);
  // In a 64-row picture cy is 28 and chest is 66, below the frame: the rectangle under it draws
  // nothing and only the top of the shoulder ellipse shows. In a 90-row picture chest is 80 and
  // the body fills rows 80 to 89.
  const int chest = int(cy) + 38;
  const uint8_t skin = who.skin, cloth = who.cloth;
  // Shoulders and neck.
  fig.ellipse(cx, chest, 21, 16, cloth);
  fig.rect(int(cx) - 20, chest, int(cx) + 20, height - 1, cloth);
  shade_shape(fig, cloth, cx, chest - 8, 21, 14 + (height - chest));
  if (who.apron) {
    fig.rect(int(cx) - 8, chest - 10, int(cx) + 8, height - 1, GREY + 14);
    fig.hline(int(cx) - 8, int(cx) + 8, chest - 10, GREY + 12);
    fig.vline(int(cx) + 8, chest - 9, height - 1, GREY + 12);
  }
  if (who.clothes == Clothes::Overalls || who.clothes == Clothes::Tunic) {
    fig.line(int(cx) - 5, chest - 14, int(cx), chest - 9, shade(cloth, -4));
    fig.line(int(cx) + 5, chest - 14, int(cx), chest - 9, shade(cloth, -4));
  }
  fig.rect(int(cx) - 5, int(cy) + 10, int(cx) + 4, chest - 13, shade(skin, -2));
  fig.hline(int(cx) - 5, int(cx) + 4, int(cy) + 12, shade(skin, -4));
  // Head and ears.
  fig.ellipse(cx - 12, cy + 1, 2.6, 4, shade(skin, -1));
  fig.ellipse(cx + 12, cy + 1, 2.6, 4, shade(skin, -3));
  fig.ellipse(cx, cy, 11.5, 14.5, skin);
  shade_shape(fig, skin, cx, cy, 11.5, 14.5);
  uint8_t h = who.hair, hs = shade(who.hair, -2), hd = shade(who.hair, -4);
  // Fills the part of an ellipse above a hairline that lies depth rows over cy in the middle and
  // drops by up to 9 rows towards the sides, leaving the forehead free. The colour tests run from
  // weakest to strongest, so the highlight wins.
  auto hair_cap = [&](double top, double depth) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        double u = (x + 0.5 - cx) / 12.5, v = (y + 0.5 - (cy - 2)) / 15.5;
        if (u * u + v * v > 1.0 || y > cy - depth + std::fabs(u) * 9 || y < top) continue;
        uint8_t col = u > 0.35 ? hs : h;
        // Halving y makes the dark flecks two rows tall, like strands.
        if (noise(x, y / 2, 70) < 40) col = hd;
        if (u < -0.2 && v < -0.7 && ((x + y) & 1)) col = shade(h, 1);
        fig.put(x, y, col);
      }
  };
  switch (who.hair_style) {
    case Hair::Short:
      hair_cap(0, 7);
      fig.ellipse(cx - 10, cy - 4, 2.5, 6, h);
      fig.ellipse(cx + 10, cy - 4, 2.5, 6, hs);
      break;
    case Hair::Bun:
      // The bun is drawn before the cap, which then covers its lower edge.
      fig.ellipse(cx, cy - 17, 7, 6, hs);
      fig.ellipse(cx - 1, cy - 18, 4, 3, h);
      hair_cap(0, 8);
      fig.ellipse(cx - 11, cy + 2, 3, 10, h);
      fig.ellipse(cx + 11, cy + 2, 3, 10, hs);
      fig.rect(int(cx) + 3, int(cy) - 14, int(cx) + 5, int(cy) - 13, RED + 10);  // hairpin
      break;
    case Hair::Bald:
      fig.ellipse(cx - 11, cy - 1, 2.8, 6, h);
      fig.ellipse(cx + 11, cy - 1, 2.8, 6, hs);
      fig.ellipse(cx - 4, cy - 10, 3, 1.6, shade(skin, 2));
      fig.hline(int(cx) - 4, int(cx) + 3, int(cy) - 7, shade(skin, -2));
      break;
    case Hair::Pigtails:
    case Hair::Hat: hair_cap(0, 8); break;
  }
  // Face.
  const int ey = int(cy) - 1;
  uint8_t iris = who.hair_style == Hair::Bun ? WOOD + 5 : WATER + 6;
  eye(fig, int(cx) - 8, ey, iris);
  eye(fig, int(cx) + 3, ey, iris);
  // The bald head's brows are grey and do not depend on the hair colour.
  uint8_t brow = who.hair_style == Hair::Bald ? GREY + 12 : shade(who.hair, -5);
  fig.hline(int(cx) - 8, int(cx) - 5, ey - 4, brow);
  fig.hline(int(cx) + 4, int(cx) + 7, ey - 4, brow);
  fig.put(int(cx) - 9, ey - 3, brow);
  fig.put(int(cx) + 8, ey - 3, brow);
  fig.vline(int(cx) + 1, ey + 3, ey + 6, shade(skin, -3));
  fig.put(int(cx), ey + 7, shade(skin, -4));
  fig.put(int(cx) + 2, ey + 7, shade(skin, -4));
  if (who.clothes == Clothes::Dress) {
    fig.put(int(cx) - 8, ey + 5, PINK + 5);
    fig.put(int(cx) - 7, ey + 6, PINK + 5);
    fig.put(int(cx) + 6, ey + 5, PINK + 4);
  }
  fig.hline(int(cx) - 3, int(cx) + 3, ey + 10, RED + 5);
  fig.hline(int(cx) - 2, int(cx) + 2, ey + 11,
            uint8_t(who.clothes == Clothes::Dress ? RED + 9 : skin - 1));
  if (who.beard) {
    for (int y = ey + 5; y < chest - 6; ++y)
      for (int x = 0; x < width; ++x) {
        double u = (x + 0.5 - cx) / 11.5, v = (y + 0.5 - (ey + 8)) / 16.0;
        // Leaves a gap for the mouth: rows ey + 9 to ey + 11, within three pixels of the centre.
        if (u * u + v * v > 1.0 || (y > ey + 8 && y < ey + 12 && std::fabs(x - cx) < 4)) continue;
        uint8_t col = u > 0.3 ? GREY + 12 : GREY + 14;
        if ((x + y) % 3 == 0) col = GREY + 11;
        fig.put(x, y, col);
      }
    fig.hline(int(cx) - 6, int(cx) + 6, ey + 8, GREY + 15);  // moustache
    fig.hline(int(cx) - 5, int(cx) + 5, ey + 9, GREY + 13);
    // Redrawn because the moustache and beard change the rows around the lips.
    fig.hline(int(cx) - 3, int(cx) + 2, ey + 10, RED + 4);
    fig.hline(int(cx) - 8, int(cx) - 5, ey - 6, shade(skin, -3));  // lines of age
  }
  fig.outline(INK);
  pic.blit(fig, 0, 0);
  // Frame: light inner line inside a mid outer line, as the dialogue panel's.
  for (int k = 0; k < 2; ++k) {
    // The outer ring is k = 0 and the inner one k = 1, each inset by k on all four sides.
    uint8_t col = k == 0 ? FRAME_MID : FRAME_LIGHT;
    pic.hline(k, width - 1 - k, k, col);
    pic.hline(k, width - 1 - k, height - 1 - k, col);
    pic.vline(k, k, height - 1 - k, col);
    pic.vline(width - 1 - k, k, height - 1 - k, col);
  }
  pic.hline(2, width - 3, 2, FRAME_MID + 2);
  pic.vline(2, 2, height - 3, FRAME_MID + 2);
  return pic;
}
