// rpgkit save show: what a save holds, for people who debug a game.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "cli.h"
#include "command.h"
#include "save/save_file.h"
#include "tool_files.h"
#include "tool_voice.h"
#include "world/map.h"

namespace {

// Decodes a save file and prints its fields as text, without writing any file. run reads the
// command line itself, then hands show to run_action with only the input path filled in. show
// prints nothing until decode_save has accepted the whole file.
constexpr const char* USAGE = "usage:\n  rpgkit save show FILE\n";
constexpr const char* HELP =
    "\nPrints a save's scene, the story flags set, the player's position and the rest of what\n"
    "the game loop goes on from. A save that the game would refuse is refused here too.\n";
const char* const DIRECTION_NAMES[] = {"up", "down", "left", "right"};

void show(const ParsedArgs& args) {
  std::vector<uint8_t> bytes = read_bytes(args.input);
  SavedGame game;
  std::string why;
  // On failure the decoder's own reason becomes the error message, and the decoded game is not
  // used.
  if (!decode_save(std::string(bytes.begin(), bytes.end()), game, why)) fail(args.input, why);
  // The player is the first entry of the actor array.
  const Actor& player = game.actors[0];
  std::printf("save format %u, game %016" PRIx64 "\n", game.version, game.game);
  std::printf("scene: %s\n", game.scene.c_str());
  std::printf("flags set:");
  for (int i = 0; i < FLAG_COUNT; ++i) {
    // Only the numbers of set flags are printed, so a save with none shows the label alone.
    if (game.flags[i]) std::printf(" %d", i);
  }
  std::printf("\n");
  // The direction indexes a table of four names, so a value outside 0 to 3 must not reach it; it
  // prints as a question mark.
  bool known_direction = player.direction >= 0 && player.direction < 4;
  std::printf("player: x %d, y %d (cell %d, %d), facing %s\n", player.x, player.y,
              player.x / CELL_SIZE, player.y / CELL_SIZE,
              known_direction ? DIRECTION_NAMES[player.direction] : "?");
  std::printf("touched actor: %d\n", player.talk_section);
  std::printf("actors: %d\n", game.actor_count);
  std::printf("camera: %d, %d\n", game.camera_x, game.camera_y);
  std::printf("walking speed: %d\n", game.scroll_speed);
  std::printf("presents since the wanderers moved: %d\n", game.npc_timer);
  std::printf("random state: %" PRIu32 "\n", game.random_state);
}

int run(int argc, char** argv) {
  set_tool_command("save");
  // Help is looked for in every argument before the count is checked, so it works after a wrong
  // command too and returns 0.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::printf("%s%s", USAGE, HELP);
      return 0;
    }
  }
  // Here argv[1] is the action and argv[2] the file; anything else returns 2.
  if (argc != 3 || std::strcmp(argv[1], "show") != 0) {
    tool_say_usage("expected 'save show FILE'");
    return 2;
  }
  ParsedArgs args;
  args.input = argv[2];
  return run_action("save", {"show", "save show FILE", {}, show}, args);
}

const RegisterCommand registered{{"save", "what a save of the game holds", run}};

}  // namespace
