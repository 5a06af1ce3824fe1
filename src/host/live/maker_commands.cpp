/*
 * Turns a maker's commands into work done between frames. take_maker_input gathers them from the
 * watch on the sources and from the terminal and hands them to the key feed as live commands. The
 * feed passes them to take_command, the handler start_maker_commands installs, which checks each
 * one and queues its effect with at_next_frame_top. So a bad scene or flag is refused at once,
 * while the map, the player and the flags change only when the queued work runs.
 */
#include "host/live/maker_commands.h"

#include <algorithm>
#include <cstdio>

#include "host/between_frames/frame_top.h"
#include "host/keys/key_feed.h"
#include "host/live/data_set.h"
#include "host/live/live_sources.h"
#include "host/live/reload.h"
#include "host/overlays/maker_view.h"
#include "platform/data_files.h"
#include "platform/report.h"
#include "story/script_syntax.h"
#include "story/talk.h"
#include "world/actors.h"
#include "world/map.h"

namespace {

// A failed build is said on stderr in rpgkit's own lines and over the picture. What it made
// all the same comes in; a file it could not make keeps its last good bytes.
void build_sources_for_reload() {
  const SourceBuild build = build_live_sources();
  std::fputs(build.messages.c_str(), stderr);
  // The empty text after a good build clears the error an earlier one left.
  set_build_error(build.ok ? "" : build.messages);
  if (!build.ok)
    report_error("the sources did not build; the game goes on with the last good data");
}

// The map is loaded first, because the limits below are those of the new map; when loading fails
// the player is not moved.
void go_to(const std::string& scene, int cell_x, int cell_y) {
  if (!load_map(scene.c_str())) {
    report_error(last_load_error() + "; the game stays where it was");
    return;
  }
  // Off the map the player would stand undrawn, where no step leads back.
  const int x = std::min(cell_x, map_width - 1), y = std::min(cell_y, map_height - 1);
  if (x != cell_x || y != cell_y)
    report_warning("cell " + std::to_string(cell_x) + ", " + std::to_string(cell_y) +
                   " is outside the " + std::to_string(map_width) + " x " +
                   std::to_string(map_height) + " map of " + scene + ": the player stands at " +
                   std::to_string(x) + ", " + std::to_string(y));
  // The player stands in the middle of the cell across and on its bottom edge down: with cells of
  // 16 pixels, cell 5, 7 would give x 88 and y 128.
  set_actor_x(0, int16_t(x * CELL_SIZE + CELL_SIZE / 2));
  set_actor_y(0, int16_t(y * CELL_SIZE + CELL_SIZE));
  centre_camera_on(0);
}

// Returns true when the command was queued and false when it was refused. The lambdas capture
// copies, since they run after this call has returned and the event may be gone.
bool take_command(KeyEvent& event) {
  switch (event.command) {
    case MakerCommand::RELOAD:
      if (!event.carries_data) {
        // The files are written back into the event itself, so whoever holds it afterwards has the
        // very bytes this reload used. An event that already carries data skips both the build and
        // the folder.
        event.carries_data = true;
        if (live_sources_set()) build_sources_for_reload();
        // Read after the build, so that it sees what the build has just written.
        event.data = changed_data_files(data_folder());
      }
      at_next_frame_top([files = event.data] { put_data_in_place(files); });
      return true;
    case MakerCommand::GO_TO:
      if (!scene_name_allowed(event.scene.c_str())) {
        report_warning("no scene can be named " + event.scene + ": nothing was done");
        return false;
      }
      at_next_frame_top(
          [scene = event.scene, x = event.cell_x, y = event.cell_y] { go_to(scene, x, y); });
      return true;
    case MakerCommand::SET_FLAG:
    case MakerCommand::CLEAR_FLAG:
      if (event.flag >= FLAG_COUNT) {
        report_warning("no flag " + std::to_string(event.flag) + ": the flags are 0 to " +
                       std::to_string(FLAG_COUNT - 1) + "; nothing was done");
        return false;
      }
      at_next_frame_top([flag = event.flag, on = event.command == MakerCommand::SET_FLAG] {
        flags[flag] = on ? 1 : 0;
      });
      return true;
    case MakerCommand::CODES_ON:
    case MakerCommand::CODES_OFF:
      at_next_frame_top(
          [on = event.command == MakerCommand::CODES_ON] { set_attribute_codes_shown(on); });
      return true;
    case MakerCommand::NONE: break;
  }
  return false;
}

}  // namespace

// Clears the codes and the build error too, so that a run does not begin with what an earlier one
// left showing.
void start_maker_commands(bool live) {
  set_maker_view(live);
  set_attribute_codes_shown(false);
  set_build_error("");
  key_feed().set_command_handler(take_command);
}

void take_maker_input() {
  if (live_sources_changed()) {
    KeyEvent reload;
    reload.command = MakerCommand::RELOAD;
    key_feed().live_command(reload);
  }
  // Takes every whole line that is waiting; a line that does not parse is reported and the ones
  // after it are still read.
  for (std::string line; take_terminal_line(line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    // The script's own reader, so a typed command means what the same words in a script mean.
    KeyEvent typed;
    std::string error;
    if (!parse_typed_maker_command(line, typed, error)) {
      report_warning("typed '" + line + "': " + error + "; nothing was done");
      continue;
    }
    key_feed().live_command(typed);
  }
}
