// The lines of a talk script that a player reads: dialogue rows and captions, with the place,
// section and speaker a translator needs. Shared by the template's extraction and the build of
// a language's scripts, so both see the same lines under the same names.
#pragma once
#include <string>
#include <vector>

#include "source_builds.h"

enum class ReadableKind { DIALOGUE, CAPTION, OPTION };

struct ReadableLine {
  size_t index;  // into the script's lines
  ReadableKind kind;
  std::string text;     // what the player reads: the whole row, or a caption's or option's text
  std::string context;  // "SCENE ##N", then " [speaker]", " caption" or " choice"
  std::string prefix;   // the command before a caption's or option's text, which the line keeps
};

// Captions are the text after this keyword; the line keeps it.
extern const char* const CAPTION_KEYWORD;

// The scene a script belongs to: its file name without the extension, in capitals.
std::string scene_of(const std::string& source_path);

// Every dialogue line (but empty ones), caption and option of a choice ("#choice flag(N) TEXT",
// a command of the extended script) after the script's first section header.
// A speaker line names its speaker; the lines after it in its section keep that speaker.
std::vector<ReadableLine> readable_lines(const std::string& scene,
                                         const std::vector<SourceLine>& lines);
