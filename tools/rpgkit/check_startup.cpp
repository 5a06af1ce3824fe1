/*
 * Loads the palette, fonts and image banks through the game's own loaders, turns each refusal into
 * a warning, and compares the sizes of the palette and fonts that did load. check_startup_files
 * has to run first, because the two bank flags start false and nothing else sets them.
 * check_portraits works from the speaker rows gathered from the scripts, and skips speakers found
 * in game_file.cast, so the cast must be filled in before it runs.
 */
#include "check_startup.h"

#include <string>

#include "check_script.h"
#include "images/raw_image.h"
#include "images/sprite_bank.h"
#include "platform/data_files.h"
#include "story/cast.h"
#include "story/game_file.h"
#include "text/fonts.h"
#include "video/image.h"
#include "video/palette.h"

namespace {

constexpr int DIALOGUE_PANEL_TOP = 140;  // a portrait stands above the panel, not over it

bool tiles_loaded = false;
bool sprites_loaded = false;

// The command that makes each file the game needs before its scenes.
struct Maker {
  // Compared with the last four characters of a name, so an entry must be exactly four characters,
  // dot included.
  const char* extension;
  const char* command;
};
const Maker MAKERS[] = {{".PAL", "rpgkit pal build"},
                        {".FNT", "rpgkit font build"},
                        {".SPR", "rpgkit spr build"},
                        {".FCE", "rpgkit fce build"}};

// Gives the tail of a warning: "RPG.PAL" yields "; make it with rpgkit pal build", while an
// extension outside the table yields "". The comparison is case-sensitive.
std::string how_to_make(const std::string& name) {
  for (const Maker& maker : MAKERS) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, maker.extension) == 0)
      return std::string("; make it with ") + maker.command;
  }
  return "";
}

// A warning, saying what follows and what to do, when the game's loader refused the file.
bool loaded_or_warn(const char* name, bool loaded, const std::string& consequence,
                    CheckReport& report) {
  if (loaded) return true;
  const bool there = data_file_exists(name);
  // The loader's error text is used just for a file that exists; an absent one is simply called
  // missing.
  const std::string why = there ? "the game refuses it: " + last_load_error() : "missing";
  report.warn(shown_path(name), 0, why + "; " + consequence + how_to_make(name));
  return false;
}

bool startup_file(const char* name, bool loaded, CheckReport& report) {
  return loaded_or_warn(name, loaded, "the game does not start without it", report);
}

// The loaders take the first bytes they need: more after them is never read, and a font that
// is too short leaves the rest of its glyphs blank.
void check_size(const char* name, size_t expected, CheckReport& report) {
  std::string bytes;
  // A failed read ends the check silently; callers come here only after the loader has accepted
  // the file.
  if (!read_data_file(name, {SOURCE_FILE_MAX_BYTES, "a data file"}, bytes)) return;
  const std::string size = std::to_string(bytes.size()) + " bytes";
  if (bytes.size() > expected)
    report.note(
        shown_path(name), 0,
        size + ": the game reads the first " + std::to_string(expected) + " and never the rest");
  if (bytes.size() < expected)
    report.warn(shown_path(name), 0,
                size + ", the game reads " + std::to_string(expected) +
                    ": the glyphs past the end are blank");
}

}  // namespace

void check_startup_files(CheckReport& report) {
  // The size is compared only after a successful load, so a missing or refused file gets one
  // warning, not two.
  if (startup_file("RPG.PAL", load_palette_file("RPG.PAL"), report))
    check_size("RPG.PAL", PALETTE_BYTES, report);
  if (startup_file("ENGLISH.FNT", load_latin_font("ENGLISH.FNT"), report))
    check_size("ENGLISH.FNT", LATIN_FONT_BYTES, report);
  if (startup_file("HANGUL.FNT", load_hangul_font("HANGUL.FNT"), report))
    check_size("HANGUL.FNT", HANGUL_FONT_BYTES, report);
  tiles_loaded =
      startup_file("TILE.SPR", load_sprite_bank("TILE.SPR", tile_bank, &tile_count), report);
  sprites_loaded = startup_file("SPRITE.SPR",
                                load_sprite_bank("SPRITE.SPR", sprite_bank, &sprite_count), report);
}

bool tile_bank_loaded() { return tiles_loaded; }
bool sprite_bank_loaded() { return sprites_loaded; }

void check_portraits(const std::map<int, ScriptPlace>& speaker_rows, CheckReport& report) {
  const std::vector<Speaker> table = game_speakers();
  for (const auto& [row, first] : speaker_rows) {
    // The row is used as an index without a range check, so the keys must be rows of
    // game_speakers().
    const Speaker& speaker = table[size_t(row)];
    // The cast's portraits are checked with GAME.TXT, whatever speaker lines name.
    bool listed = false;
    for (const CastMember& member : game_file.cast) listed |= member.name == speaker.name;
    if (listed) continue;
    const char* name = speaker.portrait;
    Image* image = load_raw_image(name);
    if (!loaded_or_warn(name, image != nullptr,
                        "speaker lines name its speaker (first at " +
                            report.place(first.file, first.line) + "), and no portrait is drawn",
                        report))
      continue;
    // This is the first row below the portrait. From row 40, a height of 100 gives 140 and passes;
    // 101 gives 141, and the note names row 140 as the last one covered.
    const int bottom = speaker.y + image_height(image);
    if (bottom > DIALOGUE_PANEL_TOP)
      report.note(shown_path(name), 0,
                  "portrait of " + std::to_string(image_width(image)) + " x " +
                      std::to_string(image_height(image)) + " drawn from row " +
                      std::to_string(speaker.y) + " reaches row " + std::to_string(bottom - 1) +
                      ", into the dialogue panel (from row 140)");
    free_image(image);
  }
}
