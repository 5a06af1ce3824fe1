// A choice of the extended script: its options in the panel's rows, one picked with Up, Down
// and Enter.
#pragma once
#include <string>
#include <vector>

#include "story/dialogue.h"

// An option is drawn after a marker of two bytes ("> " for the selected one).
constexpr int CHOICE_MARKER_BYTES = 2;
constexpr int CHOICE_OPTION_BYTES = PANEL_TEXT_BYTES - CHOICE_MARKER_BYTES;

// Shows two or three options over an empty panel (which must be open) and waits, a blocking
// wait for every key, until Enter is pressed; Enter's entry is cleared then, so a following
// caption waits for Enter anew. The index of the option picked (the last selected when the
// game is asked to quit); back_buffer is left with the empty panel, not presented. The text
// tap hears every option row when the choice opens, and the two rows a move changes.
int run_choice(const std::vector<std::string>& options);
