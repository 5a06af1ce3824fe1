/*
 * Passes platform calls on to the shared key feed, except frame_top, which runs the host's own
 * frame-top work. Time thus comes from the feed's clock and not from the machine's.
 */
#include "support/keys_seam.h"

#include "host/between_frames/frame_top.h"
#include "host/keys/key_feed.h"
#include "platform/exit_status.h"

void KeysSeam::finish_frame(const uint8_t*, const uint8_t*) { key_feed().after_present(); }

void KeysSeam::pump_keys() { key_feed().at_poll(); }

void KeysSeam::wait_keys() {
  // No machine stands behind the tests: a wait the script cannot answer ends the run.
  if (!key_feed().jump_to_next_event()) platform_request_quit(EXIT_SCRIPT_ENDED);
}

void KeysSeam::loop_pass(LoopWaits waits) { key_feed().at_loop_pass(waits); }

int64_t KeysSeam::read_clock_ms() { return key_feed().virtual_ms(); }

void KeysSeam::pause_ms(unsigned ms) { key_feed().after_delay(ms); }

void KeysSeam::frame_top() { do_frame_top_work(); }

void connect_keys_to_platform() {
  // Static, so the installed pointer outlives this call and repeated calls install the same
  // object.
  static KeysSeam seam;
  install_platform_seam(&seam);
}
