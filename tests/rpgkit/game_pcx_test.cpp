// rpgkit game and pcx: the game file and a title picture, read back by the game's readers.
#include <gtest/gtest.h>

#include "images/pcx.h"
#include "platform/data_files.h"
#include "story/game_file.h"
#include "support/rpgkit_runner.h"

using namespace rpgkit_test;

namespace {

TEST(RpgkitGame, BuildsWhatTheGameReadsWithLineFeedsOnly) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  // The input starts with a UTF-8 byte order mark, ends its lines with CR LF and has no line end
  // after the last one. The expected text has neither the mark nor a CR, and gains a final line
  // feed.
  dir.write("game.txt", std::string("\xEF\xBB\xBFname = Mine\r\nscript = extended\r\n"
                                    "speaker = \xEB\xAF\xB8\xEB\x82\x98, MINA.FCE, 5, 53"));
  expect_rpgkit_ok(dir, {"game", "build", dir.file("game.txt"), "-o", dir.file("GAME.TXT")});
  EXPECT_EQ(
      read_file(dir.file("GAME.TXT")),
      "name = Mine\nscript = extended\nspeaker = \xEB\xAF\xB8\xEB\x82\x98, MINA.FCE, 5, 53\n");
  // The reader takes no path, so the folder has to be set before it can find GAME.TXT.
  dir.use_as_data_folder();
  GameFile file;
  ASSERT_TRUE(read_game_file(file)) << last_load_error();
  EXPECT_EQ(file.name, "Mine");
  ASSERT_EQ(file.cast.size(), 1u);

  dir.write("bad.txt", std::string("name = Mine\nscript = fancy\n"));
  const ToolRun run =
      run_rpgkit(dir, {"game", "build", dir.file("bad.txt"), "-o", dir.file("BAD.TXT")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.stderr_text,
            "rpgkit game: " + dir.file("bad.txt") + ":2: script \"fancy\": designed or extended\n");
}

TEST(RpgkitPcx, BuildsRunsThatTheGameDecodesWithTheChosenPalette) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  // Runs, pixels of 192 and above alone, a run longer than 63, rows that do not share runs.
  std::vector<uint8_t> pixels(70 * 2, 5);
  // In PCX a byte with its two top bits set is a run count, so even a single pixel of 192 or more
  // has to be written as a run of one. The 66 fives at 4 to 69 exceed the 63 that one count can
  // hold.
  pixels[0] = 192;
  pixels[1] = 255;
  pixels[2] = 200;
  pixels[3] = 200;
  pixels[70] = 1;
  write_png_fixture(dir, "title.png", 70, 2, pixels, {10, 20, 30});
  dir.write("RPG.PAL", std::string(768, '\x40'));
  expect_rpgkit_ok(dir, {"pcx", "build", dir.file("title.png"), "-o", dir.file("OWN.PCX")});
  expect_rpgkit_ok(dir, {"pcx", "build", dir.file("title.png"), "--palette", dir.file("RPG.PAL"),
                         "-o", dir.file("T.PCX")});
  dir.use_as_data_folder();
  for (const char* name : {"OWN.PCX", "T.PCX"}) {
    SCOPED_TRACE(name);
    PcxPicture picture;
    ASSERT_TRUE(load_pcx_picture(name, picture)) << last_load_error();
    EXPECT_EQ(picture.width, 70);
    EXPECT_EQ(picture.height, 2);
    EXPECT_EQ(picture.pixels, pixels);
  }
  PcxPicture own, rpg;
  ASSERT_TRUE(load_pcx_picture("OWN.PCX", own) && load_pcx_picture("T.PCX", rpg));
  // The reader gives 6 bits a colour: 10 comes back as 2, 30 as 7 and 0x40 as 16.
  EXPECT_EQ(own.palette[0], 10 >> 2);
  EXPECT_EQ(own.palette[2], 30 >> 2);
  EXPECT_EQ(own.palette[3], 0) << "entries the PNG lacks are black";
  EXPECT_EQ(rpg.palette[767], 0x40 >> 2);

  write_png_fixture(dir, "odd.png", 3, 1, {1, 2, 3});
  // 322 is an even width, so it is refused for a reason other than being odd.
  write_png_fixture(dir, "wide.png", 322, 1, std::vector<uint8_t>(322, 0));
  for (const char* source : {"odd.png", "wide.png"}) {
    const ToolRun run =
        run_rpgkit(dir, {"pcx", "build", dir.file(source), "-o", dir.file("X.PCX")});
    EXPECT_EQ(run.status, 1) << source;
    // With position 0, rfind can match only at the very start, so the message has to begin with
    // the tool and the path.
    EXPECT_EQ(run.stderr_text.rfind("rpgkit pcx: " + dir.file(source) + ": ", 0), 0u)
        << run.stderr_text;
  }
}

}  // namespace
