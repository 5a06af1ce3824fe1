/*
 * Paints walking sprites pixel by pixel on 16 x 24 canvases. draw_sprites asks sprite for two
 * steps of each of the four views of a person; sprite paints the body, lays the head over it and
 * then outlines the joined figure. Darker tones are found by moving a character's own colours down
 * their ramps with shade. cast holds the demo's people, but the drawing takes its list as an
 * argument, so another cast is drawn in the same way.
 */
#include "characters.h"

namespace {

constexpr int W = 16, H = 24;
// draw_sprites writes the views in this order: images 0 and 1 are up, 2 and 3 down, 4 and 5 left,
// 6 and 7 right.
enum Dir { UP, DOWN, LEFT, RIGHT };

// Head and hair for a view: front (down), back (up) or profile looking left.
void head(Canvas& c, const Character& who, Dir d) {
  const double cx = d == LEFT ? 7.0 : 7.5, cy = 7.2;
  c.ellipse(cx, cy, 4.6, 4.7, who.skin);
  // Darkens pixels of the exact skin colour from x 10 on. The scan covers the whole canvas with
  // the body already on it; the lit hands stay as they are because they lie at x 9 or less.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (c.get(x, y) == who.skin && x > cx + 2) c.put(x, y, shade(who.skin, -2));
  uint8_t h = who.hair, hs = shade(who.hair, -2), hd = shade(who.hair, -4);
  // Clear pixels are skipped, so the loose rectangles passed in below are trimmed to the round
  // shape of the head. This works because the body starts at row 12, below the hair.
  auto hair_px = [&](int x, int y) {
    if (c.get(x, y) == CLEAR) return;
    c.put(x, y, x > cx + 1 ? hs : h);  // the shaded side away from the light
  };
  // For this style the hair colour is the colour of the hat. It is drawn straight onto the canvas,
  // without hair_px, since the brim is wider than the head.
  if (who.hair_style == Hair::Hat) {
    c.hline(1, 14, 5, h);
    c.hline(2, 13, 6, hd);
    c.rect(4, 1, 11, 4, h);
    c.hline(4, 11, 4, RED + 7);
    c.put(5, 2, shade(h, 2));
    if (d == UP) c.rect(3, 6, 12, 10, hs);
  } else if (who.hair_style != Hair::Bald) {
    for (int y = 2; y <= 5; ++y)
      for (int x = 2; x <= 13; ++x) hair_px(x, y);
    if (d == DOWN) {
      c.vline(3, 5, 8, h);
      c.vline(12, 5, 8, hs);
      c.put(6, 6, h);
      c.put(9, 6, hs);
      c.put(5, 6, h);
    } else if (d == UP) {
      for (int y = 6; y <= 11; ++y)
        for (int x = 2; x <= 13; ++x) hair_px(x, y);
      c.vline(7, 4, 10, hd);
    } else {
      for (int y = 6; y <= 10; ++y)
        for (int x = 7; x <= 12; ++x) hair_px(x, y);
      c.put(6, 6, h);
      c.put(3, 6, h);
      c.put(8, 8, shade(who.skin, -1));  // ear
    }
    if (who.hair_style == Hair::Bun) {
      // The profile looks left, so the bun sits behind the head at the right; in the other views
      // it stands on the crown.
      if (d == LEFT)
        c.ellipse(11.5, 4, 2.1, 2.1, hs);
      else
        c.ellipse(7.5, 1.8, 2.6, 2, d == UP ? hs : h);
    }
    if (who.hair_style == Hair::Pigtails) {
      if (d != LEFT) {
        c.rect(1, 6, 2, 10, h);
        c.rect(13, 6, 14, 10, hs);
        c.put(1, 6, RED + 10);
        c.put(14, 6, RED + 10);
      } else {
        c.rect(12, 6, 13, 10, hs);
        c.put(12, 6, RED + 10);
      }
    }
  } else {
    // White fringe around a bald crown.
    if (d == DOWN) {
      c.vline(3, 5, 9, h);
      c.vline(12, 5, 9, hs);
      c.put(4, 4, h);
      c.put(11, 4, hs);
    } else if (d == UP) {
      for (int y = 8; y <= 11; ++y)
        for (int x = 2; x <= 13; ++x) hair_px(x, y);
      c.put(3, 7, h);
      c.put(12, 7, hs);
    } else {
      for (int y = 5; y <= 10; ++y)
        for (int x = 8; x <= 12; ++x) hair_px(x, y);
    }
    // A highlight on the bald crown, at x 6 in each view, since cx is 7.0 or 7.5 and int drops the
    // fraction.
    c.put(int(cx) - 1, 3, shade(who.skin, 2));
  }
  // The face is painted after the hair so that the hair cannot cover the eyes. The back view has
  // no face.
  if (d == DOWN) {
    c.vline(5, 7, 8, INK);
    c.vline(10, 7, 8, INK);
    c.put(4, 9, shade(who.skin, -1));
    c.put(11, 9, shade(who.skin, -3));
    c.hline(7, 8, 10, shade(who.skin, -5));
  } else if (d == LEFT) {
    c.vline(4, 7, 8, INK);
    c.put(2, 8, who.skin);  // nose
    c.put(3, 10, shade(who.skin, -5));
  }
  if (who.beard && d != UP) {
    if (d == DOWN) {
      c.rect(4, 9, 11, 12, GREY + 14);
      c.rect(5, 13, 10, 14, GREY + 13);
      c.hline(6, 9, 15, GREY + 12);
      // The beard has just covered the mouth on row 10, so it is drawn again in grey.
      c.hline(7, 8, 10, GREY + 10);
      c.put(11, 10, GREY + 11);
      c.put(11, 11, GREY + 11);
    } else {
      c.rect(2, 9, 6, 12, GREY + 14);
      c.rect(3, 13, 5, 14, GREY + 12);
    }
  }
}

// Body from the neck down; step 0 or 1 picks the walking pose.
void body(Canvas& c, const Character& who, Dir d, int step) {
  // Cloth has three tones for the light from the left: the given colour, two steps down, and four
  // steps down.
  uint8_t cl = who.cloth, cs = shade(who.cloth, -2), cd = shade(who.cloth, -4);
  uint8_t lg = who.legs, ls = shade(who.legs, -2);
  const uint8_t shoe = WOOD + 3;
  bool long_skirt = who.clothes == Clothes::Robe || who.clothes == Clothes::Dress;
  if (d == LEFT) {
    // Profile: legs apart on step 0, together on step 1; one arm swings.
    if (step == 0) {
      c.rect(3, 19, 5, 21, lg);
      c.rect(9, 19, 11, 21, ls);
      c.hline(2, 5, 22, shoe);
      c.hline(9, 12, 22, shoe);
    } else {
      c.rect(6, 19, 9, 21, lg);
      c.hline(5, 9, 22, shoe);
    }
    c.rect(5, 12, 10, 18, cl);
    c.vline(10, 12, 18, cs);
    c.vline(9, 13, 18, cs);
    if (long_skirt) {
      // The skirt widens as it falls: x 4 to 11 on row 17, 3 to 11 on row 19 and 2 to 12 on row
      // 21, where the hem is darkest.
      for (int y = 17; y <= 21; ++y)
        c.hline(4 - (y - 17) / 2, 11 + (y - 17) / 3, y, y == 21 ? cd : cl);
      c.vline(10, 17, 21, cs);
    }
    if (who.apron) c.rect(5, 14, 6, 19, GREY + 14);
    int arm = step == 0 ? 6 : 8;
    c.rect(arm, 13, arm + 1, 17, cs);
    c.vline(arm + 1, 13, 17, cd);
    c.rect(arm, 18, arm + 1, 18, who.skin);
    return;
  }
  // Front and back views.
  int lift_l = step == 0 ? 0 : 1, lift_r = step == 0 ? 1 : 0;
  // The lifted leg is a row shorter. On step 0 the left shoe is on row 22 and the right one on row
  // 21; step 1 swaps them.
  c.rect(5, 19, 7, 22 - lift_l, lg);
  c.rect(8, 19, 10, 22 - lift_r, ls);
  c.hline(5, 7, 22 - lift_l, shoe);
  c.hline(8, 10, 22 - lift_r, shoe);
  c.rect(4, 12, 11, 18, cl);
  c.vline(10, 12, 18, cs);
  c.vline(11, 12, 18, cd);
  c.vline(4, 13, 18, shade(cl, 1));
  if (long_skirt) {
    for (int y = 17; y <= 21; ++y) {
      // 0 on rows 17 and 18, 1 on 19 and 20, 2 on 21. The skirt is painted over the legs and hides
      // a lifted shoe on row 21, so one shoe shows at a time.
      int spread = (y - 17) / 2;
      c.hline(4 - spread, 11 + spread, y, cl);
      c.put(11 + spread, y, cd);
      c.put(10 + spread, y, cs);
    }
    c.hline(3, 12, 21, cd);
  }
  if (who.clothes == Clothes::Tunic || who.clothes == Clothes::Overalls) {
    c.hline(4, 11, 17, WOOD + 3);
    if (d == DOWN) c.put(7, 17, GOLD);
  }
  if (who.clothes == Clothes::Overalls && d == DOWN) {
    c.rect(5, 13, 10, 18, WATER + 6);
    c.vline(5, 12, 13, WATER + 6);
    c.vline(10, 12, 13, WATER + 5);
    // Puts the shirt back between the two straps.
    c.rect(6, 12, 9, 12, cl);
    c.put(6, 14, GOLD);
    c.put(9, 14, GOLD);
  }
  if (who.apron && d == DOWN) {
    c.rect(5, 14, 10, 20, GREY + 14);
    c.vline(10, 14, 20, GREY + 12);
    c.hline(5, 10, 14, GREY + 13);
  }
  if (d == DOWN) c.hline(6, 9, 12, shade(who.skin, -3));  // neck shadow
  // Arms swing opposite to the legs.
  int al = step == 0 ? 1 : 0, ar = step == 0 ? 0 : 1;
  c.rect(2, 13, 3, 16 + al, cs);
  c.vline(2, 13, 16 + al, cl);
  c.rect(2, 17 + al, 3, 17 + al, who.skin);
  c.rect(12, 13, 13, 16 + ar, cd);
  c.rect(12, 17 + ar, 13, 17 + ar, shade(who.skin, -2));
}

Canvas sprite(const Character& who, Dir d, int step) {
  Canvas c(W, H);
  // A right view is painted as a left one and mirrored at the end, so its shading is mirrored too
  // and the lit side is on the right.
  Dir view = d == RIGHT ? LEFT : d;
  // The body must come first: a beard reaches down to row 15 over the clothes. The outline comes
  // last so that it runs around both parts together.
  body(c, who, view, step);
  head(c, who, view);
  c.outline(INK);
  if (d == RIGHT) {
    Canvas m(W, H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) m.put(W - 1 - x, y, c.get(x, y));
    return m;
  }
  return c;
}

}  // namespace

const std::vector<Character>& cast() {
  // The order must match the enum of PLAYER, ELDER and the rest, which picks the portraits, and it
  // sets each character's place in the sprite bank.
  static const std::vector<Character> people = {
      {"player", SKIN + 11, HAIR + 3, Hair::Short, WATER + 9, Clothes::Tunic, WOOD + 6, false,
       false},
      {"elder", SKIN + 10, GREY + 14, Hair::Bald, PURPLE + 5, Clothes::Robe, PURPLE + 3, true,
       false},
      {"merchant", SKIN + 11, HAIR + 2, Hair::Bun, LEAF + 9, Clothes::Dress, LEAF + 5, false, true},
      {"girl", SKIN + 12, HAIR + 5, Hair::Pigtails, RED + 10, Clothes::Dress, RED + 6, false,
       false},
      {"boy", SKIN + 11, ORANGE + 8, Hair::Short, SAND + 12, Clothes::Tunic, WATER + 6, false,
       false},
      {"farmer", SKIN + 9, SAND + 12, Hair::Hat, GRASS + 9, Clothes::Overalls, WATER + 6, false,
       false},
  };
  return people;
}

Sheet draw_sprites(const std::vector<Character>& people) {
  Sheet s{W, H, 8, {}};
  for (const Character& who : people)
    for (Dir d : {UP, DOWN, LEFT, RIGHT})
      for (int step = 0; step < 2; ++step) s.cells.push_back(sprite(who, d, step));
  return s;
}
