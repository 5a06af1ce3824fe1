// The game's door to the machine, routed to the active backend, with the key feed deciding
// when key events come in.
#include "platform/platform.h"

#include <ctime>

#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/key_feed.h"

namespace {

constexpr int64_t CLOCK_TICKS_PER_10_SECONDS = 182;

uint8_t display[DISPLAY_BYTES];
HeadlessBackend default_backend;
Backend* active_backend = &default_backend;
KeyHandler key_handler = nullptr;

}  // namespace

Backend& backend() { return *active_backend; }

void install_backend(Backend* b) { active_backend = b ? b : &default_backend; }

void platform_set_mode(int mode) { backend().set_mode(mode); }

uint8_t* display_memory() { return display; }

void platform_present() {
  // Once the run is ending nothing more is shown, so a limit of N presents shows exactly N.
  if (quit_requested()) return;
  backend().present(display, dac_registers());
  key_feed().after_present();
}

void platform_refresh() { backend().refresh(display, dac_registers()); }

KeyHandler platform_key_handler() { return key_handler; }

void platform_set_key_handler(KeyHandler handler) { key_handler = handler; }

void pump_keys() {
  backend().poll();
  key_feed().at_poll();
}

void wait_keys() {
  if (quit_requested()) return;
  if (!key_feed().jump_to_next_event()) key_feed().wait_for_live_key();
}

void note_loop_pass(bool waits_may_follow) { key_feed().at_loop_pass(waits_may_follow); }

int32_t clock_ticks() {
  return int32_t(backend().now_ms() * CLOCK_TICKS_PER_10_SECONDS / 10000);
}

void delay_ms(unsigned ms) {
  backend().delay(ms);
  key_feed().after_delay(ms);
}

int64_t calendar_time() { return int64_t(std::time(nullptr)); }

unsigned calendar_seed() { return uint16_t(calendar_time()); }
