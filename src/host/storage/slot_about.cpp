/*
 * Makes, writes and reads the small text description kept beside a save. At a save, the scene is
 * decoded from the save's bytes, the clock gives the date and the frame is thinned to a small
 * picture, then the whole is turned into "name = value" lines. Reading goes the other way and is
 * strict about the header and the hex data but lenient about lines it does not know. Picture and
 * palette travel together: one without the other is neither written nor handed back.
 */
#include "host/storage/slot_about.h"

#include <ctime>
#include <sstream>

#include "host/keys/key_script.h"
#include "platform/platform.h"
#include "save/save_file.h"

namespace {

// 320 / 80 = 4. The same step serves the rows, since 200 / 50 is 4 too, so the two small sizes
// must keep the screen's proportions.
constexpr int PICTURE_STEP = DISPLAY_WIDTH / SLOT_PICTURE_WIDTH;
constexpr const char* HEADER = "# rpg save slot";

std::string local_date() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // Starts empty, so a failed conversion to local time gives an empty date.
  char text[32] = "";
  if (localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

// Takes exactly two lower-case digits a byte, with no spaces: "3f" gives 3 * 16 + 15 = 63. An
// upper-case digit or a wrong length fails the whole string.
bool bytes_from_hex(const std::string& hex, size_t count, std::vector<uint8_t>& bytes) {
  if (hex.size() != 2 * count) return false;
  bytes.assign(count, 0);
  for (size_t i = 0; i < count; ++i) {
    unsigned value = 0;
    for (int k = 0; k < 2; ++k) {
      char c = hex[2 * i + k];
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (digit < 0) return false;
      value = value * 16 + unsigned(digit);
    }
    bytes[i] = uint8_t(value);
  }
  return true;
}

// Dropping "\r" as well lets a file with Windows line ends be read.
std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

SlotAbout about_save_made_now(const std::string& save_bytes, const uint8_t* frame,
                              const uint8_t* dac) {
  SlotAbout about;
  SavedGame game;
  std::string why;
  // A save that does not decode leaves the scene empty; the date and picture are still filled in.
  if (decode_save(save_bytes, game, why)) about.scene = game.scene;
  about.date = local_date();
  about.picture.resize(SLOT_PICTURE_BYTES);
  // The middle pixel of each cell keeps the thin lines of text and frames more often than its
  // corner would.
  for (int y = 0; y < SLOT_PICTURE_HEIGHT; ++y) {
    for (int x = 0; x < SLOT_PICTURE_WIDTH; ++x) {
      // For x = 1, y = 0 this is row 2, column 6: 2 * 320 + 6 = 646.
      int from = (y * PICTURE_STEP + PICTURE_STEP / 2) * DISPLAY_WIDTH + x * PICTURE_STEP +
                 PICTURE_STEP / 2;
      about.picture[size_t(y * SLOT_PICTURE_WIDTH + x)] = frame[from];
    }
  }
  about.palette.assign(dac, dac + DAC_BYTES);
  return about;
}

std::string slot_about_text(const SlotAbout& about) {
  std::string text =
      std::string(HEADER) + "\nscene = " + about.scene + "\ndate = " + about.date + "\n";
  if (about.picture.size() == size_t(SLOT_PICTURE_BYTES) && about.palette.size() == DAC_BYTES) {
    text += "picture = " + std::to_string(SLOT_PICTURE_WIDTH) + " " +
            std::to_string(SLOT_PICTURE_HEIGHT) + " " +
            hex_bytes(std::string(about.picture.begin(), about.picture.end())) + "\n";
    text +=
        "palette = " + hex_bytes(std::string(about.palette.begin(), about.palette.end())) + "\n";
  }
  return text;
}

bool parse_slot_about(const std::string& text, SlotAbout& about, std::string& why) {
  // Clears what the caller passed in, so nothing of an earlier slot remains. After a failure
  // further down, the scene and date may already be set, so the result is to be used only on true.
  about = SlotAbout();
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || trimmed(line) != HEADER) {
    why = "not a save slot's about file";
    return false;
  }
  std::vector<uint8_t> picture, palette;
  while (std::getline(lines, line)) {
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string name = trimmed(line.substr(0, equals));
    std::string value = trimmed(line.substr(equals + 1));
    if (name == "scene") {
      about.scene = value;
    } else if (name == "date") {
      about.date = value;
    } else if (name == "picture") {
      std::istringstream words(value);
      int width = 0, height = 0;
      std::string hex;
      if (!(words >> width >> height >> hex) || width != SLOT_PICTURE_WIDTH ||
          height != SLOT_PICTURE_HEIGHT || !bytes_from_hex(hex, SLOT_PICTURE_BYTES, picture)) {
        why = "its picture is not 80 x 50 hex bytes";
        return false;
      }
    } else if (name == "palette") {
      if (!bytes_from_hex(value, DAC_BYTES, palette)) {
        why = "its palette is not 768 hex bytes";
        return false;
      }
    }
  }
  // A picture is only of use with its colours.
  if (!picture.empty() && !palette.empty()) {
    about.picture = picture;
    about.palette = palette;
  }
  return true;
}
