#include "host/run_end/stop_signals.h"

#include <csignal>
#include <string>

#include "host/run_end/run_end.h"
#include "platform/exit_status.h"

namespace {

// SIGPIPE too: a reader of stdout or of a FIFO recording that goes away must not kill the run
// before its recording is whole.
constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

volatile std::sig_atomic_t caught_signal = 0;

extern "C" void note_signal(int number) { caught_signal = number; }

const char* signal_name(int number) {
  switch (number) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGPIPE: return "SIGPIPE";
    default: return "SIGHUP";
  }
}

void set_action(void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int number : STOP_SIGNALS) {
    // A second signal of the same kind, when the first is not seen (a run stuck outside the
    // game's polls), kills at once; but every write to a closed pipe raises SIGPIPE again.
    action.sa_flags = handler == SIG_DFL || number == SIGPIPE ? 0 : SA_RESETHAND;
    sigaction(number, &action, nullptr);
  }
}

}  // namespace

void install_stop_signals() {
  caught_signal = 0;
  set_action(note_signal);
}

void remove_stop_signals() { set_action(SIG_DFL); }

void stop_if_signalled() {
  const int number = caught_signal;
  if (number == 0) return;
  request_quit(EXIT_SIGNAL_BASE + number, std::string("stopped by ") + signal_name(number));
}
