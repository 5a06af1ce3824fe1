// rpgkit font: makes ENGLISH.FNT and HANGUL.FNT from GNU Unifont.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "command.h"
#include "font_hangul.h"
#include "font_latin.h"
#include "font_unifont.h"
#include "text/fonts.h"

namespace {

void print_help(FILE* out) {
  std::fprintf(out,
               "usage: rpgkit font build [--unifont PATH] -o DIR\n\n"
               "Writes DIR/ENGLISH.FNT (ASCII and code page 437, 8 x 16) and DIR/HANGUL.FNT\n"
               "(jamo pieces fitted to the precomposed syllables) from GNU Unifont's hex file,\n"
               "by default %s, and prints how closely the\n"
               "jamo pieces rebuild the 11172 syllables.\n",
               DEFAULT_UNIFONT);
}

bool write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "rpgkit font: %s: cannot write\n", path.string().c_str());
    return false;
  }
  return true;
}

int build(const std::string& unifont_path, const std::string& out_dir) {
  Unifont font;
  std::string error;
  std::vector<uint8_t> latin, hangul;
  int narrowed = 0;
  HangulFit fit;
  if (!read_unifont(unifont_path, font, error)) {
    std::fprintf(stderr, "rpgkit font: %s\n", error.c_str());
    return 1;
  }
  if (!build_latin_font(font, latin, narrowed, error) ||
      !build_hangul_font(font, hangul, fit, error)) {
    std::fprintf(stderr, "rpgkit font: %s: %s\n", unifont_path.c_str(), error.c_str());
    return 1;
  }
  if (latin.size() != LATIN_FONT_BYTES || hangul.size() != HANGUL_FONT_BYTES) {
    std::fprintf(stderr, "rpgkit font: internal error: font sizes %zu and %zu\n", latin.size(),
                 hangul.size());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(out_dir, ec);
  if (ec) {
    std::fprintf(stderr, "rpgkit font: %s: %s\n", out_dir.c_str(), ec.message().c_str());
    return 1;
  }
  std::filesystem::path dir(out_dir);
  if (!write_file(dir / "ENGLISH.FNT", latin) || !write_file(dir / "HANGUL.FNT", hangul)) return 1;
  std::printf("ENGLISH.FNT: 256 glyphs, %d narrowed from 16 pixels\n", narrowed);
  std::printf(
      "HANGUL.FNT: %d of %d syllables rebuilt exactly (%.1f%%), mean difference %.3f pixels, "
      "largest %d\n",
      fit.exact, HANGUL_SYLLABLES, 100.0 * fit.exact / HANGUL_SYLLABLES, fit.mean_difference,
      fit.largest_difference);
  return 0;
}

int run_font(int argc, char** argv) {
  if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    print_help(stdout);
    return 0;
  }
  if (argc < 2 || std::strcmp(argv[1], "build")) {
    print_help(stderr);
    return 2;
  }
  std::string unifont_path = DEFAULT_UNIFONT, out_dir;
  for (int i = 2; i < argc; ++i) {
    bool has_value = i + 1 < argc;
    if (!std::strcmp(argv[i], "--unifont") && has_value) {
      unifont_path = argv[++i];
    } else if (!std::strcmp(argv[i], "-o") && has_value) {
      out_dir = argv[++i];
    } else {
      std::fprintf(stderr, "rpgkit font: unexpected argument '%s'\n", argv[i]);
      print_help(stderr);
      return 2;
    }
  }
  if (out_dir.empty()) {
    std::fprintf(stderr, "rpgkit font: no output folder given (-o DIR)\n");
    return 2;
  }
  return build(unifont_path, out_dir);
}

const RegisterCommand registered{
    {"font", "make ENGLISH.FNT and HANGUL.FNT from GNU Unifont", run_font}};

}  // namespace
