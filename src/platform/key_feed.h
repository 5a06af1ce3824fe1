// The shared delivery of key events: counts presents and polls, lets scripted events in at
// the moments the headless key-script contract gives, records what it lets in, and hands each
// scan byte to the installed key handler. Both backends use it.
#pragma once
#include <cstdint>
#include <string>

class KeyFeed {
 public:
  // True when key events come from a script (--input or --replay) instead of the machine.
  bool scripted() const;
  // A live key byte from the machine (ignored while scripted). Delivered at once to the
  // handler and recorded at the current present and poll.
  void live_key(uint8_t scan_byte);
  // Called by the platform layer: after each present, at each poll, at each blocking wait.
  void after_present();
  void at_poll();
  // A blocking wait whose condition is still false: delivers the next scripted event at once
  // (ends the run when none is left). Returns false when not scripted.
  bool jump_to_next_event();
  void at_loop_pass();
  long presents() const;
};
KeyFeed& key_feed();

// Ends the run at the game's next chance, with this exit status (0 window closed, 3 script
// ended, 4 present limit), after a line on stderr when message is not empty.
void request_quit(int status, const std::string& message);
