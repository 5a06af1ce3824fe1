// A web page's address parameters become the command line's words through the one option table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "host/program/options.h"
#include "host/web/page_address.h"

namespace {

using Words = std::vector<std::string>;

// Switches turn into a bare word for 1 or for no value, and into nothing for 0. Recording yields
// two words, the second being the path handed in by the caller. The game parameter is accepted but
// makes no word, percent escapes are decoded, and empty pieces between ampersands are skipped.
TEST(PageArguments, ParametersBecomeTheCommandLinesWords) {
  const struct {
    const char* query;
    Words words;
  } cases[] = {
      {"", {}},
      {"seed=7", {"--seed=7"}},
      {"aspect=1&scale=3", {"--aspect", "--scale=3"}},
      {"aspect=0", {}},
      {"aspect", {"--aspect"}},
      {"record=1&seed=12", {"--record", "/rec.keys", "--seed=12"}},
      {"record=0", {}},
      {"game=http%3A%2F%2Fexample.test%2Fg.zip&seed=3", {"--seed=3"}},
      {"seed=%37&&", {"--seed=7"}},
      {"load=%2Fhome%2Fsave.sav", {"--load=/home/save.sav"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(page_arguments(c.query, "/rec.keys"), c.words) << c.query;
  }
}

TEST(PageArguments, TheTableStillChecksTheWords) {
  HostOptions options;
  Words words = page_arguments("seed=9&aspect=1", "/rec.keys");
  std::vector<char*> argv = {const_cast<char*>("rpg")};
  // The argument list points into the strings of words, so that vector must stay alive and
  // unchanged until parsing is done. The first entry fills the place of the program's name.
  for (std::string& word : words) argv.push_back(word.data());
  parse_command_line(int(argv.size()), argv.data(), options);
  EXPECT_EQ(options.seed, 9);
  EXPECT_TRUE(options.window.aspect);

  // page_arguments passes the bad number on as a word without complaint; the refusal comes from
  // parse_command_line, with the same range message a typed command would get.
  Words bad_seed = page_arguments("seed=x", "/rec.keys");
  std::vector<char*> bad = {const_cast<char*>("rpg"), bad_seed[0].data()};
  try {
    parse_command_line(2, bad.data(), options);
    FAIL() << "seed=x was let through";
  } catch (const UsageError& error) {
    EXPECT_EQ(error.message, "--seed: 'x' is not a number from 0 to 4294967295");
  }
}

TEST(PageArguments, UnknownNamesAndBadSwitchValuesAreRefused) {
  const struct {
    std::string query;
    std::string message;
  } cases[] = {
      {"sped=3", "unknown page parameter 'sped'"},
      {"aspect=yes", "page parameter aspect: 'yes' is neither 1 nor 0"},
      {"record=please", "page parameter record: 'please' is neither 1 nor 0"},
      // What ends or drives the run, reads another folder or writes a file is the program's.
      {"headless=1",
       "page parameter 'headless': not one the page takes (seed, replay, load, scale, "
       "aspect, speed, text-speed, auto-page, language, record, game)"},
      {"monkey=1", "page parameter 'monkey': not one the page takes"},
      {"write-config=/x", "page parameter 'write-config': not one the page takes"},
      {"data=/", "page parameter 'data': not one the page takes"},
  };
  for (const auto& c : cases) {
    try {
      page_arguments(c.query, "/rec.keys");
      ADD_FAILURE() << c.query << " was let through";
    } catch (const UsageError& error) {
      // Searching backwards from position 0 can only match at the very start, so this is a prefix
      // test. It lets the later cases leave out the list of accepted names that the headless case
      // spells out.
      EXPECT_EQ(error.message.rfind(c.message, 0), 0u) << error.message;
    }
  }
  // An overlong name is cut to its first 60 bytes in the message, with the full length given after
  // it, so the error stays short whatever the address holds.
  try {
    page_arguments(std::string(100000, 'q') + "=1", "/rec.keys");
    ADD_FAILURE() << "a 100000-byte name was let through";
  } catch (const UsageError& error) {
    EXPECT_EQ(error.message,
              "unknown page parameter '" + std::string(60, 'q') + "...' (100000 bytes)");
  }
}

// The README's table of the page's parameters lists exactly those the option table marks.
TEST(PageArguments, TheReadmeListsEveryParameterThePageTakes) {
  std::ifstream readme(std::string(std::getenv("RPG_SOURCE_DIR")) + "/README.md");
  ASSERT_TRUE(readme) << "README.md not found";
  std::set<std::string> listed;
  // Matches a table row whose first cell is code beginning with a question mark, such as
  // `?seed=7`. The first group takes the name alone, and the value after it may be missing.
  const std::regex row("^\\| `\\?([a-z-]+)(=[^`]*)?` \\|");
  for (std::string line; std::getline(readme, line);) {
    std::smatch match;
    if (std::regex_search(line, match, row)) listed.insert(match[1]);
  }
  const std::vector<std::string> names = page_parameters();
  // Comparing sets ignores order but fails both for a parameter the README lacks and for one it
  // lists that the page doesn't take.
  EXPECT_EQ(listed, std::set<std::string>(names.begin(), names.end()));
}

}  // namespace
