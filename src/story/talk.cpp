#include "story/talk.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "images/raw_image.h"
#include "input/keyboard.h"
#include "platform/data_files.h"
#include "platform/platform.h"
#include "story/cast.h"
#include "story/choice.h"
#include "story/dialogue.h"
#include "story/game_file.h"
#include "story/script_lines.h"
#include "story/script_syntax.h"
#include "story/text_tap.h"
#include "text/text.h"
#include "video/frames.h"
#include "video/primitives.h"
#include "world/actors.h"
#include "world/map.h"
#include "world/scene.h"

uint8_t flags[FLAG_COUNT];

namespace {

// Every level holds an open script and a line buffer; a script that calls itself stops here.
constexpr int MAX_TALK_DEPTH = 32;
// Nested runs below one outermost talk: a section that starts itself twice would otherwise
// branch 2^32 times within the depth limit.
constexpr long MAX_NESTED_RUNS = 1000;
constexpr int16_t ROWS_PER_PAGE = 3;

constexpr uint8_t CAPTION_COLOUR = 112;
// The "str " caption: a darkened band across the upper middle of the screen.
constexpr int16_t CAPTION_LEFT = 10;
constexpr int16_t CAPTION_TOP = 60;
constexpr int16_t CAPTION_BOTTOM = 96;
constexpr int16_t CAPTION_TEXT_Y = 70;
constexpr uint8_t SPEAKER_COLOUR = 136;
constexpr uint8_t LINE_COLOUR = 192;

int talk_depth = 0;
long nested_runs = 0;

// The state of one run of a section; a nested run has its own.
struct Talk {
  ScriptLines script;
  int16_t skip_depth = 0;
  int16_t rows_shown = 0;
  bool panel_opened = false;
  // The name of the section's last speaker line, for the text tap.
  char speaker[SCRIPT_LINE_BYTES] = "";
  // The line after a choice's options, read to find their end and not yet handled.
  char pending[SCRIPT_LINE_BYTES];
  bool has_pending = false;
};

void wait_for_key() {
  if (quit_requested()) return;
  present_frame();
  wait_any_key();
}

void page_break(Talk& talk) {
  wait_for_key();
  talk.rows_shown = 0;
  if (!quit_requested()) redraw_dialogue();
}

// "[name] ...": the name runs to the closing bracket, or to the end of a line without one.
void note_speaker(Talk& talk, const char* line) {
  const char* name = line + 1;
  size_t length = std::strcspn(name, "]");
  std::memcpy(talk.speaker, name, length);
  talk.speaker[length] = '\0';
}

void show_text(Talk& talk, const char* line) {
  if (!talk.panel_opened) {
    open_dialogue();
    talk.panel_opened = true;
  }
  text_colour = LINE_COLOUR;
  if (line[0] == '[') {
    text_colour = SPEAKER_COLOUR;
    note_speaker(talk, line);
    for (const Speaker& speaker : game_speakers()) {
      if (speaker_named(line + 1, speaker) && speaker.portrait[0] != '\0' &&
          !draw_portrait(speaker.x, speaker.y, speaker.portrait)) {
        warn_load_error();
      }
    }
    if (talk.rows_shown != 0) page_break(talk);
  }
  tap_row_typing(talk.rows_shown, line, talk.speaker);
  type_line(talk.rows_shown, reinterpret_cast<const uint8_t*>(line));
  tap_row_typed();
  if (++talk.rows_shown == ROWS_PER_PAGE) page_break(talk);
}

void end_section(Talk& talk) {
  if (talk.rows_shown != 0) wait_for_key();
  if (talk.panel_opened) close_dialogue();
}

// A flag named by a command, or nullptr (with a warning) for a number outside the table.
uint8_t* flag_at(Talk& talk, const char* argument) {
  int16_t n = script_number(argument);
  if (n >= 0 && n < FLAG_COUNT) return &flags[n];
  talk.script.warn("flag number out of range: %d", n);
  return nullptr;
}

// A run started from this one (by "run talk(" or a scene's section 0) is counted when it is
// let through, so the limits hold however the runs branch.
bool nesting_refused(Talk& talk) {
  if (talk_depth >= MAX_TALK_DEPTH) {
    talk.script.warn("talks nested deeper than %d levels: refused", MAX_TALK_DEPTH);
    return true;
  }
  if (nested_runs >= MAX_NESTED_RUNS) {
    talk.script.warn("more than %ld talks run from one: refused", MAX_NESTED_RUNS);
    return true;
  }
  ++nested_runs;
  return false;
}

// Both numbers of "move " and "mset ": the second follows the first comma.
bool read_pair(Talk& talk, const char* argument, int16_t* x, int16_t* y) {
  const char* comma = std::strchr(argument, ',');
  if (!comma) {
    talk.script.warn("two numbers expected: %s", argument);
    return false;
  }
  *x = script_number(argument);
  *y = script_number(comma + 1);
  return true;
}

void command_if_set_flag(Talk& talk, const char* argument) {
  uint8_t* flag = flag_at(talk, argument);
  if (flag && *flag == 0) talk.skip_depth = 1;
}

void command_if_not_flag(Talk& talk, const char* argument) {
  uint8_t* flag = flag_at(talk, argument);
  if (flag && *flag != 0) talk.skip_depth = 1;
}

void command_set_flag(Talk& talk, const char* argument) {
  if (uint8_t* flag = flag_at(talk, argument)) *flag = 1;
}

void command_not_flag(Talk& talk, const char* argument) {
  if (uint8_t* flag = flag_at(talk, argument)) *flag = 0;
}

void command_map(Talk& talk, const char* name) {
  if (!scene_name_allowed(name)) {
    talk.script.warn("scene name refused: %s", name);
    return;
  }
  if (nesting_refused(talk)) return;
  if (!load_map(name)) {
    talk.script.warn("scene not changed: %s", last_load_error().c_str());
    return;
  }
  centre_camera_on(0);
}

void command_str(Talk&, const char* text) {
  text_colour = CAPTION_COLOUR;
  shade_rect(CAPTION_LEFT, CAPTION_TOP, CAPTION_RIGHT, CAPTION_BOTTOM);
  text_printf(CAPTION_TEXT_X, CAPTION_TEXT_Y, "%s", text);
  tap_caption(text);
  present_frame();
  wait_key_held(SCAN_ENTER);
}

void command_move(Talk& talk, const char* argument) {
  int16_t x, y;
  if (!read_pair(talk, argument, &x, &y)) return;
  set_actor_x(0, int16_t(CELL_SIZE * x + CELL_SIZE / 2));
  set_actor_y(0, int16_t(CELL_SIZE * y + CELL_SIZE));
  centre_camera_on(0);
}

void command_mset(Talk& talk, const char* argument) {
  int16_t x, y;
  if (!read_pair(talk, argument, &x, &y)) return;
  camera_x = x;
  camera_y = y;
}

void command_delay(Talk&, const char* argument) {
  delay_ms(uint16_t(script_number(argument)));
  if (!quit_requested()) present_frame();
}

void command_direct(Talk&, const char* argument) { actors[0].direction = script_number(argument); }

void command_run_talk(Talk& talk, const char* argument) {
  if (!nesting_refused(talk)) run_talk(script_number(argument));
}

using CommandHandler = void (*)(Talk& talk, const char* argument);

// In the order of command_keywords.
const CommandHandler command_handlers[COMMAND_COUNT] = {
    command_if_set_flag, command_if_not_flag, command_set_flag, command_not_flag,
    command_map,         command_str,         command_move,     command_mset,
    command_delay,       command_direct,      command_run_talk,
};

// The options of a choice: this line and the choice lines right after it. The first other
// line is kept for the section to handle next.
void run_choice_lines(Talk& talk, const char* first) {
  std::vector<std::string> lines{first};
  char line[SCRIPT_LINE_BYTES];
  while (talk.script.next(line)) {
    if (!choice_line(line)) {
      std::memcpy(talk.pending, line, sizeof line);
      talk.has_pending = true;
      break;
    }
    lines.push_back(line);
  }
  if (lines.size() < size_t(CHOICE_MIN_OPTIONS) || lines.size() > size_t(CHOICE_MAX_OPTIONS)) {
    talk.script.warn("a choice of %zu options: it needs 2 or 3, so it is not shown", lines.size());
    return;
  }
  std::vector<uint8_t*> option_flags;
  std::vector<std::string> texts;
  for (const std::string& option : lines) {
    const char *argument, *text;
    if (!parse_choice(option.c_str(), &argument, &text)) {
      talk.script.warn("not \"#choice flag(N) TEXT\": %s; the choice is not shown", option.c_str());
      return;
    }
    option_flags.push_back(flag_at(talk, argument));
    texts.push_back(text);
  }
  if (!talk.panel_opened) {
    open_dialogue();
    talk.panel_opened = true;
  }
  if (talk.rows_shown != 0) page_break(talk);
  if (quit_requested()) return;
  const size_t picked = size_t(run_choice(texts));
  if (quit_requested()) return;
  for (size_t i = 0; i < option_flags.size(); ++i) {
    if (option_flags[i]) *option_flags[i] = i == picked;
  }
  talk.rows_shown = 0;
}

// Commands of the extended script, which a designed game reads as lines that match nothing.
bool run_extended_command(Talk& talk, const char* line) {
  if (!extended_script()) return false;
  if (else_line(line)) {
    // Met while its block runs: the rest up to the matching "#endif" is skipped.
    talk.skip_depth = 1;
    return true;
  }
  if (choice_line(line)) {
    run_choice_lines(talk, line);
    return true;
  }
  return false;
}

// The next line of the section; false at the end of the file.
bool next_line(Talk& talk, char* line) {
  if (!talk.has_pending) return talk.script.next(line);
  std::memcpy(line, talk.pending, SCRIPT_LINE_BYTES);
  talk.has_pending = false;
  return true;
}

void run_command(Talk& talk, const char* text) {
  const char* argument;
  ScriptCommand command = match_command(text, &argument);
  if (command != COMMAND_NONE) command_handlers[command](talk, argument);
}

// The last script read, kept for the scene while its file stays the same: a talk reads it
// afresh after a scene load, or when it has changed on disk, as every talk reading the whole
// file would show.
struct KeptScript {
  uint32_t scene = 0;
  DataFileStamp stamp;
  std::shared_ptr<const std::string> text;
};

KeptScript kept_script;

bool open_script(ScriptLines& script, const char* name) {
  DataFileStamp stamp = data_file_stamp(name);
  if (kept_script.text && kept_script.scene == scene_loads && stamp.known &&
      stamp == kept_script.stamp) {
    script.open_text(name, kept_script.text);
    return true;
  }
  kept_script = {};
  if (!script.open(name)) return false;
  // A file that changed while it was read is read again next time.
  if (stamp.known && data_file_stamp(name) == stamp)
    kept_script = {scene_loads, stamp, script.text()};
  return true;
}

bool find_section(ScriptLines& script, int16_t section) {
  char line[SCRIPT_LINE_BYTES];
  while (script.next(line)) {
    if (prefix_match(line, "##") && script_number(line + 2) == section) return true;
  }
  return false;
}

void run_section(int16_t section) {
  Talk talk;
  char script_name[SCENE_NAME_BYTES];
  scene_file_name(script_name, current_map, ".TLK");
  // A scene without a script simply has nothing to say; one that cannot be read is a fault.
  if (!open_script(talk.script, script_name)) {
    if (!data_file_missing(script_name)) warn_load_error();
    return;
  }
  if (!find_section(talk.script, section)) return;

  char line[SCRIPT_LINE_BYTES];
  while (!quit_requested()) {
    if (!next_line(talk, line)) {
      talk.skip_depth = 0;
      std::strcpy(line, "##");
    }
    if (talk.skip_depth == 1 && extended_script() && else_line(line)) {
      // The "#else" of the block being skipped: its other branch runs.
      talk.skip_depth = 0;
      continue;
    }
    if (talk.skip_depth != 0) {
      // Only counting: a "##" here does not end the section.
      talk.skip_depth = int16_t(talk.skip_depth + skip_count_change(line));
      continue;
    }
    tap_talk_place({section, talk.script.line_number()});
    switch (script_line_kind(line)) {
      case LINE_COMMENT: break;
      case LINE_SECTION_END: end_section(talk); return;
      case LINE_COMMAND:
        if (!run_extended_command(talk, line)) run_command(talk, line + 1);
        break;
      case LINE_TEXT: show_text(talk, line); break;
    }
  }
}

}  // namespace

void run_talk(int16_t section) {
  if (quit_requested()) return;
  if (talk_depth == 0) nested_runs = 0;
  ++talk_depth;
  const TalkPlace outer = talk_place();
  run_section(section);
  tap_talk_place(outer);
  --talk_depth;
}

bool load_map(const char* name) {
  if (!load_scene(name)) return false;
  run_talk(0);
  return true;
}
