// The demo played from the title menu to Esc by its key script, in this process: the story's
// flags and scene at the end, and the frame hashes at checkpoints against a golden file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/program.h"
#include "shell/game_loop.h"
#include "story/talk.h"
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

struct Playthrough {
  int status = -1;
  std::vector<Present> presents;  // presents[n - 1] is present n
  std::string stderr_text;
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
  }
  return ssize_t(size);
}

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

Playthrough play() {
  Playthrough run;
  std::string data = env("RPG_BINARY_DIR") + "/data";
  std::string keys = env("RPG_SOURCE_DIR") + "/assets/playthrough.keys";
  TempDir folder;
  std::string errors = folder.file("stderr.txt");
  std::vector<std::string> words = {
      "rpg", "--headless", "--data",         data,         "--input", keys, "--seed",
      SEED,  "--hash",     "--max-presents", PRESENT_LIMIT};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());

  HashCapture capture;
  capture.run = &run;
  FILE* captured = fopencookie(&capture, "w", {nullptr, capture_write, nullptr, nullptr});
  if (!captured) {
    run.stderr_text = "cannot capture the hash lines";
    return run;
  }
  setvbuf(captured, nullptr, _IOLBF, 0);
  FILE* console = stdout;
  std::fflush(console);
  stdout = captured;
  std::fflush(stderr);
  int saved_stderr = dup(STDERR_FILENO);
  int error_file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(error_file, STDERR_FILENO);
  close(error_file);
  run.status = run_program(int(argv.size()), argv.data());
  std::fflush(stderr);
  dup2(saved_stderr, STDERR_FILENO);
  close(saved_stderr);
  std::fclose(captured);
  stdout = console;
  run.stderr_text = read_file(errors);
  return run;
}

// One run per process: the game's tables are not reset between runs.
const Playthrough& playthrough() {
  static const Playthrough run = play();
  return run;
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

std::string golden_text(const Playthrough& run) {
  std::ostringstream out;
  out << "# Frame hashes of assets/playthrough.keys (seed " << SEED << "), made by "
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
  std::set<int> expected = {1, 2, 3, 4, 6};
  std::set<int> set_flags;
  for (int i = 0; i < FLAG_COUNT; ++i) {
    if (flags[i]) set_flags.insert(i);
  }
  EXPECT_EQ(set_flags, expected);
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

}  // namespace
