// The talk-script command lines that the game ignores, shared by rpgkit tlk build and
// rpgkit check, with the command the maker most likely meant.
#pragma once
#include <string>

// For a line that begins with "#" (and not "##"): "" when the game runs it as a command or
// takes it as "#endif"; otherwise what the game does with it and the nearest command, as
// "\"#mpa LIGHT\" matches no command: ignored; did you mean \"#map \"?". `shown` is the line
// as the message names it.
std::string command_line_fault(const char* line, const std::string& shown);
