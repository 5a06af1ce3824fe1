// rpgkit font, run as the built program: the files it writes, and Hangul composed from them by
// the engine compared with Unifont's own syllables.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/game_reset.h"
#include "support/rpgkit_runner.h"
#include "support/temp_dir.h"
#include "text/fonts.h"
#include "text/text.h"
#include "video/frames.h"

using namespace rpgkit_test;

namespace {

const char* UNIFONT = "/usr/share/unifont/unifont.hex";

bool exists(const std::string& path) { return !path.empty() && std::ifstream(path).good(); }

// What the tool said, on either stream.
std::string output(const ToolRun& run) { return run.stdout_text + run.stderr_text; }

std::vector<uint8_t> read_bytes(const std::string& path) {
  const std::string bytes = read_file(path);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The bitmap bytes of one Unifont glyph (16 for 8 pixels wide, 32 for 16), empty when absent.
std::vector<uint8_t> unifont_glyph(unsigned code) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%04X:", code);
  std::ifstream in(UNIFONT);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::vector<uint8_t> bytes;
    for (size_t i = line.find(':') + 1; i + 1 < line.size(); i += 2) {
      bytes.push_back(uint8_t(std::stoi(line.substr(i, 2), nullptr, 16)));
    }
    return bytes;
  }
  return {};
}

class FontTool : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (rpgkit_path().empty() || !exists(UNIFONT)) return;
    folder = new TempDir;
    build = new ToolRun(run_rpgkit(*folder, {"font", "build", "-v", "-o", folder->path()}));
  }
  static void TearDownTestSuite() {
    delete build;
    delete folder;
    build = nullptr;
    folder = nullptr;
  }
  void SetUp() override {
    SKIP_WITHOUT_RPGKIT();
    if (!exists(UNIFONT)) GTEST_SKIP() << UNIFONT << " missing (Debian package unifont)";
    ASSERT_EQ(build->status, 0) << output(*build);
    reset_game_state();
  }
  static TempDir* folder;
  static ToolRun* build;
};

TempDir* FontTool::folder = nullptr;
ToolRun* FontTool::build = nullptr;

TEST_F(FontTool, WritesBothFilesAtTheirSizes) {
  EXPECT_EQ(read_bytes(folder->file("ENGLISH.FNT")).size(), size_t(LATIN_FONT_BYTES));
  EXPECT_EQ(read_bytes(folder->file("HANGUL.FNT")).size(), size_t(HANGUL_FONT_BYTES));
}

TEST_F(FontTool, LatinFontHoldsAsciiAndCodePage437) {
  std::vector<uint8_t> latin = read_bytes(folder->file("ENGLISH.FNT"));
  ASSERT_EQ(latin.size(), size_t(LATIN_FONT_BYTES));
  EXPECT_EQ(std::vector<uint8_t>(latin.begin() + 16 * 'A', latin.begin() + 16 * 'B'),
            unifont_glyph('A'));
  // 0xC4 is the box-drawing horizontal line: one full row, nothing else.
  int full_rows = 0, other_ink = 0;
  for (int r = 0; r < 16; ++r) {
    uint8_t row = latin[size_t(16 * 0xC4 + r)];
    if (row == 0xFF)
      ++full_rows;
    else
      other_ink += row != 0;
  }
  EXPECT_EQ(full_rows, 1);
  EXPECT_EQ(other_ink, 0);
  for (int r = 0; r < 16; ++r) EXPECT_EQ(latin[size_t(r)], 0) << "byte 0 is blank";
}

TEST_F(FontTool, ReportsAtLeast79PercentOfSyllablesRebuiltExactly) {
  const std::string said = output(*build);
  size_t at = said.find("HANGUL.FNT: ");
  ASSERT_NE(at, std::string::npos) << said;
  int exact = std::atoi(said.c_str() + at + 12);
  EXPECT_GE(exact, 8826) << said;
  EXPECT_NE(said.find(" of 11172 syllables"), std::string::npos) << said;
}

// The Johab code of the syllable with jamo indices i, v, f (f = 0: no final), found through
// the engine's own field maps.
uint16_t johab(int i, int v, int f) {
  auto field = [](const uint8_t* map, int index) {
    for (int code = 0; code < 32; ++code) {
      if (map[code] == index) return code;
    }
    return -1;
  };
  int fi = field(initial_index, i), fv = field(vowel_index, v), ff = f ? field(final_index, f) : 1;
  return uint16_t(0x8000 | fi << 10 | fv << 5 | ff);
}

// Pixels where the engine's composition of a Unicode syllable differs from Unifont's glyph,
// counted over the whole cell and over the top rows that hold the initial consonant.
struct Difference {
  int total = 0;
  int top = 0;
};

Difference compose_and_compare(unsigned code) {
  int s = int(code) - 0xAC00;
  uint16_t j = johab(s / 588 + 1, (s / 28) % 21 + 1, s % 28);
  clear_back_buffer(0);
  draw_hangul(10, 20, uint8_t(j >> 8), uint8_t(j));
  std::vector<uint8_t> want = unifont_glyph(code);
  Difference d;
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      bool drawn = back_buffer[(20 + r) * FRAME_WIDTH + 10 + c] != 0;
      bool wanted = (want[size_t(2 * r + c / 8)] >> (7 - c % 8)) & 1;
      d.total += drawn != wanted;
      if (r < 6) d.top += drawn != wanted;
    }
  }
  return d;
}

TEST_F(FontTool, EngineComposesSyllablesCloseToUnifont) {
  folder->use_as_data_folder();
  ASSERT_TRUE(load_fonts());
  text_shadow = 0;
  text_gradient = 0;
  text_colour = 15;
  // 한 and 가 come out whole. In 원 and 권 the consonant must be the wo-group shape; Unifont
  // sets the vowel a row lower before ㄴ than before every other final, which one vowel piece
  // cannot follow, so only the consonant's rows are held exact there.
  struct Case {
    unsigned code;
    int most_total;
  } cases[] = {{0xD55C, 2}, {0xAC00, 2}, {0xC6D0, 26}, {0xAD8C, 26}};
  for (const Case& c : cases) {
    Difference d = compose_and_compare(c.code);
    EXPECT_LE(d.total, c.most_total) << std::hex << "U+" << c.code;
    EXPECT_EQ(d.top, 0) << std::hex << "U+" << c.code;
  }
}

// Unifont's code page 437 glyphs are all 8 pixels wide today; a 16-pixel one must still come
// out 8 wide: ink within 8 columns is kept as drawn, wider ink is squeezed column pair by pair.
TEST_F(FontTool, NarrowsWideLatinGlyphs) {
  std::string wide_ink_in_middle = "263A:" + std::string(28, '0') + "0FF0" + std::string(32, '0');
  std::string ink_at_both_edges = "2665:" + std::string(28, '0') + "C003" + std::string(32, '0');
  std::ifstream in(UNIFONT);
  std::string hex;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("263A:", 0) == 0) line = wide_ink_in_middle;
    if (line.rfind("2665:", 0) == 0) line = ink_at_both_edges;
    hex += line + "\n";
  }
  TempDir dir;
  dir.write("wide.hex", hex);
  ToolRun r =
      run_rpgkit(dir, {"font", "build", "--unifont", dir.file("wide.hex"), "-v", "-o", dir.path()});
  ASSERT_EQ(r.status, 0) << output(r);
  EXPECT_NE(output(r).find("2 narrowed"), std::string::npos) << output(r);
  std::vector<uint8_t> latin = read_bytes(dir.file("ENGLISH.FNT"));
  ASSERT_EQ(latin.size(), size_t(LATIN_FONT_BYTES));
  for (int row = 0; row < 16; ++row) {
    EXPECT_EQ(latin[size_t(16 * 0x01 + row)], row == 7 ? 0xFF : 0) << "row " << row;
    EXPECT_EQ(latin[size_t(16 * 0x03 + row)], row == 7 ? 0x81 : 0) << "row " << row;
  }
}

TEST(FontToolErrors, NameTheFileAndFailWithoutWriting) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  dir.write("bad.hex", std::string("0041:0000000018242442427E424242420000\n0042:12345\n"));
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"font", "build", "--unifont", dir.file("none.hex"), "-o", dir.file("out")},
       dir.file("none.hex")},
      {{"font", "build", "--unifont", dir.file("bad.hex"), "-o", dir.file("out")},
       dir.file("bad.hex") + ":2:"},
      {{"font", "build", "--unifont", dir.file("bad.hex")}, "-o DIR"},
      {{"font", "frobnicate"},
       "rpgkit font: unknown action 'frobnicate' (see 'rpgkit font --help')\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    ToolRun r = run_rpgkit(dir, c.args);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(output(r).find(c.message), std::string::npos) << output(r);
    EXPECT_FALSE(exists(dir.file("out/ENGLISH.FNT")));
  }
}

}  // namespace
