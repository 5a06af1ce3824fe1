// Runs the built rpgkit tool on fixture files, for the tests of its subcommands and of its
// refusals.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/indexed_png.h"
#include "support/temp_dir.h"

namespace rpgkit_test {

struct ToolRun {
  int status;  // exit status, -1 when the tool did not exit normally
  std::string stdout_text;
  std::string stderr_text;
};

// The tool under $RPG_BINARY_DIR/tools, or "" when it is not built.
std::string rpgkit_path();
// Runs rpgkit with the arguments (each passed as one word) and the environment variables
// ("NAME=value") added; its output lands in the temp folder.
ToolRun run_rpgkit(const TempDir& dir, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment = {});
// Runs it and fails the test unless it exits 0.
void expect_rpgkit_ok(const TempDir& dir, const std::vector<std::string>& args);

// An indexed PNG written into the folder with the given pixels and no palette.
void write_png_fixture(const TempDir& dir, const std::string& name, int width, int height,
                       const std::vector<uint8_t>& pixels,
                       const std::vector<uint8_t>& palette = {});

// The bytes of a true-colour (not indexed) PNG of the given size, for the refusals.
std::string rgb_png_bytes(int width, int height);
// ... and of a greyscale one.
std::string grey_png_bytes(int width, int height);

}  // namespace rpgkit_test

#define SKIP_WITHOUT_RPGKIT()                                 \
  do {                                                        \
    if (rpgkit_test::rpgkit_path().empty())                   \
      GTEST_SKIP() << "rpgkit is not built (RPG_BINARY_DIR)"; \
  } while (0)
