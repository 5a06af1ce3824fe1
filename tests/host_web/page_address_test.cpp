// A web page's address parameters become the command line's words through the one option table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/program/options.h"
#include "host/web/page_address.h"

namespace {

using Words = std::vector<std::string>;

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
      {"data=my+game", {"--data=my game"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(page_arguments(c.query, "/rec.keys"), c.words) << c.query;
  }
}

TEST(PageArguments, TheTableStillChecksTheWords) {
  HostOptions options;
  Words words = page_arguments("seed=9&aspect=1", "/rec.keys");
  std::vector<char*> argv = {const_cast<char*>("rpg")};
  for (std::string& word : words) argv.push_back(word.data());
  parse_command_line(int(argv.size()), argv.data(), options);
  EXPECT_EQ(options.seed, 9);
  EXPECT_TRUE(options.window.aspect);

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
    const char* query;
    const char* message;
  } cases[] = {
      {"sped=3", "unknown page parameter 'sped'"},
      {"aspect=yes", "page parameter aspect: 'yes' is neither 1 nor 0"},
      {"record=please", "page parameter record: 'please' is neither 1 nor 0"},
  };
  for (const auto& c : cases) {
    try {
      page_arguments(c.query, "/rec.keys");
      ADD_FAILURE() << c.query << " was let through";
    } catch (const UsageError& error) {
      EXPECT_EQ(error.message, c.message);
    }
  }
}

}  // namespace
