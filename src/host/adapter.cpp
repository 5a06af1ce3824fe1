#include "host/adapter.h"

#include "host/frame_top.h"
#include "host/headless/headless_device.h"
#include "host/keys/key_feed.h"
#include "host/run_end/stop_signals.h"
#include "host/storage/save_store.h"
#include "platform/platform_seam.h"

namespace {

HeadlessDevice default_device;
Device* active_device = &default_device;

class DeviceAdapter : public PlatformSeam {
 public:
  void enter_mode(int mode) override { device().set_mode(mode); }
  void finish_frame(const uint8_t* frame, const uint8_t* dac) override {
    device().present(frame, dac);
    stop_if_signalled();
    key_feed().after_present();
  }
  void show_display(const uint8_t* frame, const uint8_t* dac) override {
    device().refresh(frame, dac);
  }
  void pump_keys() override {
    device().poll();
    stop_if_signalled();
    key_feed().at_poll();
  }
  void wait_keys() override {
    stop_if_signalled();
    if (!key_feed().jump_to_next_event()) key_feed().wait_for_live_key();
  }
  void loop_pass(LoopWaits waits) override {
    stop_if_signalled();
    key_feed().at_loop_pass(waits);
  }
  int64_t read_clock_ms() override { return device().now_ms(); }
  void pause_ms(unsigned ms) override {
    device().delay(ms);
    key_feed().after_delay(ms);
  }
  void store_save(const std::string& bytes) override { ::store_save(bytes); }
  bool fetch_save(std::string& bytes, std::string& name) override {
    return ::fetch_save(bytes, name);
  }
  bool load_at_start() override { return ::load_at_start(); }
  void frame_top() override { do_frame_top_work(); }
};

DeviceAdapter device_adapter;

}  // namespace

Device& device() { return *active_device; }

void install_device(Device* d) {
  active_device = d ? d : &default_device;
  connect_host_to_platform();
}

void connect_host_to_platform() { install_platform_seam(&device_adapter); }
