// The game's door to the machine, routed through the seam the host installed.
#include "platform/platform.h"

#include <ctime>

#include "platform/exit_status.h"
#include "platform/platform_seam.h"

namespace {

// Kept per ten seconds so 18.2 stays a whole number: 10000 ms make 182 ticks.
constexpr int64_t CLOCK_TICKS_PER_10_SECONDS = 182;

// Until a host installs its seam (tools and some tests): nothing to show and no keys, so a wait
// for a key can only end the run.
class UnconnectedSeam : public PlatformSeam {
 public:
  void enter_mode(int) override {}
  void finish_frame(const uint8_t*, const uint8_t*) override {}
  void show_display(const uint8_t*, const uint8_t*) override {}
  void pump_keys() override {}
  void wait_keys() override { platform_request_quit(EXIT_SCRIPT_ENDED); }
  void loop_pass(LoopWaits) override {}
  int64_t read_clock_ms() override { return 0; }
  void pause_ms(unsigned) override {}
  void store_save(const std::string&) override {}
  bool fetch_save(std::string&, std::string&) override { return false; }
  bool load_at_start() override { return false; }
  void frame_top() override {}
};

uint8_t display[DISPLAY_BYTES];
UnconnectedSeam unconnected_seam;
// Never null, because install_platform_seam puts the built-in seam in place of nullptr; seam()
// relies on that and does not check. Only the pointer is kept, so an installed seam must outlive
// its use.
PlatformSeam* installed_seam = &unconnected_seam;
KeyHandler key_handler = nullptr;
bool quit = false;
// A flag, not a count: two requests before the game takes one give a single save.
bool save_requested = false;
int exit_status = 0;
long seed_override = -1;

PlatformSeam& seam() { return *installed_seam; }

}  // namespace

void install_platform_seam(PlatformSeam* seam) { installed_seam = seam ? seam : &unconnected_seam; }

// With no handler installed the byte is dropped, not kept for later.
void platform_deliver_key(uint8_t scan_byte) {
  if (key_handler) key_handler(scan_byte);
}

// A request for status 3 followed by one for 4 leaves 3.
void platform_request_quit(int status) {
  if (quit) return;
  quit = true;
  exit_status = status;
}

// Skips the test in platform_request_quit on purpose, so it replaces a status already set. Later
// requests then find quit true and leave EXIT_FAULT standing.
void platform_fail_run() {
  quit = true;
  exit_status = EXIT_FAULT;
}

// The key handler, the display bytes, the seed override and the installed seam carry over.
void platform_clear_quit() {
  quit = false;
  exit_status = 0;
  save_requested = false;
}

void platform_request_save() { save_requested = true; }

// Reading also clears, so a caller that takes the request must act on it or drop it.
bool platform_take_save_request() {
  bool asked = save_requested;
  save_requested = false;
  return asked;
}

void platform_store_save(const std::string& bytes) { seam().store_save(bytes); }

bool platform_fetch_save(std::string& bytes, std::string& name) {
  return seam().fetch_save(bytes, name);
}

bool platform_load_at_start() { return seam().load_at_start(); }

void platform_frame_top() { seam().frame_top(); }

bool quit_requested() { return quit; }

int platform_exit_status() { return exit_status; }

void platform_set_seed_override(long seed) { seed_override = seed; }

long platform_seed_override() { return seed_override; }

void platform_set_mode(int mode) { seam().enter_mode(mode); }

uint8_t* display_memory() { return display; }

void platform_present() {
  // Once the run is ending nothing more is shown, so a limit of N presents shows exactly N.
  if (quit_requested()) return;
  seam().finish_frame(display, dac_registers());
}

void platform_refresh() { seam().show_display(display, dac_registers()); }

KeyHandler platform_key_handler() { return key_handler; }

void platform_set_key_handler(KeyHandler handler) { key_handler = handler; }

void pump_keys() { seam().pump_keys(); }

// After a quit this returns with no key delivered, so a loop around it must test quit_requested
// too, or it would spin.
void wait_keys() {
  if (quit_requested()) return;
  seam().wait_keys();
}

void note_loop_pass(LoopWaits waits) { seam().loop_pass(waits); }

// Multiplies before dividing so the fraction is lost only once, rounding down: 54 ms give 9828 /
// 10000 = 0 ticks, 55 ms give 10010 / 10000 = 1.
int32_t clock_ticks() {
  return int32_t(seam().read_clock_ms() * CLOCK_TICKS_PER_10_SECONDS / 10000);
}

void delay_ms(unsigned ms) { seam().pause_ms(ms); }

int64_t calendar_time() { return int64_t(std::time(nullptr)); }

unsigned calendar_seed() { return uint16_t(calendar_time()); }
