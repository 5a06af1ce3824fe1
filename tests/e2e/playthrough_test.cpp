// The demo played from the title menu to Esc by its key script, in this process: the story's
// flags and scene at the end, the frame hashes at checkpoints against a golden file, and the
// text the game handed out meanwhile. The run listens to the text tap all along, so the golden
// hashes also show that listening changes no frame.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/program/program.h"
#include "shell/game_loop.h"
#include "story/talk.h"
#include "story/text_tap.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* SEED = "7";
// A script that misses a talk leaves an @wait event that no wait takes, and the game loop would
// run on forever; the limit turns that into exit status 4.
constexpr const char* PRESENT_LIMIT = "100000";
constexpr long CHECKPOINT_EVERY = 500;
constexpr const char* GOLDEN = "tests/e2e/playthrough.hashes";
// Set by scripts/update-golden.sh: the checkpoints of this run are written there as well.
constexpr const char* WRITE_GOLDEN_VARIABLE = "RPG_WRITE_GOLDEN";

struct Present {
  std::string hash;
  std::string scene;  // current_map when the frame was shown
  bool scene_start;   // the first present after a scene load
};

// A row or a caption as the tap handed it out, and the presents made while it was typed.
struct Tapped {
  bool caption;
  std::string text;
  std::string speaker;
  int16_t row;
  long typing_presents;
};

struct Playthrough {
  int status = -1;
  std::vector<Present> presents;  // presents[n - 1] is present n
  std::vector<Tapped> text;
  bool typing_at_a_caption = false;
  std::set<int> flags_at_end;
  std::string stderr_text;
};

struct TextLog : TextListener {
  Playthrough* run = nullptr;
  void row_typed(const TappedRow& row) override {
    run->text.push_back({false, row.text, row.speaker, row.row, 0});
  }
  void caption_shown(const std::string& text) override {
    run->text.push_back({true, text, "", -1, 0});
    if (line_being_typed()) run->typing_at_a_caption = true;
  }
};

// The hash lines are printed inside each present, so a line-buffered stdout whose writes come
// here sees them at the moment of the present and can note the scene then shown.
struct HashCapture {
  std::string pending;
  uint32_t loads_seen = 0;
  Playthrough* run = nullptr;
};

ssize_t capture_write(void* cookie, const char* bytes, size_t size) {
  HashCapture& capture = *static_cast<HashCapture*>(cookie);
  capture.pending.append(bytes, size);
  size_t end;
  while ((end = capture.pending.find('\n')) != std::string::npos) {
    std::istringstream line(capture.pending.substr(0, end));
    capture.pending.erase(0, end + 1);
    std::string word, hash;
    long number = 0;
    if (!(line >> word >> number >> hash) || word != "frame") continue;
    bool start = scene_loads != capture.loads_seen;
    capture.loads_seen = scene_loads;
    capture.run->presents.push_back({hash, current_map, start});
    if (line_being_typed() && !capture.run->text.empty())
      ++capture.run->text.back().typing_presents;
  }
  return ssize_t(size);
}

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The playthrough with the demo's lines in language ("" for its own).
Playthrough play(const std::string& language) {
  Playthrough run;
  std::string data = env("RPG_BINARY_DIR") + "/data";
  std::string keys = env("RPG_SOURCE_DIR") + "/assets/playthrough.keys";
  TempDir folder;
  std::string errors = folder.file("stderr.txt");
  std::vector<std::string> words = {
      "rpg", "--headless", "--data",         data,         "--input", keys, "--seed",
      SEED,  "--hash",     "--max-presents", PRESENT_LIMIT};
  if (!language.empty()) words.insert(words.end(), {"--language", language});
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());

  HashCapture capture;
  capture.run = &run;
  capture.loads_seen = scene_loads;  // a run before this one in the process loaded scenes too
  FILE* captured = fopencookie(&capture, "w", {nullptr, capture_write, nullptr, nullptr});
  if (!captured) {
    run.stderr_text = "cannot capture the hash lines";
    return run;
  }
  setvbuf(captured, nullptr, _IOLBF, 0);
  TextLog log;
  log.run = &run;
  add_text_listener(&log);
  FILE* console = stdout;
  std::fflush(console);
  stdout = captured;
  std::fflush(stderr);
  int saved_stderr = dup(STDERR_FILENO);
  int error_file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(error_file, STDERR_FILENO);
  close(error_file);
  run.status = run_program(int(argv.size()), argv.data());
  remove_text_listener(&log);
  std::fflush(stderr);
  dup2(saved_stderr, STDERR_FILENO);
  close(saved_stderr);
  std::fclose(captured);
  stdout = console;
  run.stderr_text = read_file(errors);
  for (int i = 0; i < FLAG_COUNT; ++i) {
    if (flags[i]) run.flags_at_end.insert(i);
  }
  return run;
}

// One run per language in a process, each from the game's starting tables.
const Playthrough& playthrough(const std::string& language = "") {
  static std::map<std::string, Playthrough> runs;
  auto found = runs.find(language);
  if (found != runs.end()) return found->second;
  reset_game_state();
  return runs.emplace(language, play(language)).first->second;
}

// "frame N HASH" for every 500th present, each scene start and the last present.
std::map<long, std::string> checkpoints(const Playthrough& run) {
  std::map<long, std::string> chosen;
  long count = long(run.presents.size());
  for (long n = 1; n <= count; ++n) {
    const Present& present = run.presents[size_t(n - 1)];
    if (n % CHECKPOINT_EVERY == 0 || present.scene_start || n == count) chosen[n] = present.hash;
  }
  return chosen;
}

std::string golden_text(const Playthrough& run, const std::string& language = "") {
  std::ostringstream out;
  out << "# Frame hashes of assets/playthrough.keys (seed " << SEED << ")"
      << (language.empty() ? "" : " with --language " + language) << ", made by "
      << "scripts/update-golden.sh.\n# Every " << CHECKPOINT_EVERY
      << "th present, the first present of each scene, and the last present.\n";
  for (const auto& [n, hash] : checkpoints(run)) {
    const Present& present = run.presents[size_t(n - 1)];
    out << "frame " << n << ' ' << hash;
    if (present.scene_start) out << "  # " << present.scene << " starts";
    out << '\n';
  }
  return out.str();
}

std::map<long, std::string> read_golden(const std::string& text) {
  std::map<long, std::string> golden;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word, hash;
    long number = 0;
    if (words >> word >> number >> hash && word == "frame") golden[number] = hash;
  }
  return golden;
}

TEST(Playthrough, EndsWithEscAfterEveryScene) {
  const Playthrough& run = playthrough();
  // Status 4: the present limit, when a talk that the script answers with @wait never came.
  ASSERT_EQ(run.status, 0) << "the key script did not end with its Esc:\n" << run.stderr_text;
  std::set<std::string> scenes;
  for (const Present& present : run.presents) scenes.insert(present.scene);
  EXPECT_EQ(scenes, (std::set<std::string>{"", "BLANK", "VILLAGE", "HOUSE"}));
  EXPECT_STREQ(current_map, "VILLAGE");
  // Game-loop frames are presents, but talks, walking steps and the title present as well.
  EXPECT_GT(frames_drawn, 0.0);
  EXPECT_LT(frames_drawn, double(run.presents.size()));
}

TEST(Playthrough, StoryFlagsAtTheEnd) {
  ASSERT_EQ(playthrough().status, 0) << playthrough().stderr_text;
  // 1 and 2 the opening, 3 the village reached, 4 the errand given, 6 the letter delivered;
  // 5 (holding the letter) is cleared again on delivery.
  EXPECT_EQ(playthrough().flags_at_end, (std::set<int>{1, 2, 3, 4, 6}));
}

// Characters, a Johab syllable counting as one.
long characters(const std::string& utf8) {
  long count = 0;
  for (char byte : utf8) count += (uint8_t(byte) & 0xC0) != 0x80;
  return count;
}

// The opening of BLANK's section 0, five pages and the caption, then the village's first row.
TEST(Playthrough, TheTapHandsOutTheOpeningAsTheScriptHasIt) {
  const Playthrough& run = playthrough();
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  const Tapped expected[] = {
      {false, "바람이 잔잔한 어느 봄날 아침.", "", 0, 0},
      {false, "One calm morning in spring,", "", 1, 0},
      {false, "a traveller came down the old road.", "", 2, 0},
      {false, "숲을 지나면 바람 마을이 나온다.", "", 0, 0},
      {false, "Past these woods lies Baram village.", "", 1, 0},
      {false, "작은 가게 주인도 마을로 돌아가는 길.", "", 2, 0},
      {false, "[가나] 어머, 여행자님이시네요?", "가나", 0, 0},
      {false, "Oh! A traveller, on this old road?", "가나", 1, 0},
      {false, "마을까지 같이 가요. 거의 다 왔어요.", "가나", 2, 0},
      {false, "[바사아] 고마워요. 저는 바사아예요.", "바사아", 0, 0},
      {false, "Thank you. My name is Basaa.", "바사아", 1, 0},
      {false, "촌장님을 뵈러 가는 길이에요.", "바사아", 2, 0},
      {false, "[가나] 촌장님 댁은 마을 서쪽이에요.", "가나", 0, 0},
      {false, "Elder Darama lives on the west side.", "가나", 1, 0},
      {false, "My shop is across the square. Come!", "가나", 2, 0},
      {true, "제1장 바람 마을 Baram Village", "", -1, 0},
      // The village's section 0 is a section of its own: its speaker is its own line's.
      {false, "[바사아] 여기가 바람 마을이구나.", "바사아", 0, 0},
      {false, "So this is Baram village.", "바사아", 1, 0},
  };
  ASSERT_GE(run.text.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const Tapped& want = expected[i];
    const Tapped& got = run.text[i];
    EXPECT_EQ(got.caption, want.caption) << i;
    EXPECT_EQ(got.text, want.text) << i;
    EXPECT_EQ(got.speaker, want.speaker) << i;
    EXPECT_EQ(got.row, want.row) << i;
    // No key comes while a line is typed, so the typewriter presents once per character; a
    // caption is presented with no line being typed.
    EXPECT_EQ(got.typing_presents, want.caption ? 0 : characters(want.text)) << i;
  }
  EXPECT_FALSE(run.typing_at_a_caption);
}

TEST(Playthrough, FramesAtCheckpointsMatchTheGoldenHashes) {
  const Playthrough& run = playthrough();
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  std::string write_to = env(WRITE_GOLDEN_VARIABLE);
  if (!write_to.empty()) std::ofstream(write_to, std::ios::binary) << golden_text(run);

  std::map<long, std::string> golden = read_golden(read_file(env("RPG_SOURCE_DIR") + "/" + GOLDEN));
  ASSERT_FALSE(golden.empty()) << "no checkpoints in " << GOLDEN;
  long count = long(run.presents.size());
  EXPECT_EQ(count, golden.rbegin()->first) << "the run made another number of presents; "
                                              "scripts/update-golden.sh shows what moved";
  int moved = 0;
  for (const auto& [n, hash] : golden) {
    if (n > count) break;
    const std::string& actual = run.presents[size_t(n - 1)].hash;
    if (actual != hash) ++moved;
    EXPECT_EQ(actual, hash) << "present " << n << " (" << run.presents[size_t(n - 1)].scene << ")";
  }
  EXPECT_EQ(moved, 0) << "if the art changed on purpose, run scripts/update-golden.sh";
}

// The demo's translations, played by the same keys: the same story, every checkpoint against its
// own golden file, and only the lines of the language on screen.
const char* const DEMO_LANGUAGES[] = {"en", "ko"};

TEST(Playthrough, FramesInEveryLanguageMatchTheirGoldenHashes) {
  const size_t own_rows = playthrough().text.size();
  for (const char* language : DEMO_LANGUAGES) {
    SCOPED_TRACE(language);
    const Playthrough& run = playthrough(language);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    EXPECT_EQ(run.flags_at_end, playthrough().flags_at_end) << "the same story";
    EXPECT_EQ(run.text.size(), own_rows) << "line for line";
    const std::string golden_file =
        std::string(GOLDEN).replace(std::strlen(GOLDEN) - 6, 0, std::string(language) + ".");
    std::string write_to = env(WRITE_GOLDEN_VARIABLE);
    if (!write_to.empty())
      std::ofstream(write_to + "." + language, std::ios::binary) << golden_text(run, language);
    std::map<long, std::string> golden =
        read_golden(read_file(env("RPG_SOURCE_DIR") + "/" + golden_file));
    ASSERT_FALSE(golden.empty()) << "no checkpoints in " << golden_file;
    EXPECT_EQ(long(run.presents.size()), golden.rbegin()->first);
    for (const auto& [n, hash] : golden) {
      if (n > long(run.presents.size())) break;
      EXPECT_EQ(run.presents[size_t(n - 1)].hash, hash) << golden_file << ": present " << n;
    }
  }
}

bool has_hangul(const std::string& utf8) {
  // Hangul syllables and jamo are three bytes led by 0xE1, 0xE3 or 0xEA to 0xED.
  for (char byte : utf8) {
    const uint8_t b = uint8_t(byte);
    if (b == 0xE1 || b == 0xE3 || (b >= 0xEA && b <= 0xED)) return true;
  }
  return false;
}

bool has_latin_letter(const std::string& utf8) {
  for (char c : utf8) {
    if (std::isalpha(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

// The English demo keeps the Hangul names of the speakers with portraits (the game draws one only
// for a line that begins with the name); all else it shows is English, and the Korean demo shows
// no Latin letter at all.
TEST(Playthrough, EachLanguageShowsOnlyItsOwnLines) {
  for (const Tapped& shown : playthrough("en").text) {
    std::string text = shown.text;
    if (!shown.caption && text[0] == '[') text.erase(0, text.find(']') + 1);
    EXPECT_FALSE(has_hangul(text)) << shown.text;
  }
  for (const Tapped& shown : playthrough("ko").text)
    EXPECT_FALSE(has_latin_letter(shown.text)) << shown.text;
}

}  // namespace
