#include "host/run_end/run_end.h"

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/platform_seam.h"
#include "platform/report.h"

void request_quit(int status, const std::string& message) {
  if (quit_requested()) return;
  platform_request_quit(status);
  if (!message.empty()) report_error(message);
}

void fail_output(const std::string& message) {
  report_error(message);
  platform_fail_run();
}

void abandon_run(int status, const std::string& message) {
  report_error(message);
  std::fflush(stdout);
  std::fflush(stderr);
  // exit() would run the destructors, which close the window through the lost display.
  std::_Exit(status);
}
