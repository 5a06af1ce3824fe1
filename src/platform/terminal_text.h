// Text from outside (file names, script lines, key script words) on its way to the terminal:
// it must not drive the terminal, and Korean must stay readable.
#pragma once
#include <string>

// Valid UTF-8 as it is; control bytes (but tab and line feed), C1 controls and bytes that are
// not valid UTF-8 as \xNN, so no escape sequence from a file reaches the terminal.
std::string escaped_for_terminal(const std::string& text);

// Johab text (scene names, talk-script lines): its Hangul syllables as UTF-8, printable ASCII
// as it is, every other byte as \xNN.
std::string johab_for_terminal(const std::string& johab);
