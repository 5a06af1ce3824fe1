// Bad bytes and shapes in the text inputs: talk scripts, actor files and key scripts. Each
// row is one bad input and the behaviour it gets; none may crash, hang or read outside a block.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/keys/key_script.h"
#include "platform/data_files.h"
#include "story/talk.h"
#include "support/scene_fixture.h"

namespace {

using namespace std::string_literals;

// Feeds damaged text to the talk, actor and key script readers and compares what is left behind
// with what is expected. Talk scripts are written as scene TOWN and run with scripted key presses,
// then judged by the flags they set, their warnings and the scene still current. Actor files are
// judged by which actors become active, and key scripts, parsed straight from memory, by their
// error message. For each kind, a table holds chosen faults and a second test tries every prefix
// of a good text, where a cut can fall inside any word or number.
std::string repeated(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

// Gives the flag numbers as a set, so one comparison shows both missing and unexpected flags.
std::set<int> set_flags() {
  std::set<int> set;
  for (int f = 0; f < FLAG_COUNT; ++f) {
    if (flags[f]) set.insert(f);
  }
  return set;
}

// Scans the whole table instead of stopping at actor_count, so an actor left active beyond the
// count shows up too.
std::set<int> active_actors() {
  std::set<int> active;
  for (int n = 0; n < ACTOR_CAPACITY; ++n) {
    if (actors[n].active) active.insert(n);
  }
  return active;
}

// Runs on the scene fixture, whose flags, actors and current map live on between the rows of one
// test; the loops must therefore reset or replace whatever they compare.
class BadText : public SceneTest {
 protected:
  // Section 1 of this script in scene TOWN, with a key for every wait; returns the warnings.
  std::string run_section_1(const std::string& script) {
    write_scene("TOWN", script);
    enter_scene("TOWN");
    // The longest text, 10000 bytes in 79-byte pieces, makes 127 of them (126 x 79 = 9954, 46 left
    // over), so 300 presses suffice even with a wait after each piece.
    std::string keys = "repeat off\n" + repeated("@wait press Space\n", 300);
    start_keys(keys);
    // Capture starts after the scene is entered, so the returned text holds what the talk itself
    // printed.
    testing::internal::CaptureStderr();
    run_talk(1);
    return testing::internal::GetCapturedStderr();
  }
};

// flags_after is the complete set, so a flag set by a line that should have been skipped fails the
// row as surely as a missing one.
struct ScriptCase {
  const char* name;
  std::string script;
  std::set<int> flags_after;
  const char* warning;  // a piece of the warning on stderr; "" when there is none
};

TEST_F(BadText, TalkScriptsWithBadBytesAndShapesRunAsTheGameReadsThem) {
  // Flag 1 is clear when a row starts, so this condition fails and its block is skipped.
  const std::string open_skip = "#if set flag(1)\n";
  // Some literals are split after \x1A or \0 because a digit that follows would be read as part of
  // the escape, and the s suffix keeps the bytes after a zero byte. In the wrapping row the
  // opening #if counts 1, and 65535 more make 65536, which is 0 in 16 bits: the skip ends without
  // any #endif and flag 10 is set.
  const ScriptCase cases[] = {
      {"byte 0x1A ends the file", "##1\n#set flag(10)\n\x1A\n#set flag(11)\n", {10}, ""},
      {"byte 0x1A in a line ends the file there",
       "##1\n#set flag(1\x1A"
       "1)\n#set flag(12)\n",
       {1},
       ""},
      {"byte 0x00 ends its line's text",
       "##1\n#set flag(12\0"
       "3)\n#set flag(13)\n"s,
       {12, 13},
       ""},
      {"more #endif than #if",
       "##1\n#endif\n#set flag(10)\n" + open_skip + "#endif\n#endif\n#set flag(11)\n",
       {10, 11},
       ""},
      {"#if left open ends the section",
       "##1\n#set flag(10)\n" + open_skip + "#set flag(11)\n##2\n#set flag(12)\n",
       {10},
       ""},
      {"1000 #if nested in a skipped block",
       "##1\n" + open_skip + repeated("#if set flag(2)\n", 1000) + repeated("#endif\n", 1000) +
           "#set flag(11)\n#endif\n#set flag(10)\n",
       {10},
       ""},
      {"1000 #if nested that hold",
       "##1\n" + repeated("#if not flag(2)\n", 1000) + "#set flag(10)\n" +
           repeated("#endif\n", 1000) + "#set flag(11)\n",
       {10, 11},
       ""},
      // The skip count is 16 bits, as the game keeps it: 65535 more #if wrap it to 0.
      {"65535 #if nested in a skipped block wrap the count",
       "##1\n" + open_skip + repeated("#if set flag(2)\n", 65535) + "#set flag(10)\n",
       {10},
       ""},
      {"a text line of 10000 bytes is shown in 79-byte pieces",
       "##1\n#set flag(10)\n" + std::string(10000, 'x') + "\n#set flag(11)\n",
       {10, 11},
       ""},
      {"a command line of 10000 bytes is cut after 79",
       "##1\n#set flag(10)" + std::string(10000, ' ') + "#set flag(11)\n#set flag(12)\n",
       {10, 12},
       ""},
      {"control bytes in text are drawn literally",
       "##1\n\x01\x02\x1b\x7f\xff\x80\n#set flag(10)\n",
       {10},
       ""},
      {"a section that runs itself twice",
       "##1\n#run talk(1)\n#run talk(1)\n#set flag(10)\n",
       {10},
       "warning: TOWN.TLK:2: more than 1000 talks run from one: refused"},
      {"a scene name with a control byte",
       "##1\n#map TO\x01WN\n#set flag(10)\n",
       {10},
       "warning: TOWN.TLK:2: scene name refused: TO\\x01WN"},
      // The escape byte reaches the terminal escaped, so it cannot clear the screen.
      {"a scene name with an escape byte",
       "##1\n#map \x1b[2J\n#set flag(10)\n",
       {10},
       "scene name refused: \\x1B[2J"},
      {"an absolute scene name",
       "##1\n#map /etc/passwd\n#set flag(10)\n",
       {10},
       "scene name refused: /etc/passwd"},
      {"a scene name that climbs out",
       "##1\n#map ..\\..\\TOWN\n#set flag(10)\n",
       {10},
       "scene name refused"},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, flags set by the row before would count for this one and could make its #if
    // hold.
    std::fill(std::begin(flags), std::end(flags), uint8_t(0));
    std::string warnings = run_section_1(c.script);
    EXPECT_EQ(set_flags(), c.flags_after);
    if (*c.warning) {
      EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
    } else {
      EXPECT_EQ(warnings, "");
    }
    // Holds for the refused #map rows as well: a refused name leaves the current scene in place.
    EXPECT_STREQ(current_map, "TOWN");
  }
}

// Every prefix of a script that uses every command runs to its end without a fault.
TEST_F(BadText, EveryCutOfATalkScriptRunsAndEnds) {
  const std::string script =
      "##1\n[\x88\x61\x90\x61] hi\n#if set flag(1)\nskipped\n#endif\n#set flag(10)\n#move 3,4\n"
      "#mset 2,2\n#direct 2\n#delay 10\n#str caption\nText.\n#run talk(2)\n#map TOWN\n##2\n#not "
      "flag(10)\n";
  // Runs from the empty script up to and including the whole one.
  for (size_t length = 0; length <= script.size(); ++length) {
    SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
    std::fill(std::begin(flags), std::end(flags), uint8_t(0));
    run_section_1(script.substr(0, length));
    // A cut "#set flag(10)" names flag 0 or 1.
    for (int f : set_flags()) ASSERT_TRUE(f == 0 || f == 1 || f == 10) << f;
    // A cut inside "#map TOWN" can name a scene such as TOW that has no files; the failed load
    // must not change the current one.
    ASSERT_STREQ(current_map, "TOWN");
  }
}

TEST_F(BadText, ASceneNameTooLongForItsFileNamesIsRefusedNamingIt) {
  write_scene("TOWN", "");
  enter_scene("TOWN");
  // The longest name that fits is 251 bytes: 256 less the final zero and a 4-byte extension. The
  // message quotes the first 40.
  std::string name(300, 'A');
  EXPECT_FALSE(load_map(name.c_str()));
  EXPECT_EQ(last_load_error(), std::string(40, 'A') + "...: scene name too long");
  EXPECT_STREQ(current_map, "TOWN");
}

struct ActorCase {
  const char* name;
  std::string text;
  std::set<int> active;
};

TEST_F(BadText, ActorFilesWithBadBytesAndShapesPlaceTheRecordsBeforeTheFault) {
  // A record is seven numbers, the actor number first, and blanks or line ends both separate them.
  // An out-of-range actor number drops just its own record, while a sign without digits stops the
  // reading, so record 3 is not placed. In the last row, 79 dashes fill what is taken as the first
  // line, and the 9921 blanks after them are passed over before record 1.
  const ActorCase cases[] = {
      {"byte 0x1A ends the file", "x\n1 1 1 0 0 0 0\n\x1A\n2 1 1 0 0 0 0\n", {1}},
      {"byte 0x00 ends the reading",
       "x\n1 1 1 0 0 0 0\n\0"
       "2 1 1 0 0 0 0\n"s,
       {1}},
      {"a record spread over 10000 blanks",
       "x\n1 1 1" + std::string(10000, ' ') + "0 0 0 0\n2 1 1 0 0 0 0\n",
       {1, 2}},
      {"a number past the int range is ignored as an actor number",
       "x\n99999999999 1 1 0 0 0 0\n2 1 1 0 0 0 0\n",
       {2}},
      {"a sign without digits ends the reading",
       "x\n1 1 1 0 0 0 0\n2 - 1 0 0 0 0\n3 1 1 0 0 0 0\n",
       {1}},
      {"a first line of 10000 bytes: its rest after 79 is read as records",
       std::string(79, '-') + std::string(9921, ' ') + "\n1 1 1 0 0 0 0\n",
       {1}},
  };
  for (const ActorCase& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("S.DAT", c.text);
    ASSERT_TRUE(load_actor_file("S.DAT")) << last_load_error();
    // Each load must clear the actors of the one before: actor 1 from an earlier row would break
    // the row that expects 2 alone.
    EXPECT_EQ(active_actors(), c.active);
  }
}

TEST_F(BadText, EveryCutOfAnActorFilePlacesExactlyTheRecordsItHoldsWhole) {
  const std::string text = "actors\n1 1 1 0 0 0 0\n2 3 3 0 0 0 0\n";
  const size_t first_end = text.find('\n', 7);  // the last digit of record 1 is just before it
  for (size_t length = 0; length <= text.size(); ++length) {
    SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
    dir.write("S.DAT", text.substr(0, length));
    ASSERT_TRUE(load_actor_file("S.DAT")) << last_load_error();
    std::set<int> expected;
    // "actors\n" takes bytes 0 to 6 and record 1 bytes 7 to 19, so a cut to 20 bytes holds it
    // whole without its line end. Record 2 likewise is complete at 34 of the 35 bytes.
    if (length >= first_end) expected.insert(1);
    if (length >= text.size() - 1) expected.insert(2);
    EXPECT_EQ(active_actors(), expected);
  }
}

struct KeyCase {
  const char* name;
  std::string text;
  std::string error;  // the message, from the file name on, or its start
};

// No file is written; "keys.txt" is just the name the parser puts in its messages.
TEST(BadKeyScript, BadBytesAndShapesStopTheRunNamingTheFileAndLine) {
  const std::string long_word(100000, 'A');
  const KeyCase cases[] = {
      {"byte 0x00 in a key name", "@1 press Up\n@2 press U\0p\n"s,
       "keys.txt:2: unknown key 'U\0p' (a key name or a scan code below 0x80)"s},
      {"byte 0x1A is no end of file", "@1 press Up\n\x1A\n",
       "keys.txt:2: unknown line '\x1A' (expected @TIME, repeat, seed, loaded, language, game, "
       "build, hashes, checkpoint or data)"},
      {"byte 0x1A after a key", "@1 press Up\x1A\n",
       "keys.txt:1: unknown key 'Up\x1A' (a key name or a scan code below 0x80)"},
      {"a line of 100000 bytes", "@1 press " + long_word + "\n", "keys.txt:1: unknown key 'AAAA"},
      {"a time past the range of long", "@99999999999999999999999 press Up\n",
       "keys.txt:1: bad time"},
      {"a negative time", "@+-1 press Up\n", "keys.txt:1: bad time '@+-1'"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    KeyScript script;
    std::string error;
    EXPECT_FALSE(parse_key_script(c.text, "keys.txt", script, error));
    // rfind from position 0 can match nowhere but at the start, so this checks that the message
    // begins with the expected text.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(BadKeyScript, EveryCutParsesOrNamesTheFileAndTheLastLine) {
  const std::string text =
      "seed 12\nrepeat off\n@5 press Enter\n@+1 release Enter\n@wait tap Space\n@7/3 press 0x39\n";
  for (size_t length = 0; length <= text.size(); ++length) {
    std::string cut = text.substr(0, length);
    KeyScript script;
    std::string error;
    // Many cuts are valid scripts, such as one that ends between two lines, and those need no
    // message.
    if (parse_key_script(cut, "keys.txt", script, error)) continue;
    int lines = 1;
    // The last byte is left out, so a final line end does not open another line: "seed 12\n"
    // counts 1 line, "seed 12\nrep" counts 2. Writing i + 1 < size also keeps the empty cut from
    // wrapping below zero.
    for (size_t i = 0; i + 1 < cut.size(); ++i) lines += cut[i] == '\n';
    EXPECT_EQ(error.rfind("keys.txt:" + std::to_string(lines) + ": ", 0), 0u)
        << cut << " gave " << error;
  }
}

}  // namespace
