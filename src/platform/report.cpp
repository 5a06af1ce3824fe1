#include "platform/report.h"

#include "platform/terminal_text.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr const char* PROGRAM = "rpg";

void say(const char* kind, const std::string& message) {
  std::fprintf(stderr, "%s: %s%s\n", PROGRAM, kind, escaped_for_terminal(message).c_str());
}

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
