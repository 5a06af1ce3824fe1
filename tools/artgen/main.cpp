// artgen: draws the demo game's palette, tile sheet, sprite sheet and portraits. Run by hand;
// its output is committed under assets/ and edited from there.
#include <sys/stat.h>
#include <cstdio>
#include <string>

#include "characters.h"
#include "files/whole_file.h"
#include "sample.h"
#include "tiles.h"

int main(int argc, char** argv) {
  // With three arguments the call is taken only if the first is --sample; any other word there
  // falls through to the usage text below.
  if (argc == 3 && std::string(argv[1]) == "--sample") return write_sample_art(argv[2]) ? 0 : 1;
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::printf(
        "usage: artgen ASSETS_DIR | artgen --sample SAMPLE_DIR\n"
        "Writes palette.gpl, tiles.png, attr.png, sprites.png and portraits/{W5,M7,M6}.png;\n"
        "with --sample, the sample game's palette.gpl, tiles.png, sprites.png,\n"
        "portraits/{MINA,TOM}.png and title.png.\n");
    // argc is 2 here only for --help, which succeeds. Any other count is a usage error, kept apart
    // from the status 1 of a failed write.
    return argc == 2 ? 0 : 2;
  }
  std::string dir = argv[1];
  // mkdir makes just the last folder of the path, so ASSETS_DIR itself must exist. Its result is
  // ignored because on a second run the folder is already there.
  mkdir((dir + "/portraits").c_str(), 0777);
  std::string error;
  if (!write_whole_file(dir + "/palette.gpl", palette_gpl(), Durability::SYNCED, error)) {
    std::fprintf(stderr, "artgen: %s\n", error.c_str());
    return 1;
  }
  const auto& people = cast();
  // The chain stops at the first picture that fails; those before it stay written.
  bool ok = save_png(dir + "/tiles.png", draw_tiles().compose()) &&
            save_png(dir + "/attr.png", draw_attr_tiles()) &&
            save_png(dir + "/sprites.png", draw_sprites(people).compose()) &&
            save_png(dir + "/portraits/W5.png", draw_portrait(people[MERCHANT], 48, 90)) &&
            save_png(dir + "/portraits/M7.png", draw_portrait(people[ELDER], 48, 64)) &&
            save_png(dir + "/portraits/M6.png", draw_portrait(people[PLAYER], 48, 64));
  return ok ? 0 : 1;
}
