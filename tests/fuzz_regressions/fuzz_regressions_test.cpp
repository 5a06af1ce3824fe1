// Every input that once crashed, hung or leaked in a fuzz target, fed again to the same reader.
// Each lies in tests/fuzz_regressions/<target>/; a crash ends the test, and the sanitizer build
// catches what a plain run would not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../../fuzz/harness.h"
#include "../../fuzz/rpgkit_commands.h"
#include "support/rpgkit_runner.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A status of its own, so that a sanitizer report cannot pass for the tool's refusal (1).
constexpr int SANITIZER_STATUS = 86;

struct Case {
  std::string target;
  fs::path input;
};

std::vector<Case> cases() {
  std::vector<Case> found;
  const fs::path root = fs::path(std::getenv("RPG_SOURCE_DIR")) / "tests" / "fuzz_regressions";
  for (const auto& folder : fs::directory_iterator(root)) {
    if (!folder.is_directory()) continue;
    for (const auto& file : fs::directory_iterator(folder.path())) {
      if (file.is_regular_file()) found.push_back({folder.path().filename().string(), file.path()});
    }
  }
  std::sort(found.begin(), found.end(),
            [](const Case& a, const Case& b) { return a.input < b.input; });
  return found;
}

// The built tool on the input, as its fuzz target calls the subcommand; its exit status.
int run_rpgkit_on(const RpgkitFeed& feed, const std::string& bytes) {
  TempDir dir;
  dir.write(feed.input_name, bytes);
  const std::string status = std::to_string(SANITIZER_STATUS);
  const char* asan = std::getenv("ASAN_OPTIONS");
  return rpgkit_test::run_rpgkit(
             dir, rpgkit_words(feed, dir.path()),
             {"ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":exitcode=" + status,
              "UBSAN_OPTIONS=halt_on_error=1:exitcode=" + status})
      .status;
}

TEST(FuzzRegressions, EveryInputThatOnceFailedIsReadSafely) {
  const std::vector<Case> all = cases();
  ASSERT_FALSE(all.empty());
  const bool have_rpgkit = !rpgkit_test::rpgkit_path().empty();
  for (const Case& c : all) {
    SCOPED_TRACE(c.input.string());
    const std::string bytes = read_file(c.input.string());
    if (FeedFunction feed = engine_feed(c.target.c_str())) {
      feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    } else if (const RpgkitFeed* tool = rpgkit_feed(c.target.c_str())) {
      if (!have_rpgkit) continue;
      // 0: read; 1: refused with a message. Anything else is a crash, an uncaught exception or
      // a sanitizer report.
      const int status = run_rpgkit_on(*tool, bytes);
      EXPECT_TRUE(status == 0 || status == 1) << "rpgkit exit status " << status;
    } else {
      ADD_FAILURE() << "no fuzz target named " << c.target;
    }
  }
}

}  // namespace
