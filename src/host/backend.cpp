/*
 * Passes the platform layer's calls to the active device and the key feed. The device is looked up
 * through backend() on each call, so one installed later takes effect at once. In a present or a
 * poll the device goes first, then the stop check, and the key feed last.
 */
#include "host/backend.h"

#include "host/headless/headless_backend.h"
#include "host/key_feed.h"
#include "host/save_store.h"
#include "host/stop_signals.h"
#include "platform/platform_backend.h"

namespace {

HeadlessBackend default_backend;
Backend* active_backend = &default_backend;

// The platform layer's calls: the device shows and keeps time, the key feed decides when key
// events come in.
class HostPlatform : public PlatformBackend {
 public:
  void set_mode(int mode) override { backend().set_mode(mode); }
  void present(const uint8_t* frame, const uint8_t* dac) override {
    backend().present(frame, dac);
    stop_if_signalled();
    key_feed().after_present();
  }
  void refresh(const uint8_t* frame, const uint8_t* dac) override { backend().refresh(frame, dac); }
  void pump_keys() override {
    backend().poll();
    stop_if_signalled();
    key_feed().at_poll();
  }
  void wait_keys() override {
    stop_if_signalled();
    // Blocks for a live key only when the feed has no next event to jump to.
    if (!key_feed().jump_to_next_event()) key_feed().wait_for_live_key();
  }
  void loop_pass(LoopWaits waits) override {
    stop_if_signalled();
    key_feed().at_loop_pass(waits);
  }
  int64_t now_ms() override { return backend().now_ms(); }
  void delay(unsigned ms) override {
    backend().delay(ms);
    key_feed().after_delay(ms);
  }
  // The leading :: reaches the free function; without it this method would call itself without
  // end.
  void store_save(const std::string& bytes) override { ::store_save(bytes); }
  bool fetch_save(std::string& bytes, std::string& name) override {
    return ::fetch_save(bytes, name);
  }
  bool load_at_start() override { return ::load_at_start(); }
};

HostPlatform host_platform;

}  // namespace

Backend& backend() { return *active_backend; }

void install_backend(Backend* b) {
  // Null brings back the headless default. The pointer is not owned, so the device must outlive
  // its use here.
  active_backend = b ? b : &default_backend;
  connect_host_to_platform();
}

void connect_host_to_platform() { install_platform_backend(&host_platform); }
