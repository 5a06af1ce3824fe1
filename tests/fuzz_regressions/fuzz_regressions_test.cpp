// Every input that once crashed, hung or leaked in a fuzz target, fed again to the same reader.
// Each lies in tests/fuzz_regressions/<target>/; a crash ends the test, and the sanitizer build
// catches what a plain run would not.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../fuzz/harness.h"
#include "../../fuzz/rpgkit_commands.h"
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
  std::sort(found.begin(), found.end(), [](const Case& a, const Case& b) { return a.input < b.input; });
  return found;
}

std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string shell_quote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The built tool on the input, as its fuzz target calls the subcommand; its exit status.
int run_rpgkit(const RpgkitFeed& feed, const std::string& bytes) {
  TempDir dir;
  dir.write(feed.input_name, bytes);
  const std::string tool = std::string(std::getenv("RPG_BINARY_DIR")) + "/tools/rpgkit";
  const std::string status = std::to_string(SANITIZER_STATUS);
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string command = "ASAN_OPTIONS=" + shell_quote(std::string(asan ? asan : "") + ":exitcode=" + status) +
                        " UBSAN_OPTIONS=" + shell_quote("halt_on_error=1:exitcode=" + status) + " " + shell_quote(tool);
  for (const std::string& word : rpgkit_words(feed, dir.path())) command += " " + shell_quote(word);
  command += " >/dev/null 2>" + shell_quote(dir.file("stderr.txt"));
  const int raw = std::system(command.c_str());
  return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(FuzzRegressions, EveryInputThatOnceFailedIsReadSafely) {
  const std::vector<Case> all = cases();
  ASSERT_FALSE(all.empty());
  const bool have_rpgkit = fs::exists(std::string(std::getenv("RPG_BINARY_DIR")) + "/tools/rpgkit");
  for (const Case& c : all) {
    SCOPED_TRACE(c.input.string());
    const std::string bytes = read_bytes(c.input);
    if (FeedFunction feed = engine_feed(c.target.c_str())) {
      feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    } else if (const RpgkitFeed* tool = rpgkit_feed(c.target.c_str())) {
      if (!have_rpgkit) continue;
      // 0: read; 1: refused with a message. Anything else is a crash, an uncaught exception or
      // a sanitizer report.
      const int status = run_rpgkit(*tool, bytes);
      EXPECT_TRUE(status == 0 || status == 1) << "rpgkit exit status " << status;
    } else {
      ADD_FAILURE() << "no fuzz target named " << c.target;
    }
  }
}

}  // namespace
