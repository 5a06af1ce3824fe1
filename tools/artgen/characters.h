// The cast: one description per character, drawn as 16 x 24 walking sprites and as portraits.
#pragma once
#include <vector>

#include "canvas.h"

enum class Hair { Short, Bun, Pigtails, Bald, Hat };
enum class Clothes { Tunic, Robe, Dress, Overalls };

struct Character {
  const char* name;
  uint8_t skin;  // a SKIN-ramp colour for the lit side
  uint8_t hair;  // lit hair colour; 2 and 4 below it are its shades
  Hair hair_style;
  uint8_t cloth;  // lit clothing colour
  Clothes clothes;
  uint8_t legs;  // trousers or stockings
  bool beard;
  bool apron;
};

// In sprite bank order: eight images each, sprite_base = index * 8.
const std::vector<Character>& cast();
enum { PLAYER, ELDER, MERCHANT, GIRL, BOY, FARMER };

// Eight images a character, in the order given.
Sheet draw_sprites(const std::vector<Character>& people);
// Portraits of the three speakers: W5 the merchant, M7 the elder, M6 the player.
Canvas draw_portrait(const Character& who, int width, int height);
