// Every line rpgkit prints on stderr starts with "rpgkit" and its command: here the usage errors
// of the dispatcher and of commands with their own argument reading.
#include <gtest/gtest.h>

#include "support/rpgkit_runner.h"

namespace {

using rpgkit_test::run_rpgkit;
using rpgkit_test::ToolRun;

TEST(RpgkitVoice, UsageErrorsAreOneLineNamingTheCommandAndItsHelp) {
  SKIP_WITHOUT_RPGKIT();
  TempDir dir;
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "rpgkit: missing COMMAND (see 'rpgkit --help')\n"},
      {{"bogus"}, "rpgkit: unknown command 'bogus' (see 'rpgkit --help')\n"},
      {{"pal"}, "rpgkit pal: missing action (see 'rpgkit pal --help')\n"},
      {{"font"}, "rpgkit font: missing action (build) (see 'rpgkit font --help')\n"},
      {{"font", "build", "-x"},
       "rpgkit font: unexpected argument '-x' (see 'rpgkit font --help')\n"},
      {{"check", "--frob"}, "rpgkit check: unknown option '--frob' (see 'rpgkit check --help')\n"},
      {{"save", "list"}, "rpgkit save: expected 'save show FILE' (see 'rpgkit save --help')\n"},
  };
  for (const auto& c : cases) {
    ToolRun run = run_rpgkit(dir, c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.stderr_text, c.message);
    EXPECT_EQ(run.stdout_text, "");
  }
}

}  // namespace
