// rpgkit font: makes ENGLISH.FNT and HANGUL.FNT from GNU Unifont.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli.h"
#include "command.h"
#include "font_hangul.h"
#include "font_latin.h"
#include "font_unifont.h"
#include "text/fonts.h"
#include "tool_files.h"
#include "tool_voice.h"

namespace {

void print_help() {
  std::printf(
      "usage: rpgkit font build [--unifont PATH] [-v] -o DIR\n\n"
      "Writes DIR/ENGLISH.FNT (ASCII and code page 437, 8 x 16) and DIR/HANGUL.FNT\n"
      "(jamo pieces fitted to the precomposed syllables) from GNU Unifont's hex file,\n"
      "by default %s. With -v it says how closely the jamo\n"
      "pieces rebuild the 11172 syllables: about 80%% exactly is the expected result, since\n"
      "the game composes each syllable from a few pieces (see docs/fonts.md).\n",
      DEFAULT_UNIFONT);
}

void build(const ParsedArgs& args) {
  const std::string unifont_path =
      args.has("--unifont") ? args.value("--unifont") : DEFAULT_UNIFONT;
  std::error_code ignored;
  // Only the default path gets the advice on installing; a path given with --unifont goes straight
  // to read_unifont.
  if (!args.has("--unifont") && !std::filesystem::exists(unifont_path, ignored))
    fail(unifont_path,
         "missing: GNU Unifont is not installed; install Debian's package unifont (sudo apt "
         "install unifont), or give its hex file with --unifont PATH");
  const Unifont font = read_unifont(unifont_path);
  std::string error;
  std::vector<uint8_t> latin, hangul;
  int narrowed = 0;
  HangulFit fit;
  // The Hangul font is not tried when the Latin one fails, so error holds the message of the one
  // that failed.
  if (!build_latin_font(font, latin, narrowed, error) ||
      !build_hangul_font(font, hangul, fit, error))
    fail(unifont_path, error);
  // Both sizes are checked before either file is written, so a wrong one leaves the output folder
  // as it was. These are the sizes that rpgkit check compares the fonts with.
  if (latin.size() != LATIN_FONT_BYTES || hangul.size() != HANGUL_FONT_BYTES)
    throw ToolFailure{"internal error: font sizes " + std::to_string(latin.size()) + " and " +
                      std::to_string(hangul.size())};
  std::error_code ec;
  // create_directories also returns false when the folder already exists, so failure is judged by
  // ec, not by the result.
  std::filesystem::create_directories(args.output, ec);
  if (ec) fail(args.output, ec.message());
  const std::filesystem::path dir(args.output);
  write_bytes((dir / "ENGLISH.FNT").string(), latin);
  write_bytes((dir / "HANGUL.FNT").string(), hangul);
  if (!args.has("-v")) return;
  std::printf("ENGLISH.FNT: 256 glyphs, %d narrowed from 16 pixels\n", narrowed);
  // The factor 100.0 makes the division floating-point: 8938 exact syllables of 11172 print as
  // 80.0%.
  std::printf(
      "HANGUL.FNT: %d of %d syllables rebuilt exactly (%.1f%%), mean difference %.3f pixels, "
      "largest %d; as expected for syllables composed from jamo pieces\n",
      fit.exact, HANGUL_SYLLABLES, 100.0 * fit.exact / HANGUL_SYLLABLES, fit.mean_difference,
      fit.largest_difference);
}

// Sets the command name at once, because the usage messages below are printed before run_action
// would set it.
int run_font(int argc, char** argv) {
  set_tool_command("font");
  // Help is recognised only as the first argument; after "build" it is an unexpected argument.
  if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    print_help();
    return 0;
  }
  if (argc < 2) {
    tool_say_usage("missing action (build)");
    return 2;
  }
  if (std::strcmp(argv[1], "build")) {
    tool_say_usage(std::string("unknown action '") + argv[1] + "'");
    return 2;
  }
  // Unlike the other commands, build takes no input file, so its arguments are read here.
  ParsedArgs args;
  for (int i = 2; i < argc; ++i) {
    // An option that needs a value but comes last matches neither of the first two branches, so it
    // is reported as an unexpected argument.
    bool has_value = i + 1 < argc;
    if (!std::strcmp(argv[i], "--unifont") && has_value) {
      args.values["--unifont"] = argv[++i];
    } else if (!std::strcmp(argv[i], "-o") && has_value) {
      args.output = argv[++i];
    } else if (!std::strcmp(argv[i], "-v")) {
      // Stored with an empty value, since build asks only has("-v").
      args.values["-v"] = "";
    } else {
      tool_say_usage(std::string("unexpected argument '") + argv[i] + "'");
      return 2;
    }
  }
  if (args.output.empty()) {
    tool_say_usage("no output folder given (-o DIR)");
    return 2;
  }
  // The parsing is already done, so run_action uses just the function and the input options here.
  // Listing --unifont as an input lets the output rule compare it with -o; args.input stays empty.
  return run_action(
      "font",
      {"build", "font build [--unifont PATH] [-v] -o DIR", {"--unifont"}, build, {"--unifont"}},
      args);
}

const RegisterCommand registered{
    {"font", "make ENGLISH.FNT and HANGUL.FNT from GNU Unifont", run_font}};

}  // namespace
