/*
 * Assembles a message whole, then escapes it and writes it to stderr in one call, its prefix taken
 * from the name set_tool_command last stored.
 */
#include "tool_voice.h"

#include <cstdio>

#include "platform/terminal_text.h"

namespace {

std::string command_name;

std::string prefix() { return command_name.empty() ? "rpgkit" : "rpgkit " + command_name; }

}  // namespace

// The text is copied; command must not be null.
void set_tool_command(const char* command) { command_name = command; }

void tool_say(Label label, const std::string& file, int line, const std::string& what) {
  std::string text = prefix() + ": ";
  if (!file.empty()) text += (line > 0 ? file + ":" + std::to_string(line) : file) + ": ";
  if (label == Label::WARNING) text += "warning: ";
  if (label == Label::NOTE) text += "note: ";
  text += what + "\n";
  // File names and excerpts come from outside: nothing in them may drive the terminal.
  std::fputs(escaped_for_terminal(text).c_str(), stderr);
}

void tool_say_usage(const std::string& what) {
  tool_say(Label::NONE, "", 0, what + " (see '" + prefix() + " --help')");
}
