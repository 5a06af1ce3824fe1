// rpgkit po: the template of the lines players read, and a language's scripts built from a
// translation, checked as the game will draw them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/rpgkit_runner.h"

using namespace rpgkit_test;

namespace {

const char* const SCRIPT =
    "' before any section: never read\n"
    "Not shown\n"
    "##2\n"
    "' a comment\n"
    "[가나] 안녕하세요.\n"
    "Hello there.\n"
    "\n"
    "#if set flag(3)\n"
    "#str 제1장\n"
    "#endif\n"
    "##4\n"
    "Hello there.\n"
    "[소녀] Hi!\n";

std::string translation(const std::string& entries) {
  return "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n" + entries;
}

TEST(RpgkitPo, TemplateHoldsEveryReadLineWithItsPlaceSectionAndSpeaker) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  dir.write("VILLAGE.txt", SCRIPT);
  expect_rpgkit_ok(dir, {"po", "extract", dir.file("VILLAGE.txt"), "-o", dir.file("game.pot")});
  const std::string pot = read_file(dir.file("game.pot"));
  const std::string place = dir.file("VILLAGE.txt");
  for (const std::string& entry :
       {"#: " + place + ":5\nmsgctxt \"VILLAGE ##2 [가나]\"\nmsgid \"[가나] 안녕하세요.\"\n",
        "#: " + place + ":6\nmsgctxt \"VILLAGE ##2 [가나]\"\nmsgid \"Hello there.\"\n",
        "#: " + place + ":9\nmsgctxt \"VILLAGE ##2 caption\"\nmsgid \"제1장\"\n",
        "#: " + place + ":12\nmsgctxt \"VILLAGE ##4\"\nmsgid \"Hello there.\"\n",
        "#: " + place + ":13\nmsgctxt \"VILLAGE ##4 [소녀]\"\nmsgid \"[소녀] Hi!\"\n"}) {
    EXPECT_NE(pot.find(entry), std::string::npos) << entry << "\nin\n" << pot;
  }
  EXPECT_EQ(pot.find("Not shown"), std::string::npos) << "lines before the first section";
  // The first empty msgid has to be the header. The next check looks past it, where a second one
  // would be an entry for the script's blank line.
  EXPECT_EQ(pot.find("msgid \"\"\nmsgstr \"\"\n\"Project"), pot.find("msgid \"\""));
  EXPECT_EQ(pot.find("msgid \"\"\n", pot.find("msgid \"\"") + 1), std::string::npos)
      << "the empty line is not an entry";
  // The gettext tools take it as they take their own templates.
  const std::string check = "msgfmt --check -o /dev/null '" + dir.file("game.pot") + "'";
  // Zero means that msgfmt ran and accepted the template, so the gettext tools have to be
  // installed. The compiled result is thrown away.
  EXPECT_EQ(std::system(check.c_str()), 0) << check;
}

TEST(RpgkitPo, BuildReplacesTranslatedLinesAndKeepsEverythingElse) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  dir.write("VILLAGE.txt", SCRIPT);
  // Each entry tests one rule: a msgstr in two pieces is joined, a fuzzy one is ignored, escaped
  // quotes become plain ones, the context picks the second "Hello there.", and an empty msgstr
  // keeps the original line.
  dir.write(
      "en.po",
      translation("msgctxt \"VILLAGE ##2 [가나]\"\nmsgid \"[가나] 안녕하세요.\"\n"
                  "msgstr \"[가나] Good \"\n\"day.\"\n\n"
                  "#, fuzzy\nmsgctxt \"VILLAGE ##2 [가나]\"\nmsgid \"Hello there.\"\n"
                  "msgstr \"a guess, not used\"\n\n"
                  "msgctxt \"VILLAGE ##2 caption\"\nmsgid \"제1장\"\nmsgstr \"Part \\\"1\\\"\"\n\n"
                  "msgctxt \"VILLAGE ##4\"\nmsgid \"Hello there.\"\nmsgstr \"안녕.\"\n\n"
                  "msgctxt \"VILLAGE ##4 [소녀]\"\nmsgid \"[소녀] Hi!\"\nmsgstr \"\"\n"));
  expect_rpgkit_ok(dir, {"po", "build", dir.file("VILLAGE.txt"), "--po", dir.file("en.po"), "-o",
                         dir.file("VILLAGE.TLK")});
  // The built script is turned back into text so that it can be compared with SCRIPT line by line,
  // comments, blank line and commands included.
  expect_rpgkit_ok(dir, {"tlk", "export", dir.file("VILLAGE.TLK"), "-o", dir.file("back.txt")});
  EXPECT_EQ(read_file(dir.file("back.txt")),
            "' before any section: never read\nNot shown\n##2\n' a comment\n[가나] Good day.\n"
            "Hello there.\n\n#if set flag(3)\n#str Part \"1\"\n#endif\n##4\n안녕.\n[소녀] Hi!\n");
}

// Only the words after flag(n) are up for translation; the command and its condition have to come
// through unchanged.
TEST(RpgkitPo, ChoiceOptionsAreTranslatedAndTheirCommandsKept) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  dir.write("HOUSE.txt", std::string("##2\n#choice flag(4) 네.\n#choice flag(5) Another day.\n"));
  expect_rpgkit_ok(dir, {"po", "extract", dir.file("HOUSE.txt"), "-o", dir.file("game.pot")});
  const std::string pot = read_file(dir.file("game.pot"));
  EXPECT_NE(pot.find("msgctxt \"HOUSE ##2 choice\"\nmsgid \"네.\"\n"), std::string::npos) << pot;
  EXPECT_NE(pot.find("its row fits 35 bytes"), std::string::npos) << pot;
  // The second option is 36 bytes long, one more than its row fits.
  dir.write("en.po", translation("msgctxt \"HOUSE ##2 choice\"\nmsgid \"네.\"\nmsgstr \"Yes.\"\n\n"
                                 "msgctxt \"HOUSE ##2 choice\"\nmsgid \"Another day.\"\nmsgstr \"" +
                                 std::string(36, 'w') + "\"\n"));
  const ToolRun run = run_rpgkit(dir, {"po", "build", dir.file("HOUSE.txt"), "--po",
                                       dir.file("en.po"), "-o", dir.file("HOUSE.TLK")});
  // Text that is too long gives a warning and not a refusal, so the script is still built, and the
  // export below shows the option uncut.
  EXPECT_EQ(run.status, 0) << run.stderr_text;
  EXPECT_NE(run.stderr_text.find("option of 36 bytes: its row fits 35"), std::string::npos)
      << run.stderr_text;
  expect_rpgkit_ok(dir, {"tlk", "export", dir.file("HOUSE.TLK"), "-o", dir.file("back.txt")});
  EXPECT_EQ(read_file(dir.file("back.txt")),
            "##2\n#choice flag(4) Yes.\n#choice flag(5) " + std::string(36, 'w') + "\n");
}

// Where a translation would not show as meant: refused when the game would read another kind
// of line or cannot draw it, a warning where it changes how the line looks.
TEST(RpgkitPo, ChecksWhatTheGameCanDrawAndWhatFitsThePanel) {
  SKIP_WITHOUT_RPGKIT();
  // A status of 1 marks a refusal and 0 a build that only warns. Places count characters and not
  // bytes: the é of "Un café" is character 7. Widths count bytes: the row of digits has 40 against
  // the panel's 37, and the caption has 34 against 32. An entry whose line is not in the script
  // gives only a warning.
  const struct {
    const char* context;
    const char* id;
    const char* translation;
    int status;
    const char* message;
  } cases[] = {
      {"VILLAGE ##4", "Hello there.", "Un café", 1,
       "en.po:7: character 7 of the translation: character U+00E9 \"é\" is neither printable "
       "ASCII nor Hangul: the game shows only those two; write \"e\" instead"},
      {"VILLAGE ##4", "Hello there.", "“Hi”", 1, "write \"\"\" instead"},
      {"VILLAGE ##4", "Hello there.", "Two\\nlines", 1, "en.po:7: a translation is one line"},
      {"VILLAGE ##4", "Hello there.", "#set flag(1)", 1, "would be a command"},
      {"VILLAGE ##4", "Hello there.", "1234567890123456789012345678901234567890", 0,
       "en.po:7: warning: text of 40 bytes: the panel fits 37"},
      {"VILLAGE ##4", "Hello there.", "[Me] Hi", 0, "so the game reads a speaker line"},
      {"VILLAGE ##2 [가나]", "[가나] 안녕하세요.", "Good day.", 0,
       "warning: the line is no longer a speaker line"},
      {"VILLAGE ##2 [가나]", "[가나] 안녕하세요.", "[Gana] Good day.", 0,
       "the portrait of [가나] is drawn only for a line beginning with its name"},
      {"VILLAGE ##2 caption", "제1장", "Chapter one of the very long story", 0,
       "caption of 34 bytes: its box fits 32"},
      {"VILLAGE ##9", "Gone.", "Fort.", 0, "no such line in"},
  };
  // Each case has a folder of its own, so no file from an earlier case can affect the next.
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("VILLAGE.txt", SCRIPT);
    // The texts are pasted in without escaping, so the \\n of one case reaches the file as the two
    // characters of a PO escape.
    dir.write("en.po", translation(std::string("msgctxt \"") + c.context + "\"\nmsgid \"" + c.id +
                                   "\"\nmsgstr \"" + c.translation + "\"\n"));
    const ToolRun run = run_rpgkit(dir, {"po", "build", dir.file("VILLAGE.txt"), "--po",
                                         dir.file("en.po"), "-o", dir.file("VILLAGE.TLK")});
    EXPECT_EQ(run.status, c.status) << c.translation << "\n" << run.stderr_text;
    EXPECT_NE(run.stderr_text.find(c.message), std::string::npos)
        << c.translation << ": " << run.stderr_text;
  }
}

TEST(RpgkitPo, RefusesTranslationFilesItCannotRead) {
  SKIP_WITHOUT_RPGKIT();
  const struct {
    std::string po;
    const char* message;
  } cases[] = {
      {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=EUC-KR\\n\"\n",
       "charset EUC-KR: translations are read as UTF-8"},
      {"msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"\"\n", "en.po:2: plural forms"},
      {"msgid \"a\nmsgstr \"\"\n", "en.po:1: string without its closing quote"},
      {"msgid \"a\"\n", "the last entry has no msgstr"},
      {"msgstr \"a\"\n", "en.po:1: msgstr out of place"},
      {"msgid \"a\"\nmsgstr \"b\"\nmsgid \"a\"\nmsgstr \"c\"\n",
       "en.po:4: a second entry for the same text and context"},
      {"msgid \"a\\q\"\nmsgstr \"\"\n", "unknown escape"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    // The script is the one that builds in the tests above, so a status of 1 has to come from the
    // translation file.
    dir.write("VILLAGE.txt", SCRIPT);
    dir.write("en.po", c.po);
    const ToolRun run = run_rpgkit(dir, {"po", "build", dir.file("VILLAGE.txt"), "--po",
                                         dir.file("en.po"), "-o", dir.file("VILLAGE.TLK")});
    EXPECT_EQ(run.status, 1) << c.po;
    EXPECT_NE(run.stderr_text.find(c.message), std::string::npos) << c.po << run.stderr_text;
  }
}

// rpgkit check --language reads the scripts the game reads in that language and names them by
// their place in LANG/; rpgkit pack checks every language and packs none with warnings.
TEST(RpgkitPo, CheckAndPackReadEachLanguagesScripts) {
  SKIP_WITHOUT_RPGKIT();
  const std::string demo = std::string(RPG_TEST_BINARY_DIR) + "/data";
  if (!std::filesystem::is_directory(demo + "/LANG/en")) GTEST_SKIP() << "the demo is not built";
  TempDir dir;
  // Works on a copy, since a script is overwritten below and the built demo has to stay as it is
  // for other tests.
  std::filesystem::copy(demo, dir.file("game"), std::filesystem::copy_options::recursive);
  // A language with a region, en_GB, has to be accepted as well. This check and the pack after it
  // pass on the unchanged copy, so the failures below come from the new HOUSE.TLK.
  expect_rpgkit_ok(dir, {"check", "--data", dir.file("game"), "--language", "en_GB", "BLANK"});
  expect_rpgkit_ok(dir, {"pack", dir.file("game"), "-o", dir.file("game.zip")});
  // The third line has 52 bytes, more than the 37 the panel fits.
  dir.write("game/LANG/en/HOUSE.TLK",
            "##0\r\n#move 10,10\r\nThis line is far too long for the panel of the game.\r\n");
  const ToolRun check =
      run_rpgkit(dir, {"check", "--data", dir.file("game"), "--language", "en", "BLANK"});
  // Here a warning alone makes the status 1, unlike in po build, which reports it and still
  // returns 0.
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(
      check.stderr_text.find(dir.file("game/LANG/en/HOUSE.TLK") + ":3: warning: text of 52 bytes"),
      std::string::npos)
      << check.stderr_text;
  // Without --language the scripts in LANG/en are not read, so the long line must not show up.
  const ToolRun own = run_rpgkit(dir, {"check", "--data", dir.file("game"), "BLANK"});
  EXPECT_EQ(own.status, 0) << own.stderr_text;
  // A new name for the archive: game.zip exists from the first pack, and the check that nothing
  // was written would find it.
  const ToolRun pack = run_rpgkit(dir, {"pack", dir.file("game"), "-o", dir.file("bad.zip")});
  EXPECT_EQ(pack.status, 1);
  EXPECT_NE(pack.stderr_text.find("its scenes in LANG/en have warnings (above); nothing packed"),
            std::string::npos)
      << pack.stderr_text;
  EXPECT_FALSE(std::filesystem::exists(dir.file("bad.zip")));
  const ToolRun missing =
      run_rpgkit(dir, {"check", "--data", dir.file("game"), "--language", "fr", "BLANK"});
  // A language without a folder gives 2, which sets it apart from the 1 for scripts with warnings.
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.stderr_text.find("has no translation LANG/fr"), std::string::npos)
      << missing.stderr_text;
}

// The demo's translations cover its template, as msgcmp (the gettext tools' own check) sees it.
TEST(RpgkitPo, DemoTranslationsCoverEveryLineOfTheTemplate) {
  // Runs only msgcmp and never rpgkit, so it does not skip when the tool is not there.
  const std::string pot = std::string(RPG_TEST_BINARY_DIR) + "/lang/demo.pot";
  if (read_file(pot).empty()) GTEST_SKIP() << "the demo is not built";
  for (const char* language : {"en", "ko"}) {
    // msgcmp takes the translation first and the template second. The translations come from the
    // source folder and the template from the build, so a script line that was added or changed
    // fails here until both languages have it.
    const std::string command = std::string("msgcmp '") + RPG_TEST_SOURCE_DIR + "/assets/lang/" +
                                language + ".po' '" + pot + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }
}

}  // namespace
