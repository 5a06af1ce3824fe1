#include "host/adapter.h"

#include "host/between_frames/frame_top.h"
#include "host/headless/headless_device.h"
#include "host/keys/key_feed.h"
#include "host/keys/replay_check.h"
#include "host/live/maker_commands.h"
#include "host/overlays/posted_notes.h"
#include "host/picture/frame_hash.h"
#include "host/run_end/stop_signals.h"
#include "host/storage/save_store.h"
#include "platform/platform.h"
#include "platform/platform_seam.h"
#include "story/talk.h"
#include "story/text_tap.h"

namespace {

// The key feed hears of captions, so no page turns by itself while one waits for Enter.
struct CaptionWatch : TextListener {
  void caption_shown(const std::string&) override { key_feed().caption_shown(); }
} caption_watch;

// How long the window sleeps between looks at its events during a live wait.
constexpr int LIVE_WAIT_SLICE_MS = 50;

HeadlessDevice default_device{virtual_clock_ms};

// Each present's hash, for the recording and for a replay's check; nothing when neither runs.
void hash_present(const uint8_t* frame, const uint8_t* dac) {
  Recording& recording = key_feed().recording();
  if (!recording.active() && !replay_checked()) return;
  // The low 32 bits of the hash --hash prints.
  uint32_t hash = uint32_t(frame_hash(FrameHash::XXH3, frame, dac));
  recording.add_present_hash(hash);
  check_present(key_feed().moment().presents, hash, current_map, key_feed().virtual_ms());
}
Device* active_device = &default_device;

// A note the save store posted (at a save, a load, a refused load) reaches the device here.
void show_posted_note() {
  const std::string note = take_posted_note();
  if (!note.empty()) device().show_note(note);
}

// A poll of the device, which may ask for a load (a window key, the page's picker), and of the
// watch on live play's sources.
void poll_device() {
  device().poll();
  take_maker_input();
  show_posted_note();
}

class DeviceAdapter : public PlatformSeam {
 public:
  void enter_mode(int mode) override { device().set_mode(mode); }
  void finish_frame(const uint8_t* frame, const uint8_t* dac) override {
    device().present(frame, dac);
    stop_if_signalled();
    key_feed().after_present();
    hash_present(frame, dac);
  }
  void show_display(const uint8_t* frame, const uint8_t* dac) override {
    device().refresh(frame, dac);
  }
  void pump_keys() override {
    poll_device();
    stop_if_signalled();
    key_feed().at_poll();
  }
  void wait_keys() override {
    stop_if_signalled();
    if (key_feed().jump_to_next_event()) return;
    // One byte per wait, as a replay's jump delivers one event per wait.
    int64_t started = device().now_ms();
    while (!quit_requested() && !key_feed().take_live_key(device().now_ms() - started)) {
      device().wait_for_event(LIVE_WAIT_SLICE_MS);
      poll_device();
      stop_if_signalled();
    }
  }
  void loop_pass(LoopWaits waits) override {
    stop_if_signalled();
    key_feed().at_loop_pass(waits);
    device().loop_pass(waits);
  }
  int64_t read_clock_ms() override { return device().now_ms(); }
  void pause_ms(unsigned ms) override {
    device().delay(ms);
    key_feed().after_delay(ms);
  }
  void store_save(const std::string& bytes) override {
    ::store_save(bytes);
    show_posted_note();
  }
  bool fetch_save(std::string& bytes, std::string& name) override {
    const FetchedSave fetched = ::fetch_save(bytes, name);
    key_feed().record_load(fetched.recorded, bytes);
    return fetched.found;
  }
  bool load_at_start() override { return ::load_at_start(); }
  void frame_top() override {
    do_frame_top_work();
    show_posted_note();
  }
};

DeviceAdapter device_adapter;

}  // namespace

Device& device() { return *active_device; }

void install_device(Device* d) {
  active_device = d ? d : &default_device;
  connect_host_to_platform();
}

void connect_host_to_platform() {
  install_platform_seam(&device_adapter);
  static bool listening = false;
  if (!listening) add_text_listener(&caption_watch);
  listening = true;
}
