/*
 * Reads the game file into the shared game_file, then loads the pictures it names to find those
 * that are missing, refused or badly placed. A failed read ends the check with one warning,
 * because the later steps work from what was read. Problems with a picture are reported at the
 * game file's line that names it, except a differing palette, which is reported against the
 * picture itself.
 */
#include "check_game_file.h"

#include <cstring>
#include <string>

#include "check_script.h"
#include "images/pcx.h"
#include "images/raw_image.h"
#include "platform/data_files.h"
#include "story/game_file.h"
#include "video/image.h"
#include "video/palette.h"

namespace {

constexpr int PANEL_FRAME_TOP = 137;  // the outer line of the dialogue panel's frame
constexpr int SCREEN_WIDTH = 320;

std::string size_of(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

void check_title_picture(CheckReport& report) {
  const GameFile& file = game_file;
  if (file.title_picture.empty()) return;
  const std::string where = shown_path(GAME_FILE_NAME);
  PcxPicture picture;
  // A failed load has two causes worth telling apart: a file that exists was refused, and the
  // loader's last error says why; otherwise it is missing.
  if (!load_pcx_picture(file.title_picture.c_str(), picture)) {
    const std::string why = data_file_exists(file.title_picture)
                                ? "the game refuses it: " + last_load_error()
                                : "missing";
    report.warn(
        where, file.title_picture_line,
        "title picture " + file.title_picture + ": " + why + "; the title menu stands on black");
    return;
  }
  // The comparison covers the whole palette byte by byte, so one differing colour is enough for
  // the warning, even if no pixel uses it.
  if (std::memcmp(picture.palette, palette, PALETTE_BYTES) != 0)
    report.warn(shown_path(file.title_picture), 0,
                "its palette differs from RPG.PAL: the game draws it through RPG.PAL, so its "
                "colours are RPG.PAL's");
}

void check_cast_portraits(CheckReport& report) {
  const std::string where = shown_path(GAME_FILE_NAME);
  for (const CastMember& member : game_file.cast) {
    if (member.portrait.empty()) continue;
    Image* image = load_raw_image(member.portrait.c_str());
    if (!image) {
      const std::string why = data_file_exists(member.portrait)
                                  ? "the game refuses it: " + last_load_error()
                                  : "missing";
      report.warn(where, member.line,
                  "portrait " + member.portrait + ": " + why + "; no portrait is drawn");
      continue;
    }
    const int width = image_width(image);
    const int height = image_height(image);
    // The image is needed only for its size, so it is freed here, before the placement tests, and
    // no path below has to release it.
    free_image(image);
    const std::string placed = "portrait " + member.portrait + " of " + size_of(width, height) +
                               " at (" + std::to_string(member.x) + ", " +
                               std::to_string(member.y) + ")";
    // The sum is the row just below the portrait: y 40 with height 97 gives 137, so the last row
    // is 136 and clear of the frame; height 98 reaches row 137 and warns.
    if (member.y + height > PANEL_FRAME_TOP)
      report.warn(where, member.line,
                  placed + " reaches row " + std::to_string(member.y + height - 1) +
                      ": it runs into the dialogue panel (its frame from row 137)");
    // Tested apart from the row, so one portrait can get both warnings. With x 250, a width of 70
    // ends at column 319 and fits; 71 does not.
    if (member.x + width > SCREEN_WIDTH)
      report.warn(where, member.line,
                  placed + " reaches column " + std::to_string(member.x + width - 1) +
                      ": past the screen's right edge");
  }
}

}  // namespace

void check_game_file(CheckReport& report) {
  GameFileFault fault;
  if (!read_game_file(game_file, &fault)) {
    report.warn(shown_path(GAME_FILE_NAME), fault.line, fault.what + "; the game does not start");
    return;
  }
  // These lines did not stop the read, so they are reported and the checks go on.
  for (const GameFile::Ignored& line : game_file.ignored)
    report.warn(shown_path(GAME_FILE_NAME), line.line, line.what);
  check_title_picture(report);
  check_cast_portraits(report);
}
