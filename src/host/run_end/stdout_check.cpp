#include "host/run_end/stdout_check.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/run_end/run_end.h"
#include "platform/exit_status.h"
#include "platform/platform.h"

namespace {

constexpr int STOPPED_BY_SIGPIPE = EXIT_SIGNAL_BASE + SIGPIPE;

bool reported = false;

void fail_stdout(int error_number) {
  if (reported) return;
  reported = true;
  fail_output(std::string("stdout: cannot be written (") + std::strerror(error_number) + ")");
}

}  // namespace

void check_stdout_written() {
  // A reader that went away sends SIGPIPE, which ends the run at its next poll as a signal does.
  if (std::ferror(stdout) && errno != EPIPE) fail_stdout(errno);
}

bool check_stdout_closed() {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int error_number = errno != 0 ? errno : EIO;
  const bool failed = !flushed || std::ferror(stdout);
  // A run that SIGPIPE stopped has said so already.
  const bool stopped_by_pipe =
      error_number == EPIPE && platform_exit_status() == STOPPED_BY_SIGPIPE;
  if (failed && !stopped_by_pipe) fail_stdout(error_number);
  // The next run in this process (a test's) starts afresh.
  reported = false;
  std::clearerr(stdout);
  return !failed;
}
