/*
 * Writes the program's messages to stderr. The printf-style functions build their text with
 * formatted and pass it to the plain ones, which all end in say, where the prefix is added and the
 * escaping done once.
 */
#include "platform/report.h"

#include "platform/terminal_text.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr const char* PROGRAM = "rpg";

void say(const char* kind, const std::string& message) {
  std::fprintf(stderr, "%s: %s%s\n", PROGRAM, kind, escaped_for_terminal(message).c_str());
}

// Text past 1023 bytes is cut. The list is used up here, while va_end stays with the caller that
// started it.
std::string formatted(const char* format, va_list args) {
  char message[1024];
  std::vsnprintf(message, sizeof message, format, args);
  return message;
}

}  // namespace

void report_error(const std::string& message) { say("", message); }

void report_warning(const std::string& message) { say("warning: ", message); }

void report_note(const std::string& message) { say("", message); }

void report_errorf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  report_error(formatted(format, args));
  va_end(args);
}

void report_warningf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  report_warning(formatted(format, args));
  va_end(args);
}

void report_notef(const char* format, ...) {
  va_list args;
  va_start(args, format);
  report_note(formatted(format, args));
  va_end(args);
}

std::string quoted_value(const std::string& value) {
  constexpr size_t SHOWN_BYTES = 60;
  // Built by appending: g++ 12 at -O3 takes "'" + value for an overlapping copy.
  std::string text = "'";
  // 60 bytes are shown whole; 61 are cut and get the length.
  if (value.size() <= SHOWN_BYTES) {
    text += value;
    return text + "'";
  }
  // Cut at the start of a character, so no UTF-8 sequence is split.
  size_t cut = SHOWN_BYTES;
  while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
  // With a three-byte character at bytes 58 to 60, cut steps back from 60 to 58, and the character
  // is left out whole.
  text.append(value, 0, cut);
  return text + "...' (" + std::to_string(value.size()) + " bytes)";
}
