// The window: the picture shown (sdl_presenter) through the colour registers with the host's
// note, screens and live play's maker's view over it, presents paced to the 70 Hz refresh of
// mode 13h (the typewriter's by the text speed), the keys (sdl_keyboard) and pads (sdl_pads)
// turned into set-1 scan bytes, and fullscreen (sdl_fullscreen).
#include "host/sdl/sdl_device.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "host/controls/held_keys.h"
#include "host/keys/key_feed.h"
#include "host/overlays/backlog.h"
#include "host/overlays/host_note.h"
#include "host/overlays/maker_view.h"
#include "host/overlays/overlay.h"
#include "host/overlays/settings_screen.h"
#include "host/picture/display_picture.h"
#include "host/picture/present_pacer.h"
#include "host/picture/text_pacing.h"
#include "host/picture/window_layout.h"
#include "host/run_end/run_end.h"
#include "host/run_end/stop_signals.h"
#include "host/sdl/display_loss.h"
#include "host/sdl/sdl_fullscreen.h"
#include "host/sdl/sdl_keyboard.h"
#include "host/sdl/sdl_pads.h"
#include "host/sdl/sdl_presenter.h"
#include "host/storage/game_name.h"
#include "host/storage/picture_files.h"
#include "host/storage/save_store.h"
#include "host/storage/slot_picker.h"
#include "host/voice/spoken_text.h"
#include "platform/exit_status.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "story/text_tap.h"

namespace {

using Clock = std::chrono::steady_clock;

class SdlDevice : public Device {
 public:
  explicit SdlDevice(const WindowOptions& options);
  ~SdlDevice() override;
  bool open(std::string& error);

  void set_mode(int mode) override;
  void present(const uint8_t* frame, const uint8_t* dac) override {
    wait_for_refresh();
    show(frame, dac);
  }
  void refresh(const uint8_t* frame, const uint8_t* dac) override { show(frame, dac); }
  void poll() override;
  void wait_for_event(int timeout_ms) override;
  int64_t now_ms() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
  }
  void delay(unsigned ms) override {
    unsigned paced = PresentPacer::delay_at_speed(pacer_.pause_ms(ms), options_.speed);
    if (!keyboard_.fast_forward() && paced > 0) SDL_Delay(paced);
  }
  void show_note(const std::string& text) override {
    note_.show(text, now_ms());
    draw_rows({HostNote::rows_covered()});
  }

  void offer_settings(SettingsAccess* settings) override { settings_ = settings; }

  long uploads() const { return uploads_; }
  long rows_sent() const { return presenter_.rows_sent(); }

 private:
  void wait_for_refresh();
  void show(const uint8_t* frame, const uint8_t* dac);
  void redraw();
  void draw_rows(const std::vector<RowSpan>& spans);
  void handle(const SDL_Event& event);
  void do_window_key(WindowKey key);
  void do_pad_action(const PadAction& action);
  // Holds the game here, inside its present, its poll or its title's load, until the screen
  // closes.
  void run_overlay(Overlay& overlay);
  void overlay_event(const SDL_Event& event);
  void pick_slot(PickerPurpose purpose);
  void show_backlog();
  void open_settings();
  // The window's settings as the settings screen left them, taken up at once.
  void take_up_settings(const WindowOptions& now);
  void send_key(uint8_t make_code, bool extended, bool pressed);
  void toggle_fullscreen();

  WindowOptions options_;
  bool fullscreen_;
  TextPacing pacer_;
  Clock::time_point start_ = Clock::now();

  bool video_started_ = false;
  SDL_Window* window_ = nullptr;
  SdlPresenter presenter_;
  SdlFullscreen fullscreen_place_;

  uint8_t shown_frame_[DISPLAY_BYTES] = {};
  uint8_t shown_dac_[DAC_BYTES] = {};
  bool shown_ = false;
  bool too_large_to_draw_ = false;  // said once for each time the window grows too large
  // What the window draws: the shown frame, or a copy of it with the open screen and the
  // host's note over it.
  uint8_t noted_frame_[DISPLAY_BYTES] = {};
  HostNote note_;
  Overlay* overlay_ = nullptr;
  Backlog backlog_;
  SettingsAccess* settings_ = nullptr;
  unsigned drawn_maker_view_ = 0;
  std::vector<RowSpan> changed_;
  long uploads_ = 0;

  HeldKeys held_keys_;
  SdlKeyboard keyboard_;
  SdlPads pads_;
  SpokenText voice_;
  bool shown_once_ = false;
};

SdlDevice::SdlDevice(const WindowOptions& options)
    : options_(options),
      fullscreen_(false),
      pacer_(options.text_speed, options.speed > 0 ? PresentPacer::INTERVAL_NS / options.speed : 0),
      presenter_(options),
      held_keys_(
          [this](uint8_t code, bool extended, bool pressed) { send_key(code, extended, pressed); }),
      keyboard_(options, held_keys_),
      pads_(held_keys_, options.pad, [this](PadAction action) { do_pad_action(action); }) {
  held_keys_.set_repeat(options.repeat_delay_ms, options.repeat_interval_ms);
  voice_.set_on(options.voice);
  add_text_listener(&backlog_);
  set_title_slot_chooser([this](const std::vector<SlotEntry>& slots) {
    SlotPicker picker(PickerPurpose::LOAD, slots, game_name());
    run_overlay(picker);
    return picker.chosen();
  });
}

SdlDevice::~SdlDevice() {
  set_title_slot_chooser(nullptr);
  remove_text_listener(&backlog_);
  // In the order they were made, backwards: the pads, the presenter, then their window.
  pads_.close();
  presenter_.close();
  if (window_) SDL_DestroyWindow(window_);
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlDevice::open(std::string& error) {
  // The native window surface (shared memory on X11) is several times cheaper per present than
  // routing it through an OpenGL texture: 0.5 ms against 5 ms at 3x under Xvfb.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The program's own handlers end a run on SIGINT, SIGTERM and SIGHUP
  // (host/run_end/stop_signals.h).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Without a Wayland session, probing for one only makes its library print a line of its own.
  if (!std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm,offscreen,dummy");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  video_started_ = true;
  watch_for_display_loss();
  // With no display SDL falls back to a driver that shows nothing; a game running unseen is
  // no use to a player, so that counts as no window unless someone asked for it by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool invisible = driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"));
  if (invisible && !std::getenv("SDL_VIDEODRIVER")) {
    error = "no display to show a window on (set DISPLAY, or run with --headless)";
    return false;
  }
  std::string why;
  if (!pads_.start(why)) report_warningf("no gamepads: %s", why.c_str());
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
  WindowSize size = window_size_for(options_.scale, options_.aspect, usable.w, usable.h);
  // On a display with more pixels than points the picture is drawn at the real pixel size.
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  std::string title = options_.title.empty() ? "rpg" : options_.title;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             size.width, size.height, flags);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  return presenter_.open(window_, error);
}

void SdlDevice::set_mode(int mode) {
  if (mode == VIDEO_MODE_13H) {
    SDL_ShowWindow(window_);
    // Fullscreen from the start goes the way Alt+Enter does, once the window is shown.
    if (!shown_once_ && options_.fullscreen) {
      fullscreen_ = false;
      toggle_fullscreen();
    }
    shown_once_ = true;
  } else {
    SDL_HideWindow(window_);
  }
}

void SdlDevice::wait_for_refresh() {
  if (keyboard_.fast_forward()) {
    pacer_.restart();
    return;
  }
  auto now_ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch());
  int64_t wait_ns = pacer_.wait_before_present(now_ns.count());
  if (wait_ns > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(wait_ns));
}

// Spans of changed rows closer than this are sent as one: each rectangle is a request of its own.
constexpr int JOINED_ROW_GAP = 3;

void SdlDevice::show(const uint8_t* frame, const uint8_t* dac) {
  const bool new_colours = !shown_ || std::memcmp(dac, shown_dac_, DAC_BYTES) != 0;
  // The maker's view tells of the game's state, which changes without a changed row.
  if (new_colours || maker_view_shown()) {
    if (new_colours) {
      std::memcpy(shown_dac_, dac, DAC_BYTES);
      presenter_.colours_changed();
    }
    std::memcpy(shown_frame_, frame, DISPLAY_BYTES);
    shown_ = true;
    redraw();
    return;
  }
  changed_rows(frame, shown_frame_, JOINED_ROW_GAP, changed_);
  if (changed_.empty()) return;
  for (const RowSpan& span : changed_) {
    size_t offset = size_t(span.first) * DISPLAY_WIDTH;
    std::memcpy(shown_frame_ + offset, frame + offset,
                size_t(span.end - span.first) * DISPLAY_WIDTH);
  }
  draw_rows(changed_);
}

void SdlDevice::redraw() { draw_rows(whole_picture_rows()); }

void SdlDevice::draw_rows(const std::vector<RowSpan>& spans) {
  if (!shown_) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (!window_drawable(width, height)) {
    if (!too_large_to_draw_) {
      report_warningf(
          "the window is %d x %d, more than %d a side can be drawn: the picture comes "
          "back once it is smaller",
          width, height, MAX_DRAWN_SIDE);
    }
    too_large_to_draw_ = true;
    return;
  }
  too_large_to_draw_ = false;
  ++uploads_;
  const uint8_t* picture = shown_frame_;
  bool noted = note_.visible(now_ms());
  if (overlay_ || noted || maker_view_shown()) {
    std::memcpy(noted_frame_, shown_frame_, DISPLAY_BYTES);
    draw_maker_view(noted_frame_, shown_dac_);
    if (overlay_) overlay_->draw(noted_frame_, shown_dac_);
    if (noted) note_.draw(noted_frame_, shown_dac_);
    picture = noted_frame_;
  }
  presenter_.draw(picture, shown_dac_, spans);
}

void SdlDevice::poll() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
  if (note_.ended(now_ms())) draw_rows({HostNote::rows_covered()});
  if (maker_view_revision() != drawn_maker_view_) {
    drawn_maker_view_ = maker_view_revision();
    redraw();
  }
  held_keys_.tick(now_ms());
}

void SdlDevice::wait_for_event(int timeout_ms) {
  SDL_Event event;
  if (!SDL_WaitEventTimeout(&event, timeout_ms)) return;
  handle(event);
  poll();
}

void SdlDevice::handle(const SDL_Event& event) {
  if (overlay_) {
    overlay_event(event);
    return;
  }
  switch (event.type) {
    case SDL_QUIT: request_quit(EXIT_NORMAL, ""); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      WindowKey asked = keyboard_.handle(event.key, now_ms());
      // The key that turns the page cuts what the voice still says of it; a key while a row
      // is typed only shows the row whole.
      if (event.type == SDL_KEYDOWN && !event.key.repeat && asked == WindowKey::NONE &&
          !line_being_typed())
        voice_.cut();
      do_window_key(asked);
      break;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) presenter_.layout_changed();
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        redraw();
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: pads_.handle(event, now_ms()); break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: redraw(); break;
    default: break;
  }
}

void SdlDevice::send_key(uint8_t make_code, bool extended, bool pressed) {
  uint8_t bytes[2];
  int count = set1_bytes(Set1Key{make_code, extended}, pressed, bytes);
  for (int i = 0; i < count; ++i) key_feed().live_key(bytes[i]);
}

void SdlDevice::do_window_key(WindowKey key) {
  switch (key) {
    case WindowKey::FULLSCREEN: toggle_fullscreen(); break;
    case WindowKey::SCREENSHOT:
      save_screenshot(options_.screenshot_folder, shown_frame_, shown_dac_);
      break;
    case WindowKey::SAVE: ask_for_save(); break;
    case WindowKey::LOAD: ask_for_load(QUICK_SLOT); break;
    case WindowKey::VOICE:
      voice_.set_on(!voice_.on());
      show_note(voice_.on() ? "VOICE ON" : "VOICE OFF");
      break;
    case WindowKey::SAVE_SLOT: pick_slot(PickerPurpose::SAVE); break;
    case WindowKey::LOAD_SLOT: pick_slot(PickerPurpose::LOAD); break;
    case WindowKey::BACKLOG: show_backlog(); break;
    case WindowKey::SETTINGS: open_settings(); break;
    case WindowKey::FAST_FORWARD:  // the keyboard keeps it while the key is held
    case WindowKey::NONE: break;
  }
}

void SdlDevice::do_pad_action(const PadAction& action) {
  if (action.kind == PadAction::SAVE) ask_for_save();
  if (action.kind == PadAction::BACKLOG) show_backlog();
  if (action.kind == PadAction::SETTINGS) open_settings();
}

void SdlDevice::run_overlay(Overlay& overlay) {
  if (overlay_ || !shown_) return;
  overlay_ = &overlay;
  keyboard_.open_overlay();
  redraw();
  while (overlay_ && !quit_requested()) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 50)) {
      handle(event);
      if (overlay_) redraw();
    }
    stop_if_signalled();
  }
  overlay_ = nullptr;
  redraw();
}

// While a screen is open it takes the keys and pad buttons pressed; the window's own events
// (closing, resizing, pads coming and going, releases) are handled as ever.
void SdlDevice::overlay_event(const SDL_Event& event) {
  OverlayKey key;
  bool taken = false;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.type == SDL_KEYDOWN && !event.key.repeat &&
          keyboard_.is_fullscreen_key(event.key.keysym)) {
        toggle_fullscreen();
        return;
      }
      taken = keyboard_.overlay_key(event.key, key);
      break;
    case SDL_TEXTINPUT:
      key = OverlayKey{OverlayInput::OTHER, "", event.text.text};
      taken = true;
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      if (!pads_.overlay_event(event, key, taken)) pads_.handle(event, now_ms());
      break;
    default: {
      Overlay* open = overlay_;
      overlay_ = nullptr;
      handle(event);
      overlay_ = open;
      return;
    }
  }
  if (taken && overlay_ && !overlay_->handle(key)) overlay_ = nullptr;
}

void SdlDevice::pick_slot(PickerPurpose purpose) {
  SlotPicker picker(purpose, list_slots(), game_name());
  run_overlay(picker);
  if (picker.chosen() == NO_CHOICE) return;
  if (purpose == PickerPurpose::SAVE) {
    ask_for_save(picker.chosen());
  } else {
    ask_for_load(picker.chosen());
  }
}

void SdlDevice::show_backlog() {
  BacklogView view(backlog_, keyboard_.backlog_key_name());
  run_overlay(view);
}

void SdlDevice::open_settings() {
  if (!settings_) return;
  SettingsScreen screen(*settings_);
  run_overlay(screen);
  if (!screen.changed().empty()) take_up_settings(settings_->window());
  // Only a change made here turns the voice: its key may have turned it since the file was read.
  const std::vector<std::string>& changed = screen.changed();
  if (std::find(changed.begin(), changed.end(), "voice") != changed.end())
    voice_.set_on(settings_->window().voice);
}

void SdlDevice::take_up_settings(const WindowOptions& now) {
  bool fullscreen_asked = now.fullscreen != fullscreen_;
  WindowOptions kept = options_;
  options_ = now;
  options_.title = kept.title;
  options_.fullscreen = kept.fullscreen;
  pacer_ = TextPacing(now.text_speed, now.speed > 0 ? PresentPacer::INTERVAL_NS / now.speed : 0);
  if (!key_feed().scripted()) key_feed().set_auto_page(now.auto_page_ms);
  keyboard_.bind(now);
  pads_.set_mapping(now.pad);
  presenter_.set_scaling(now.scaling);
  if (fullscreen_asked) {
    toggle_fullscreen();
  } else {
    presenter_.layout_changed();
    redraw();
  }
}

void SdlDevice::toggle_fullscreen() {
  fullscreen_ = !fullscreen_;
  if (fullscreen_) {
    fullscreen_place_.enter(window_);
  } else {
    fullscreen_place_.leave(window_);
  }
  SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
  presenter_.layout_changed();
  redraw();
}

}  // namespace

Device* create_sdl_device(const WindowOptions& options, std::string& error) {
  auto* window = new SdlDevice(options);
  if (window->open(error)) return window;
  delete window;
  return nullptr;
}

long window_uploads(const Device& b) {
  const auto* window = dynamic_cast<const SdlDevice*>(&b);
  return window ? window->uploads() : -1;
}

long window_rows_sent(const Device& b) {
  const auto* window = dynamic_cast<const SdlDevice*>(&b);
  return window ? window->rows_sent() : -1;
}
