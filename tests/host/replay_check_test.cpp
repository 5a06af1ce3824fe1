// A recording's hash lines read back as they were written, and a replay's verdict from what it
// showed against what was recorded: every present's hashes or a link's checkpoints.
#include "host/keys/replay_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/keys/present_hashes.h"

namespace {

// Writes the hashes as text and parses that text again. add() gives back whatever text is ready
// and finish() the rest, so both must be joined in order. The parser appends to the hashes read so
// far, which is how a later line can be checked to follow on from the one before.
std::vector<uint32_t> written_and_read(const std::vector<uint32_t>& presents, size_t& lines) {
  HashLines writer;
  std::string text;
  for (uint32_t hash : presents) text += writer.add(hash);
  text += writer.finish();
  std::vector<uint32_t> read;
  lines = 0;
  size_t start = 0;
  while (start < text.size()) {
    // Counts on every line ending in a newline, the last one too, since the next line is looked
    // for right after it.
    size_t end = text.find('\n', start);
    std::vector<std::string> words;
    std::string line = text.substr(start, end - start);
    for (size_t at = 0; at < line.size();) {
      size_t space = line.find(' ', at);
      // The last word has no space behind it and takes the rest of the line.
      words.push_back(line.substr(at, space == std::string::npos ? space : space - at));
      at = space == std::string::npos ? line.size() : space + 1;
    }
    std::string what;
    EXPECT_TRUE(parse_hash_words(words, read, what)) << line << ": " << what;
    ++lines;
    start = end + 1;
  }
  return read;
}

TEST(PresentHashes, LinesReadBackAsWrittenWithRunsAndAcrossLines) {
  std::vector<uint32_t> many;
  // i / 3 runs from 0 to 33, which makes 33 runs of three and a last run of one, for i = 99. A
  // line holds 32 runs, so the other two go to a second line.
  for (uint32_t i = 0; i < 100; ++i) many.push_back(i / 3 * 0x01010101u);  // runs of three
  struct Case {
    std::vector<uint32_t> presents;
    size_t lines;
  };
  const Case cases[] = {
      {{}, 0},
      {{7}, 1},
      {{7, 7, 7, 0xffffffffu, 7}, 1},
      {std::vector<uint32_t>(5000, 42), 1},  // one run
      {many, 2},                             // 34 runs, 32 a line
  };
  for (const Case& c : cases) {
    size_t lines = 0;
    EXPECT_EQ(written_and_read(c.presents, lines), c.presents) << c.presents.size();
    EXPECT_EQ(lines, c.lines) << c.presents.size();
  }
  HashLines writer;
  writer.add(0xabcdef01u);
  writer.add(0xabcdef01u);
  writer.add(5);
  // The number after the word is the first present of the line. Two equal hashes become one word
  // with its count, a single one has no count, and 5 is filled up to eight digits.
  EXPECT_EQ(writer.finish(), "hashes 1 abcdef01*2 00000005\n");
}

TEST(PresentHashes, MalformedHashLinesAreRefused) {
  struct Case {
    std::vector<std::string> words;
    const char* message_part;
  };
  // Nothing was read before these lines, so they must begin at present 1 and a 2 leaves a gap. A
  // hash is exactly eight hex digits: one case has seven, another a g. A count of 1 is refused
  // because a single hash is written without a count.
  const Case cases[] = {
      {{"hashes", "1"}, "expected 'hashes FIRST"},
      {{"hashes", "2", "00000001"},
       "hashes from present 2, but the hashes before end at present 0"},
      {{"hashes", "x", "00000001"}, "hashes from present x"},
      {{"hashes", "1", "0000001"}, "'0000001' is not a hash"},
      {{"hashes", "1", "0000000g"}, "is not a hash"},
      {{"hashes", "1", "00000001*1"}, "a run counts 2 to"},
      {{"hashes", "1", "00000001*"}, "a run counts 2 to"},
      {{"hashes", "1", "00000001*-5"}, "a run counts 2 to"},
      {{"hashes", "1", "00000001*99999999999"}, "a run counts 2 to"},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> hashes;
    std::string what;
    // The label is the third word, or the first in the case with only two words, where 2 % 2 gives
    // 0; so the index stays inside the list.
    EXPECT_FALSE(parse_hash_words(c.words, hashes, what)) << c.words[2 % c.words.size()];
    EXPECT_NE(what.find(c.message_part), std::string::npos) << what;
  }
}

// The verdict a replay of these presents gives against what was recorded.
std::string verdict(const RecordedHashes& recorded, const std::vector<uint32_t>& shown) {
  // Shows the hashes as presents 1, 2, 3 and so on, the first three in scene BLANK and the rest in
  // VILLAGE, at 70 presents a second.
  start_replay_check("r.keys", recorded);
  for (size_t i = 0; i < shown.size(); ++i) {
    check_present(long(i) + 1, shown[i], i < 3 ? "BLANK" : "VILLAGE", long(i + 1) * 1000 / 70);
  }
  testing::internal::CaptureStderr();
  report_replay_check();
  report_replay_check();  // once only
  return testing::internal::GetCapturedStderr();
}

TEST(ReplayCheck, SaysWhetherAndFromWhereTheReplayDiffers) {
  const std::vector<uint32_t> run = {1, 2, 3, 4, 5, 6};
  RecordedHashes every;
  every.every = run;
  EXPECT_EQ(verdict(every, run), "rpg: r.keys: identical to the recording (6 presents)\n");
  // Present 4 comes at 4000 / 70 = 57 ms, which is cut, not rounded, to 0:00.05.
  EXPECT_EQ(verdict(every, {1, 2, 3, 9, 5, 6}),
            "rpg: r.keys: differs from present 4 on (scene VILLAGE, 0:00.05 of game time)\n");
  EXPECT_EQ(verdict(every, {9, 2, 3, 4, 5, 6}),
            "rpg: r.keys: differs from present 1 on (scene BLANK, 0:00.01 of game time)\n");
  // Present 5 was never shown, so the scene and the time are those of the last one that was:
  // present 4 at 57 ms. Present 5 would have come at 71 ms, written 0:00.07.
  EXPECT_EQ(verdict(every, {1, 2, 3, 4}),
            "rpg: r.keys: differs from present 5 on (scene VILLAGE, 0:00.05 of game time)\n")
      << "a replay that ends early lacks the recorded presents";
  EXPECT_EQ(verdict(every, {1, 2, 3, 4, 5, 6, 7, 8}),
            "rpg: r.keys: identical to the recording (6 presents)\n")
      << "presents after the recorded ones are not compared";

  RecordedHashes points;
  // Each checkpoint pairs a present with the hash expected there. The run shows hash n at present
  // n, so the two numbers are the same.
  points.checkpoints = {{2, 2}, {4, 4}, {6, 6}};
  EXPECT_EQ(verdict(points, run), "rpg: r.keys: identical to the recording at its 3 checkpoints\n");
  // Present 5 already differs, but no checkpoint looks at it, so the verdict can only place the
  // difference between checkpoints 2 and 3.
  EXPECT_EQ(verdict(points, {1, 2, 3, 4, 9, 9}),
            "rpg: r.keys: matches up to checkpoint 2 (present 4), differs by checkpoint 3 "
            "(present 6)\n");
  EXPECT_EQ(verdict(points, {1, 9, 3, 4, 5, 6}),
            "rpg: r.keys: differs by checkpoint 1 (present 2), the first\n")
      << "a later match does not hide the first difference";
  EXPECT_EQ(verdict(points, {1, 2, 3}),
            "rpg: r.keys: matches up to checkpoint 1 (present 2), differs by checkpoint 2 "
            "(present 4)\n")
      << "a checkpoint never reached differs";
  EXPECT_EQ(verdict(RecordedHashes{}, run), "") << "no hashes, no verdict";
}

TEST(ReplayCheck, TheTimeOfAPresentIsWrittenInMinutesAndSeconds) {
  RecordedHashes every;
  every.every = {1};
  start_replay_check("r.keys", every);
  // The hash 2 differs from the recorded 1 on purpose, because only a difference prints a time.
  // 61234 ms are 1 minute, 1 second and 234 ms, written 1:01.23.
  check_present(1, 2, "HOUSE", 61234);
  testing::internal::CaptureStderr();
  report_replay_check();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "rpg: r.keys: differs from present 1 on (scene HOUSE, 1:01.23 of game time)\n");
}

}  // namespace
