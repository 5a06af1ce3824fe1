// The browser's devices: the picture on the page's 320 x 200 canvas, keys from the page's queue
// (keyboard, touch pad and gamepad all end there as KeyboardEvent codes, the save button as
// "save"), the clock of the page, and waits that hand the browser its turn. The page side is
// Module.page, in page.js.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstring>

#include "host/devices.h"
#include "host/key_feed.h"
#include "host/display_picture.h"
#include "host/present_pacer.h"
#include "host/save_store.h"
#include "host/sdl/sdl_keymap.h"
#include "host/web/dom_keymap.h"
#include "platform/platform.h"

namespace {

// Emscripten starts a program with a umask of 0777, under which a whole-file write (a save)
// leaves a file no one may read; this build starts with the usual one.
constexpr mode_t USUAL_UMASK = 022;
const mode_t startup_umask = ::umask(USUAL_UMASK);

constexpr int COLOURS = 256;
constexpr int LONGEST_KEY_CODE = 32;
constexpr int64_t NS_PER_MS = 1000000;
constexpr const char* SAVE_REQUEST = "save";

// clang-format off
EM_JS(int, page_present, (), { return typeof Module.page === 'object' ? 1 : 0; });
EM_JS(void, page_show_picture, (const uint32_t* pixels), {
  Module.page.show(HEAPU8.subarray(pixels, pixels + 320 * 200 * 4));
});
EM_JS(void, page_count_present, (int presents), {
  Module.page.presents = presents;
  Module.page.waiting = false;
});
EM_JS(void, page_set_layout, (int scale, int aspect, int fullscreen), {
  Module.page.setLayout(scale, aspect !== 0, fullscreen !== 0);
});
// -1 when the queue is empty, else 1 for a press and 0 for a release, with the code in code;
// the page's save button queues the code "save".
EM_JS(int, page_take_key, (char* code, int size), {
  const key = Module.page.keys.shift();
  if (!key) return -1;
  stringToUTF8(key.code, code, size);
  return key.pressed ? 1 : 0;
});
EM_JS(void, page_show_note, (const char* text), { Module.page.note(UTF8ToString(text)); });
// Where this game's save lives ("" when saves go nowhere), for the page's save buttons.
EM_JS(void, page_set_save_path, (const char* path), { Module.page.savePath = UTF8ToString(path); });
// Sleeps until a key comes or ms pass, so a blocked game costs the browser nothing.
EM_ASYNC_JS(void, page_wait_for_key, (int ms), {
  Module.page.waiting = true;
  await Module.page.waitForKey(ms);
});
// clang-format on

class WebBackend : public Backend {
 public:
  void set_mode(int) override {}
  void present(const uint8_t* frame, const uint8_t* dac) override {
    // The browser paints and takes input only while the game sleeps, so every present sleeps,
    // a late one too.
    int64_t wait_ns = pacer_.wait_before_present(int64_t(emscripten_get_now() * NS_PER_MS));
    emscripten_sleep(unsigned(wait_ns / NS_PER_MS));
    // The picture and its number change together, so the page never shows one with the other's.
    show(frame, dac);
    page_count_present(int(++presents_));
  }
  void refresh(const uint8_t* frame, const uint8_t* dac) override { show(frame, dac); }
  void poll() override {
    char code[LONGEST_KEY_CODE];
    int pressed;
    while ((pressed = page_take_key(code, sizeof code)) >= 0) {
      if (std::strcmp(code, SAVE_REQUEST) == 0) {
        ask_for_save();
        continue;
      }
      uint8_t bytes[2];
      int count = set1_bytes(set1_key_for_code(code), pressed == 1, bytes);
      for (int i = 0; i < count; ++i) key_feed().live_key(bytes[i]);
    }
  }
  void wait_for_event(int timeout_ms) override {
    page_wait_for_key(timeout_ms);
  }
  int64_t now_ms() override { return int64_t(emscripten_get_now() - start_ms_); }
  void delay(unsigned ms) override { emscripten_sleep(ms); }
  // Beside the picture rather than over it; the page also keeps a written save for good.
  void show_note(const std::string& text) override { page_show_note(text.c_str()); }

 private:
  void show(const uint8_t* frame, const uint8_t* dac) {
    bool dac_changed = std::memcmp(dac, shown_dac_, DAC_BYTES) != 0;
    if (shown_ && !dac_changed && std::memcmp(frame, shown_frame_, DISPLAY_BYTES) == 0) return;
    if (dac_changed || !shown_) {
      std::memcpy(shown_dac_, dac, DAC_BYTES);
      // The canvas takes bytes red, green, blue, alpha; wasm is little-endian.
      for (int i = 0; i < COLOURS; ++i) {
        const uint8_t* rgb = dac + 3 * i;
        colours_[i] = 0xFF000000u | uint32_t(eight_bit(rgb[2])) << 16 |
                      uint32_t(eight_bit(rgb[1])) << 8 | eight_bit(rgb[0]);
      }
    }
    std::memcpy(shown_frame_, frame, DISPLAY_BYTES);
    shown_ = true;
    for (int i = 0; i < DISPLAY_BYTES; ++i) pixels_[i] = colours_[frame[i]];
    page_show_picture(pixels_);
  }

  double start_ms_ = emscripten_get_now();
  PresentPacer pacer_;
  long presents_ = 0;
  uint8_t shown_frame_[DISPLAY_BYTES] = {};
  uint8_t shown_dac_[DAC_BYTES] = {};
  bool shown_ = false;
  uint32_t colours_[COLOURS] = {};
  uint32_t pixels_[DISPLAY_BYTES] = {};
};

}  // namespace

Backend* create_window_backend(const WindowOptions& options, std::string& error) {
  if (!page_present()) {
    error = "no page to show the game in (run with --headless)";
    return nullptr;
  }
  page_set_layout(options.scale, options.aspect, options.fullscreen);
  page_set_save_path(save_file_path().c_str());
  return new WebBackend();
}

// The page keeps no keys of its own: its save and screenshot are buttons, and F5 and F12 stay the
// browser's. A window key named in the settings is let through and means nothing here.
bool parse_host_key(const std::string& name, HostKey& key) {
  key = HostKey{};
  return !name.empty();
}

bool build_writes_png() { return false; }

bool write_frame_png(const std::string& path, const uint8_t*, const uint8_t*, std::string& error) {
  error = path + ": this build of the program writes no PNG files";
  return false;
}
