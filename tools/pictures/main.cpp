// pictures DATA_DIR OUT_DIR: the figures of docs/formats.md, the menu icon and the web page's
// icons, drawn from the game's data files by the engine's own drawing code, as the game would
// show them.
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas.h"
#include "images/raw_image.h"
#include "images/sprite_bank.h"
#include "platform/data_files.h"
#include "story/dialogue.h"
#include "story/script_lines.h"
#include "story/script_syntax.h"
#include "story/talk.h"
#include "text/fonts.h"
#include "text/text.h"
#include "video/blit.h"
#include "video/frames.h"
#include "video/palette.h"
#include "video/primitives.h"
#include "world/actor_drawing.h"
#include "world/actors.h"
#include "world/map.h"

namespace {

constexpr uint8_t MENU_TEXT = 112;  // the gradients the game's own text starts from
constexpr uint8_t SPEAKER_TEXT = 136;
constexpr uint8_t DIALOGUE_TEXT = 192;
constexpr int SCALE = 2;
constexpr int16_t SHADE_PERCENT = 50;  // as the game darkens under its panel
constexpr int16_t GLYPH_WIDTH = 8;
const char* const SCENE = "VILLAGE";
const char* const SPEAKER_SCENE = "HOUSE";

struct Pictures {
  std::string out;
  std::vector<uint8_t> palette;
  uint8_t bright;
  uint8_t dark;

  void write(const char* name, const Cut& cut, int scale = SCALE) const {
    write_cut(out + "/" + name, cut, scale, palette);
  }
};

void need(bool loaded) {
  if (!loaded) throw std::runtime_error(last_load_error());
}

void load_scene(const char* scene) {
  need(load_map_file((std::string(scene) + ".MAP").c_str()));
  need(load_actor_file((std::string(scene) + ".DAT").c_str()));
  centre_camera_on(0);
}

// Text as the menu draws it (a gradient from colour), or flat in one colour for marks.
void label(int16_t x, int16_t y, uint8_t colour, const char* text, bool flat = false) {
  text_colour = colour;
  text_gradient = flat ? 0 : 1;
  ascii_printf(x, y, "%s", text);
  text_gradient = 1;
}

// The player's eight images in their order in the bank, with their numbers from its first.
void character(const Pictures& p) {
  clear_back_buffer(p.dark);
  const char* const facings[] = {"up", "down", "left", "right"};
  constexpr int16_t PITCH = 39;
  for (int16_t i = 0; i < 8; ++i) {
    const int16_t x = int16_t(8 + i * PITCH);
    blit_image_keyed(x, 4, sprite_bank[i]);
    char number[4];
    std::snprintf(number, sizeof number, "%d", i);
    label(int16_t(x + 4), 30, MENU_TEXT, number);
  }
  for (int16_t f = 0; f < 4; ++f) {
    const int16_t centre = int16_t(8 + f * 2 * PITCH + PITCH / 2 + 8);
    label(int16_t(centre - int16_t(std::strlen(facings[f])) * GLYPH_WIDTH / 2), 48, MENU_TEXT,
          facings[f]);
  }
  p.write("character.png", {0, 0, 320, 68});
}

// The demo village as the game shows it, each cell's attribute code written over it.
void attributes(const Pictures& p) {
  load_scene(SCENE);
  draw_scene();
  for (int16_t row = int16_t(camera_y / CELL_SIZE); row <= (camera_y + FRAME_HEIGHT) / CELL_SIZE;
       ++row) {
    for (int16_t col = int16_t(camera_x / CELL_SIZE); col <= (camera_x + FRAME_WIDTH) / CELL_SIZE;
         ++col) {
      uint8_t tile = 0, attr = 0;
      if (!map_cell(col, row, &tile, &attr) || attr == ATTR_NONE) continue;
      char code[2] = {char('0' + attr), 0};
      label(int16_t(col * CELL_SIZE - camera_x + 4), int16_t(row * CELL_SIZE - camera_y), p.bright,
            code, true);
    }
  }
  p.write("attributes.png", {0, 0, FRAME_WIDTH, FRAME_HEIGHT});
}

// The first speaker line of the speaker's portrait in the scene's script and the lines after it.
std::vector<std::string> speaker_lines(const char* scene, const Speaker& speaker) {
  ScriptLines lines;
  need(lines.open((std::string(scene) + ".TLK").c_str()));
  std::vector<std::string> found;
  char line[SCRIPT_LINE_BYTES];
  while (lines.next(line) && found.size() < 3) {
    const bool is_text = script_line_kind(line) == LINE_TEXT;
    if (found.empty() && (line[0] != '[' || !prefix_match(line + 1, speaker.name))) continue;
    if (!is_text) break;
    found.push_back(line);
  }
  return found;
}

// The dialogue panel over the map, with a speaker's portrait and lines, and its measures.
void panel(const Pictures& p) {
  load_scene(SPEAKER_SCENE);
  redraw_dialogue();
  const Speaker& speaker = speakers[1];
  need(draw_portrait(speaker.x, speaker.y, speaker.portrait));
  const std::vector<std::string> lines = speaker_lines(SPEAKER_SCENE, speaker);
  for (size_t row = 0; row < lines.size(); ++row) {
    text_colour = row == 0 ? SPEAKER_TEXT : DIALOGUE_TEXT;
    text_printf(12, int16_t(141 + 17 * row), "%s", lines[row].c_str());
  }
  shade_rect(60, 2, 317, 69);
  label(64, 4, p.bright, "panel: (5,140) to (314,194)", true);
  label(64, 20, p.bright, "rows: x 12, y 141, 158, 175", true);
  label(64, 36, p.bright, "37 bytes a row, 8 pixels a byte", true);
  char portrait[64];
  Image* image = load_raw_image(speaker.portrait);
  need(image != nullptr);
  std::snprintf(portrait, sizeof portrait, "portrait: %d x %d at (%d,%d)", image_width(image),
                image_height(image), speaker.x, speaker.y);
  free_image(image);
  label(64, 52, p.bright, portrait, true);
  p.write("panel.png", {0, 0, FRAME_WIDTH, FRAME_HEIGHT});
}

// Each speaker's portrait with its file and size.
void portraits(const Pictures& p) {
  clear_back_buffer(p.dark);
  for (int i = 0; i < SPEAKER_COUNT; ++i) {
    const int16_t x = int16_t(8 + i * 104);
    Image* image = load_raw_image(speakers[i].portrait);
    need(image != nullptr);
    blit_image_keyed(x, 4, image);
    char size[32];
    std::snprintf(size, sizeof size, "%d x %d", image_width(image), image_height(image));
    free_image(image);
    label(x, 98, MENU_TEXT, speakers[i].portrait);
    label(x, 114, MENU_TEXT, size);
  }
  p.write("portraits.png", {0, 0, 320, 134});
}

// The menu icon: the player facing down on the ground it starts on.
void icon(const Pictures& p) {
  load_scene(SCENE);
  clear_back_buffer(p.dark);
  uint8_t tile = 0, attr = 0;
  map_cell(int16_t(actors[0].x / CELL_SIZE), int16_t(actors[0].y / CELL_SIZE), &tile, &attr);
  for (int16_t y = 0; y < 2; ++y)
    for (int16_t x = 0; x < 2; ++x)
      blit_image(int16_t(x * CELL_SIZE), int16_t(y * CELL_SIZE), tile_image(tile));
  blit_image_keyed(4, 0, sprite_bank[2]);
  p.write("rpg.png", {0, 0, 24, 24});
  // The web page's icons: square, at the two sizes an installed web app asks for, the player in
  // the middle of two by two cells.
  for (int16_t y = 0; y < 2; ++y)
    for (int16_t x = 0; x < 2; ++x)
      blit_image(int16_t(x * CELL_SIZE), int16_t(y * CELL_SIZE), tile_image(tile));
  blit_image_keyed(8, 4, sprite_bank[2]);
  p.write("icon-192.png", {0, 0, 32, 32}, 6);
  p.write("icon-512.png", {0, 0, 32, 32}, 16);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pictures DATA_DIR OUT_DIR\n");
    return 2;
  }
  try {
    set_data_folder(argv[1]);
    need(alloc_buffers());
    need(load_palette_file("RPG.PAL"));
    build_shade_table(SHADE_PERCENT);
    need(load_fonts());
    need(load_sprite_bank("TILE.SPR", tile_bank, &tile_count));
    need(load_sprite_bank("SPRITE.SPR", sprite_bank, &sprite_count));
    Pictures p{argv[2], {}, 0, 0};
    std::string bytes;
    need(read_data_file("RPG.PAL", {65536, "a palette file"}, bytes));
    p.palette.assign(bytes.begin(), bytes.begin() + PALETTE_BYTES);
    p.bright = brightest_colour(p.palette);
    p.dark = darkest_colour(p.palette);
    character(p);
    attributes(p);
    panel(p);
    portraits(p);
    icon(p);
    free_buffers();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pictures: %s\n", e.what());
    return 1;
  }
  return 0;
}
