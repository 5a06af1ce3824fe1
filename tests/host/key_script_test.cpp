/*
 * Feeds key script text to the parser and checks the events, settings and errors that come back.
 * Good text goes through parse_ok, which returns the filled KeyScript; bad text goes straight to
 * parse_key_script, so that the file name and line number opening the error can be checked.
 * Several tests also turn parsed values back into text and compare it with the script's own
 * wording, which ties reader and writer to one format. The last test covers the table of key names
 * and scan codes that press and release lines rely on.
 */
#include "host/keys/key_script.h"

#include <gtest/gtest.h>

#include "host/keys/key_names.h"
#include "support/temp_dir.h"

namespace {

// Uses EXPECT_TRUE because gtest's ASSERT macros need a function returning void. After a failed
// parse the caller therefore still runs on whatever the script holds, which is why tests assert
// the event count before they index.
KeyScript parse_ok(const std::string& text) {
  KeyScript script;
  std::string error;
  EXPECT_TRUE(parse_key_script(text, "keys.txt", script, error)) << error;
  return script;
}

TEST(KeyScript, ReadsEveryLineForm) {
  // Fourteen lines give eleven events: the comment, the blank line and the seed line add none.
  KeyScript script = parse_ok(
      "# a comment line\n"
      "\n"
      "@120 press Down\n"
      "  @120/3 press Space   # trailing comment\n"
      "@+8 release Down\n"
      "@wait press Enter\n"
      "repeat off\n"
      "repeat on\n"
      "seed 1234\n"
      "@0 press 57\n"
      "@0 release 0x39\n"
      "@0 press 05\n"
      "@0 press 5\n"
      "@0 press esc\n");
  ASSERT_EQ(script.events.size(), 11u);
  EXPECT_EQ(script.seed, 1234);
  const KeyEvent& absolute = script.events[0];
  EXPECT_EQ(absolute.kind, KEY_AT_PRESENT);
  EXPECT_EQ(absolute.present, 120);
  EXPECT_EQ(absolute.scan_byte, 0x50);
  EXPECT_EQ(absolute.line, 3);
  EXPECT_EQ(script.events[1].kind, KEY_AT_POLL);
  EXPECT_EQ(script.events[1].present, 120);
  EXPECT_EQ(script.events[1].poll, 3);
  EXPECT_EQ(script.events[1].scan_byte, 0x39);
  EXPECT_EQ(script.events[2].kind, KEY_AFTER_PREVIOUS);
  // For a "@+8" time, present holds the distance from the previous event, not a present number;
  // kind tells which is meant.
  EXPECT_EQ(script.events[2].present, 8);
  // A release is the key's scan code with bit 0x80 set: Down is 0x50, its release 0xD0.
  EXPECT_EQ(script.events[2].scan_byte, 0x50 | 0x80);
  EXPECT_EQ(script.events[3].kind, KEY_AT_WAIT);
  EXPECT_EQ(script.events[3].scan_byte, 0x1C);
  EXPECT_EQ(script.events[4].kind, KEY_REPEAT_OFF);
  EXPECT_EQ(script.events[5].kind, KEY_REPEAT_ON);
  // 57 is decimal for 0x39, so this line and the next two spellings of it all mean Space.
  EXPECT_EQ(script.events[6].scan_byte, 57);
  EXPECT_EQ(script.events[7].scan_byte, 0x39 | 0x80);
  // The leading zero decides the reading: "05" is scan code 5, which is the 4 key, while "5" is
  // the 5 key with code 0x06.
  EXPECT_EQ(script.events[8].scan_byte, 5) << "two characters make a scan code";
  EXPECT_EQ(script.events[9].scan_byte, 0x06) << "a single digit is the digit key";
  EXPECT_EQ(script.events[10].scan_byte, 0x01) << "names match without regard to case";
}

// One tap line becomes two events. The release is timed from the press, so it works even when the
// press waits for a moment not known beforehand.
TEST(KeyScript, TapIsAPressThenAReleaseOnePresentLater) {
  KeyScript script = parse_ok("@wait tap Left\n");
  ASSERT_EQ(script.events.size(), 2u);
  EXPECT_EQ(script.events[0].kind, KEY_AT_WAIT);
  EXPECT_EQ(script.events[0].scan_byte, 0x4B);
  EXPECT_EQ(script.events[1].kind, KEY_AFTER_PREVIOUS);
  EXPECT_EQ(script.events[1].present, 1);
  EXPECT_EQ(script.events[1].scan_byte, 0x4B | 0x80);
}

TEST(KeyScript, MalformedLinesNameTheFileAndLine) {
  struct Case {
    const char* line;
    // Looked for anywhere in the error, so a case may give just the part of the message that
    // matters to it.
    const char* message_part;
  };
  // Some cases sit right on a limit. 128 is 0x80, the release bit, so it can't be a key's code;
  // 4294967296 is 2^32, one more than 32 bits hold; slot 10 is one past the last. All data lines
  // here follow an event, yet a bad name or bad hex is reported first, so the form is checked
  // before the place.
  const Case cases[] = {
      {"@12 press Banana", "unknown key 'Banana'"},
      {"@12 press 0x80", "unknown key '0x80'"},
      {"@12 press 128", "unknown key '128'"},
      {"@12 hold Up", "unknown action 'hold'"},
      {"@12 press", "expected '@12 press|release|tap KEY'"},
      {"@12 press Up Down", "expected '@12 press|release|tap KEY'"},
      {"@ press Up", "bad time '@'"},
      {"@x press Up", "bad time '@x'"},
      {"@-3 press Up", "bad time '@-3'"},
      {"@+ press Up", "bad time '@+'"},
      {"@+2/1 press Up", "bad time '@+2/1'"},
      {"@4/ press Up", "bad time '@4/'"},
      {"@99999999999999999999 press Up", "bad time"},
      {"@waiting press Up", "bad time '@waiting'"},
      {"repeat sometimes", "expected 'repeat on' or 'repeat off'"},
      {"seed", "expected 'seed N'"},
      {"seed -4", "expected 'seed N'"},
      {"seed 4294967296", "expected 'seed N'"},
      {"press Up", "unknown line 'press'"},
      {"@12 save Up", "expected '@12 save', '@12 save slot N' (N from 0 to 9)"},
      {"@12 save slot 10", "expected '@12 save', '@12 save slot N'"},
      {"@12 save 00ff", "expected '@12 save', '@12 save slot N'"},
      {"@12 load slot", "or '@12 load HEX'"},
      {"@12 load slot x", "or '@12 load HEX'"},
      {"@12 load 0g", "the save's bytes are not hex digits"},
      {"@12 load 012", "the save's bytes are not hex digits"},
      {"@12 jump Up",
       "unknown action 'jump' (expected press, release, tap, save, load, reload, goto, flag or "
       "codes)"},
      {"save", "unknown line 'save'"},
      {"loaded", "expected 'loaded none'"},
      {"loaded menu", "expected 'loaded none'"},
      {"loaded later 00", "expected 'loaded none'"},
      {"loaded none 00", "expected 'loaded none'"},
      {"loaded menu 0", "expected 'loaded none'"},
      {"loaded start 0g", "not hex digits"},
      {"game", "expected 'game ID', ID 16 lower-case hex digits"},
      {"game 0123", "expected 'game ID'"},
      {"game 0123456789ABCDEF", "expected 'game ID'"},
      {"build", "expected 'build VERSION'"},
      {"build 1 2", "expected 'build VERSION'"},
      {"hashes 1", "expected 'hashes FIRST"},
      {"hashes 3 00000001", "hashes from present 3, but the hashes before end at present 0"},
      {"checkpoint 5", "expected 'checkpoint PRESENT HASH'"},
      {"checkpoint 0 00000001", "expected 'checkpoint PRESENT HASH'"},
      {"checkpoint 5 xyz", "expected 'checkpoint PRESENT HASH'"},
      {"@12 reload now", "expected '@12 reload' or '@12 reload data'"},
      {"@12 goto VILLAGE 5", "expected '@12 goto SCENE X Y'"},
      {"@12 goto ../X 5 5", "expected '@12 goto SCENE X Y'"},
      {"@12 goto VILLAGE 5 3000", "expected '@12 goto SCENE X Y'"},
      {"@12 flag up 3", "expected '@12 flag set N' or '@12 flag clear N'"},
      {"@12 flag set x", "expected '@12 flag set N'"},
      {"@12 codes maybe", "expected '@12 codes on' or '@12 codes off'"},
      {"data BLANK.TLK 00", "a data line stands before the first event or after a 'reload data'"},
      {"data ../RPG.PAL 00", "expected 'data NAME HEX' with NAME a path in the data folder"},
      {"data /etc/passwd 00", "expected 'data NAME HEX'"},
      {"data RPG.PAL 0g", "the file's bytes are not hex digits"},
  };
  for (const Case& c : cases) {
    KeyScript script;
    std::string error;
    // The bad line is always the third, after an event and a comment. The event matters to the
    // data cases, which need one before them, and the good line after must not change the number
    // reported.
    std::string text = std::string("@1 press Up\n# fine\n") + c.line + "\n@2 press Up\n";
    EXPECT_FALSE(parse_key_script(text, "keys.txt", script, error)) << c.line;
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind("keys.txt:3: ", 0), 0u) << c.line << " gave " << error;
    EXPECT_NE(error.find(c.message_part), std::string::npos) << c.line << " gave " << error;
  }
}

// A maker's commands, and the data sets a live run's recording carries: at the start, before
// any timed event, and after each reload it took.
TEST(KeyScript, MakerCommandsAndDataSetsReadBackAsWritten) {
  KeyScript script = parse_ok(
      "repeat off\nseed 3\n"
      "data RPG.PAL 0001\ndata LANG/ko/BLANK.TLK -\n"
      "@10 reload\n@+5 reload data\ndata BLANK.TLK 41\ndata BLANK.DAT 4243\n"
      "@wait goto VILLAGE 5 7\n@20 flag set 12\n@21 flag clear 499\n@22 codes on\n"
      "@23 codes off\n");
  ASSERT_EQ(script.start_data.size(), 2u);
  EXPECT_EQ(script.start_data[0].name, "RPG.PAL");
  // The length is given because the first byte is zero, and a string built from the bare literal
  // would be empty.
  EXPECT_EQ(script.start_data[0].bytes, std::string("\x00\x01", 2));
  EXPECT_EQ(script.start_data[1].name, "LANG/ko/BLANK.TLK");
  // A dash in place of the hex stands for an empty file.
  EXPECT_EQ(script.start_data[1].bytes, "");
  ASSERT_EQ(script.events.size(), 8u);  // repeat off is an event too
  const char* const words[] = {"reload",         "reload data", "goto VILLAGE 5 7", "flag set 12",
                               "flag clear 499", "codes on",    "codes off"};
  // The offset of 1 skips the repeat off event. The words leave out the time, so "@+5 reload data"
  // comes back as "reload data".
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(maker_command_words(script.events[i + 1]), words[i]);
  EXPECT_FALSE(script.events[1].carries_data);
  // Data lines after a "reload data" belong to that event, not to start_data, which keeps the two
  // from the top.
  ASSERT_EQ(script.events[2].data.size(), 2u);
  EXPECT_EQ(data_line(script.events[2].data[1]), "data BLANK.DAT 4243");
  EXPECT_EQ(data_line(script.start_data[1]), "data LANG/ko/BLANK.TLK -");
  EXPECT_EQ(script.events[3].kind, KEY_AT_WAIT);
}

TEST(KeyScript, ASaveIsAnEventOfItsOwnAndAPressOfF5StaysAKey) {
  KeyScript script = parse_ok("@+10 save\n@wait save\n@3 press F5\n");
  ASSERT_EQ(script.events.size(), 3u);
  // The save flag marks the event, whatever its time form; the F5 line below sets no flag and
  // gives just the key's byte, 0x3F.
  EXPECT_TRUE(script.events[0].save);
  EXPECT_EQ(script.events[0].kind, KEY_AFTER_PREVIOUS);
  EXPECT_EQ(script.events[0].present, 10);
  EXPECT_TRUE(script.events[1].save);
  EXPECT_EQ(script.events[1].kind, KEY_AT_WAIT);
  EXPECT_FALSE(script.events[2].save);
  EXPECT_EQ(script.events[2].scan_byte, 0x3F);
}

TEST(KeyScript, SavesAndLoadsNameTheirSlotOrCarryTheSave) {
  KeyScript script =
      parse_ok("@1 save slot 3\n@2 load\n@3 load slot 9\n@wait load 52FF00\n@4 save slot 0\n");
  ASSERT_EQ(script.events.size(), 5u);
  const KeyEvent* e = script.events.data();
  EXPECT_TRUE(e[0].save && !e[0].load && e[0].slot == 3);
  // A load without a slot means the quick slot, and the last line of the script shows that this is
  // slot 0.
  EXPECT_TRUE(e[1].load && !e[1].save && e[1].slot == QUICK_SLOT && !e[1].carries_save);
  EXPECT_TRUE(e[2].load && e[2].slot == 9 && !e[2].carries_save);
  EXPECT_TRUE(e[3].load && e[3].carries_save && e[3].kind == KEY_AT_WAIT);
  // Three bytes ending in zero, so the length must be spelled out here too.
  EXPECT_EQ(e[3].load_bytes, std::string("\x52\xff\x00", 3));
  EXPECT_TRUE(e[4].save && e[4].slot == QUICK_SLOT);
}

TEST(KeyScript, ALoadedLineCarriesTheSaveARunLoaded) {
  // A zero byte in the middle and bytes that are not text show that the hex form carries a save
  // unchanged.
  const std::string bytes("RPG\x00\xff\x1a", 6);
  const struct {
    ScriptLoad load;
    std::string bytes;
  } cases[] = {{ScriptLoad::NONE, ""}, {ScriptLoad::MENU, bytes}, {ScriptLoad::START, bytes}};
  for (const auto& c : cases) {
    std::string line = loaded_line(c.load, c.bytes);
    // The line comes from loaded_line, so the writer and the parser are checked against each
    // other.
    KeyScript script = parse_ok("seed 3\n" + line + "\n@1 press Up\n");
    EXPECT_EQ(script.load, c.load) << line;
    EXPECT_EQ(script.loaded_save, c.bytes) << line;
    EXPECT_EQ(script.events.size(), 1u);
  }
  EXPECT_EQ(loaded_line(ScriptLoad::MENU, bytes), "loaded menu 52504700ff1a");
  EXPECT_EQ(parse_ok("loaded start 52504700FF1A\n").loaded_save, bytes) << "either case of hex";
  KeyScript script;
  std::string error;
  // Repeating the line is an error even when neither one carries a save.
  EXPECT_FALSE(parse_key_script("loaded none\nloaded none\n", "k", script, error));
  EXPECT_EQ(error, "k:2: a second loaded line");
}

TEST(KeyScript, ARecordingSaysItsGameBuildAndHashes) {
  KeyScript script = parse_ok(
      "game 0123456789abcdef\nbuild 1.2.3\n@1 press Up\nhashes 1 0000000a*3 0000000b\n"
      "@4 release Up\nhashes 5 0000000c\ncheckpoint 2 0000000a\ncheckpoint 5 0000000c\n");
  EXPECT_EQ(script.game, "0123456789abcdef");
  EXPECT_EQ(script.build, "1.2.3");
  // Entry i is the hash of present i + 1. "0000000a*3" fills presents 1 to 3 with 10, 0000000b is
  // present 4, and the second hashes line must go on at 5.
  EXPECT_EQ(script.hashes.every, (std::vector<uint32_t>{10, 10, 10, 11, 12}));
  ASSERT_EQ(script.hashes.checkpoints.size(), 2u);
  EXPECT_EQ(script.hashes.checkpoints[1], std::make_pair(5L, uint32_t(12)));
  EXPECT_EQ(script.events.size(), 2u) << "the run's lines are no events";

  for (const char* twice : {"game 0123456789abcdef\ngame 0123456789abcdef\n", "build 1\nbuild 1\n",
                            "checkpoint 5 00000001\ncheckpoint 5 00000002\n"}) {
    std::string error;
    EXPECT_FALSE(parse_key_script(twice, "keys.txt", script, error)) << twice;
    EXPECT_EQ(error.rfind("keys.txt:2: ", 0), 0u) << error;
  }
}

TEST(KeyScript, ASecondSeedLineIsAnError) {
  KeyScript script;
  std::string error;
  EXPECT_FALSE(parse_key_script("seed 1\nseed 2\n", "k", script, error));
  EXPECT_EQ(error, "k:2: a second seed line");
}

TEST(KeyScript, LoadsFromAFileAndReportsAMissingOne) {
  TempDir dir;
  // Carriage returns before the newlines must not end up in the seed or the key name.
  dir.write("keys.txt", "seed 7\r\n@3 press Enter\r\n");
  KeyScript script;
  std::string error;
  ASSERT_TRUE(load_key_script(dir.file("keys.txt"), script, error)) << error;
  EXPECT_EQ(script.seed, 7);
  ASSERT_EQ(script.events.size(), 1u);
  EXPECT_FALSE(load_key_script(dir.file("none.txt"), script, error));
  EXPECT_NE(error.find("none.txt"), std::string::npos);
}

// The generator starts from a fixed state, so each run tries the same 2000 texts and a failure can
// be repeated.
TEST(KeyScript, ArbitraryBytesParseOrFailWithALineNumber) {
  uint32_t state = 7;
  const std::string pieces[] = {"@",           "+",       "/",    "wait",
                                "press",       "release", "tap",  "repeat",
                                "on",          "seed",    " ",    "\n",
                                "\r",          "#",       "0x",   "7",
                                "99999999999", "Up",      "\x1A", std::string(1, '\0'),
                                "\xFF",        "-"};
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    for (int i = 0; i < 12; ++i) {
      state = state * 1103515245u + 12345u;
      // The upper bits are used because the low bits of such a generator repeat quickly. From 7
      // the state becomes 3429651764; shifted that is 52332, and modulo 22 pieces it picks number
      // 16, the long run of nines.
      text += pieces[(state >> 16) % (sizeof pieces / sizeof pieces[0])];
    }
    KeyScript script;
    std::string error;
    // A text that happens to parse is fine; a refused one must carry the source's name in front.
    if (!parse_key_script(text, "fuzz", script, error)) {
      ASSERT_EQ(error.rfind("fuzz:", 0), 0u) << error;
    }
  }
}

TEST(KeyNames, NamesAndCodesRoundTrip) {
  // Codes don't follow from names by counting: F10 is 0x44 but F11 is 0x57.
  const struct {
    const char* name;
    int code;
  } keys[] = {{"Esc", 0x01},    {"Backspace", 0x0E}, {"Tab", 0x0F},  {"Enter", 0x1C},
              {"Space", 0x39},  {"Up", 0x48},        {"Down", 0x50}, {"Left", 0x4B},
              {"Right", 0x4D},  {"Ctrl", 0x1D},      {"Alt", 0x38},  {"LShift", 0x2A},
              {"RShift", 0x36}, {"F1", 0x3B},        {"F10", 0x44},  {"F11", 0x57},
              {"F12", 0x58},    {"A", 0x1E},         {"Z", 0x2C},    {"Q", 0x10},
              {"M", 0x32},      {"1", 0x02},         {"0", 0x0B}};
  for (const auto& key : keys) {
    EXPECT_EQ(scan_code_for_name(key.name), key.code) << key.name;
    // The name must come back in this exact spelling, though looking one up ignores case.
    EXPECT_STREQ(name_for_scan_code(uint8_t(key.code)), key.name);
  }
  EXPECT_EQ(scan_code_for_name("F13"), -1);
  // An unknown code gives a null pointer, so callers must test the result before using it as text.
  EXPECT_EQ(name_for_scan_code(0x60), nullptr);
}

}  // namespace
