// The window: the picture scaled through the colour registers, presents paced to the 70 Hz
// refresh of mode 13h, and the machine's keys and pads turned into set-1 scan bytes.
#include "host/sdl/sdl_device.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "host/controls/held_keys.h"
#include "host/controls/pad_input.h"
#include "host/keys/key_feed.h"
#include "host/overlays/host_note.h"
#include "host/picture/display_picture.h"
#include "host/picture/present_pacer.h"
#include "host/picture/window_layout.h"
#include "host/run_end/run_end.h"
#include "host/sdl/display_loss.h"
#include "host/sdl/sdl_keymap.h"
#include "host/sdl/window_manager.h"
#include "host/storage/picture_files.h"
#include "host/storage/save_store.h"
#include "platform/exit_status.h"
#include "platform/platform.h"
#include "platform/report.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int COLOURS = 256;
constexpr Uint32 TEXTURE_FORMAT = SDL_PIXELFORMAT_ARGB8888;
// Sources of held keys: the keyboard's keys by scancode, then the pads' controls.
constexpr KeySource KEYBOARD_SOURCES = 0;
constexpr KeySource PAD_SOURCES = SDL_NUM_SCANCODES;

// What each key of the machine gives the game: its own key, or the game key it is bound to.
struct LiveKey {
  uint8_t code = 0;  // 0: nothing
  bool extended = false;
};

const std::vector<RowSpan>& whole_picture() {
  static const std::vector<RowSpan> rows = {RowSpan{0, DISPLAY_HEIGHT}};
  return rows;
}

HostKey host_key(const std::string& name) {
  HostKey key;
  parse_host_key(name, key);  // the options checked every name
  return key;
}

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
  // The game's pauses go by the speed too, so a fast run is fast all through.
  void delay(unsigned ms) override {
    if (!fast_forward_ && options_.speed > 0) SDL_Delay(ms / unsigned(options_.speed));
  }
  void show_note(const std::string& text) override {
    note_.show(text, now_ms());
    draw_rows({HostNote::rows_covered()});
  }

  long uploads() const { return uploads_; }
  long rows_sent() const { return rows_sent_; }

 private:
  bool choose_presenter(std::string& error);
  void wait_for_refresh();
  void show(const uint8_t* frame, const uint8_t* dac);
  void redraw();
  void draw_rows(const std::vector<RowSpan>& spans);
  bool build_colours(const SDL_PixelFormat* format);
  void draw_to_surface(const std::vector<RowSpan>& spans, bool whole);
  void draw_with_renderer(const std::vector<RowSpan>& spans);
  void handle(const SDL_Event& event);
  void handle_key(const SDL_KeyboardEvent& key);
  bool window_key_action(const SDL_Keysym& keysym);
  void handle_pad(const SDL_Event& event);
  void send_key(uint8_t make_code, bool extended, bool pressed);
  void toggle_fullscreen();
  void enter_fullscreen();
  void leave_fullscreen();

  WindowOptions options_;
  bool fullscreen_;
  PresentPacer pacer_;
  Clock::time_point start_ = Clock::now();

  bool video_started_ = false;
  SDL_Window* window_ = nullptr;
  // The picture is scaled straight into the window surface (at 3x under Xvfb 0.5 ms a whole
  // present, SDL's software renderer 1.2), unless a graphics card's renderer is asked for. The
  // software renderer is left for window surfaces that are not 32 bits a pixel.
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;       // 320 x 200
  SDL_Texture* whole_scaled_ = nullptr;  // the whole-factor step, when a linear one follows
  SDL_PixelFormat* texture_format_ = nullptr;
  PictureScaler scaler_;
  PictureScaler texture_scaler_;  // the picture at 1x, through the colours, into texture_
  bool surface_layout_stale_ = true;
  SDL_Surface* drawn_surface_ = nullptr;  // SDL makes a new one after a resize

  uint8_t shown_frame_[DISPLAY_BYTES] = {};
  uint8_t shown_dac_[DAC_BYTES] = {};
  bool shown_ = false;
  // What the window draws: the shown frame, or a copy of it with the host's note over it.
  const uint8_t* picture_ = shown_frame_;
  uint8_t noted_frame_[DISPLAY_BYTES] = {};
  HostNote note_;
  uint32_t colours_[COLOURS] = {};
  Uint32 colours_format_ = SDL_PIXELFORMAT_UNKNOWN;
  std::vector<RowSpan> changed_;
  std::vector<SDL_Rect> sent_;
  long uploads_ = 0;
  long rows_sent_ = 0;  // window rows sent to the window system (or the texture)

  // Window keys pressed down: their repeats and release stay away from the game too.
  std::set<SDL_Scancode> window_keys_down_;
  HostKey screenshot_key_, fullscreen_key_, save_key_, load_key_, fast_forward_key_;
  bool fast_forward_ = false;
  LiveKey live_keys_[SDL_NUM_SCANCODES];
  HeldKeys held_keys_;
  PadInput pad_input_;
  bool pads_started_ = false;
  // Open pads by SDL's instance id, each with the lowest number free when it came.
  std::map<SDL_JoystickID, std::pair<SDL_GameController*, int>> pads_;
  // The window as it was before fullscreen, given back when fullscreen ends.
  SDL_Rect windowed_{0, 0, 0, 0};
  bool covering_display_ = false;  // fullscreen without the window manager's help
  bool shown_once_ = false;
};

SdlDevice::SdlDevice(const WindowOptions& options)
    : options_(options),
      fullscreen_(false),
      pacer_(options.speed > 0 ? PresentPacer::INTERVAL_NS / options.speed : 0),
      screenshot_key_(host_key(options.screenshot_key)),
      fullscreen_key_(host_key(options.fullscreen_key)),
      save_key_(host_key(options.save_key)),
      load_key_(host_key(options.load_key)),
      fast_forward_key_(host_key(options.fast_forward_key)),
      held_keys_(
          [this](uint8_t code, bool extended, bool pressed) { send_key(code, extended, pressed); }),
      pad_input_(held_keys_, PAD_SOURCES, [](PadAction) { ask_for_save(); }) {
  held_keys_.set_repeat(options.repeat_delay_ms, options.repeat_interval_ms);
  pad_input_.set_mapping(options.pad);
  // A key gives its own key unless that game key has a line of its own; then only the keys
  // listed there give it, each keeping its own prefix when it is the game key's own.
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    Set1Key own = set1_key_for(SDL_Scancode(scancode));
    live_keys_[scancode] = LiveKey{own.code, own.extended};
    for (const KeyBinding& binding : options.keys) {
      if (binding.code == own.code) live_keys_[scancode] = LiveKey{};
    }
  }
  for (const KeyBinding& binding : options.keys) {
    for (const std::string& name : binding.host_keys) {
      SDL_Scancode scancode = host_key(name).scancode;
      Set1Key own = set1_key_for(scancode);
      live_keys_[scancode] = LiveKey{binding.code, own.code == binding.code && own.extended};
    }
  }
}

SdlDevice::~SdlDevice() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.first);
  if (pads_started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (whole_scaled_) SDL_DestroyTexture(whole_scaled_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (texture_format_) SDL_FreeFormat(texture_format_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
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
  // Pads are an extra: a machine whose pads SDL cannot reach still plays from the keyboard.
  pads_started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!pads_started_) report_warningf("no gamepads: %s", SDL_GetError());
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
  return choose_presenter(error);
}

bool SdlDevice::choose_presenter(std::string& error) {
  // No renderer unless asked for: making one only to find a software rasteriser behind it cost
  // about 100 ms, 70 MB and 31 threads before the window surface was taken anyway.
  if (options_.renderer == WindowRenderer::GPU) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) {
      report_warningf("no graphics card renderer (%s): drawing in software", SDL_GetError());
    }
  }
  if (!renderer_) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) {
      error = SDL_GetError();
      return false;
    }
    // The one-pass scaler writes 32-bit pixels; other surfaces go through the software renderer.
    if (surface->format->BytesPerPixel == 4) return true;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      error = SDL_GetError();
      return false;
    }
  }
  texture_format_ = SDL_AllocFormat(TEXTURE_FORMAT);
  texture_ = SDL_CreateTexture(renderer_, TEXTURE_FORMAT, SDL_TEXTUREACCESS_STREAMING,
                               DISPLAY_WIDTH, DISPLAY_HEIGHT);
  if (!texture_format_ || !texture_) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  texture_scaler_.set_size(DISPLAY_WIDTH, DISPLAY_HEIGHT, Scaling::WHOLE);
  return true;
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
  if (fast_forward_) {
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
  if (!shown_ || std::memcmp(dac, shown_dac_, DAC_BYTES) != 0) {
    std::memcpy(shown_dac_, dac, DAC_BYTES);
    colours_format_ = SDL_PIXELFORMAT_UNKNOWN;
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

void SdlDevice::redraw() { draw_rows(whole_picture()); }

void SdlDevice::draw_rows(const std::vector<RowSpan>& spans) {
  if (!shown_) return;
  ++uploads_;
  picture_ = shown_frame_;
  if (note_.visible(now_ms())) {
    std::memcpy(noted_frame_, shown_frame_, DISPLAY_BYTES);
    note_.draw(noted_frame_, shown_dac_);
    picture_ = noted_frame_;
  }
  if (renderer_) {
    draw_with_renderer(spans);
  } else {
    draw_to_surface(spans, &spans == &whole_picture());
  }
}

// False when the colours were already those of this format.
bool SdlDevice::build_colours(const SDL_PixelFormat* format) {
  if (colours_format_ == format->format) return false;
  for (int i = 0; i < COLOURS; ++i) {
    const uint8_t* rgb = shown_dac_ + 3 * i;
    colours_[i] = SDL_MapRGB(format, eight_bit(rgb[0]), eight_bit(rgb[1]), eight_bit(rgb[2]));
  }
  colours_format_ = format->format;
  return true;
}

void SdlDevice::draw_to_surface(const std::vector<RowSpan>& spans, bool whole) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  PictureRect rect = picture_rect_for(surface->w, surface->h, options_.aspect, options_.scaling);
  if (surface_layout_stale_ || surface != drawn_surface_ || rect.width != scaler_.width() ||
      rect.height != scaler_.height()) {
    scaler_.set_size(rect.width, rect.height, options_.scaling);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    surface_layout_stale_ = false;
    drawn_surface_ = surface;
    whole = true;
  }
  if (build_colours(surface->format)) whole = true;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  int pitch = surface->pitch / 4;
  uint32_t* origin = static_cast<uint32_t*>(surface->pixels) + size_t(rect.y) * pitch + rect.x;
  sent_.clear();
  for (const RowSpan& span : whole ? whole_picture() : spans) {
    RowSpan reached = scaler_.rows_reached(span);
    scaler_.scale_rows(picture_, colours_, span, origin + size_t(reached.first) * pitch, pitch);
    sent_.push_back(
        SDL_Rect{rect.x, rect.y + reached.first, rect.width, reached.end - reached.first});
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    SDL_UpdateWindowSurface(window_);
    rows_sent_ += surface->h;
  } else {
    SDL_UpdateWindowSurfaceRects(window_, sent_.data(), int(sent_.size()));
    for (const SDL_Rect& sent : sent_) rows_sent_ += sent.h;
  }
}

void SdlDevice::draw_with_renderer(const std::vector<RowSpan>& spans) {
  bool whole = build_colours(texture_format_);
  for (const RowSpan& span : whole ? whole_picture() : spans) {
    SDL_Rect rows{0, span.first, DISPLAY_WIDTH, span.end - span.first};
    void* pixels;
    int pitch;
    if (SDL_LockTexture(texture_, &rows, &pixels, &pitch) != 0) return;
    texture_scaler_.scale_rows(picture_, colours_, span, static_cast<uint32_t*>(pixels), pitch / 4);
    SDL_UnlockTexture(texture_);
    rows_sent_ += rows.h;
  }
  int output_width, output_height;
  if (SDL_GetRendererOutputSize(renderer_, &output_width, &output_height) != 0) return;
  PictureRect rect =
      picture_rect_for(output_width, output_height, options_.aspect, options_.scaling);
  SDL_Rect place{rect.x, rect.y, rect.width, rect.height};
  int factor = options_.scaling == Scaling::SMOOTH ? 1 : whole_factor_for(rect.width, rect.height);
  int whole_width = DISPLAY_WIDTH * factor;
  int whole_height = DISPLAY_HEIGHT * factor;
  SDL_Texture* picture = texture_;
  bool linear_step = rect.width != whole_width || rect.height != whole_height;
  if (linear_step && SDL_RenderTargetSupported(renderer_)) {
    int width = 0, height = 0;
    if (whole_scaled_) SDL_QueryTexture(whole_scaled_, nullptr, nullptr, &width, &height);
    if (width != whole_width || height != whole_height) {
      if (whole_scaled_) SDL_DestroyTexture(whole_scaled_);
      whole_scaled_ = SDL_CreateTexture(renderer_, TEXTURE_FORMAT, SDL_TEXTUREACCESS_TARGET,
                                        whole_width, whole_height);
      if (whole_scaled_) SDL_SetTextureScaleMode(whole_scaled_, SDL_ScaleModeLinear);
    }
    if (whole_scaled_ && SDL_SetRenderTarget(renderer_, whole_scaled_) == 0) {
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      picture = whole_scaled_;
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  // Smooth scaling lets the card blend from the picture's own size.
  SDL_SetTextureScaleMode(
      texture_, options_.scaling == Scaling::SMOOTH ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_RenderCopy(renderer_, picture, nullptr, &place);
  SDL_RenderPresent(renderer_);
}

void SdlDevice::poll() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
  if (note_.ended(now_ms())) draw_rows({HostNote::rows_covered()});
  held_keys_.tick(now_ms());
}

void SdlDevice::wait_for_event(int timeout_ms) {
  SDL_Event event;
  if (!SDL_WaitEventTimeout(&event, timeout_ms)) return;
  handle(event);
  poll();
}

void SdlDevice::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: request_quit(EXIT_NORMAL, ""); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: handle_key(event.key); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) surface_layout_stale_ = true;
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        redraw();
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: handle_pad(event); break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: redraw(); break;
    default: break;
  }
}

// Does what a window key asks; false for a key that is the game's.
bool SdlDevice::window_key_action(const SDL_Keysym& keysym) {
  auto is = [&keysym](const HostKey& key) {
    return keysym.scancode == key.scancode && (!key.alt || (keysym.mod & KMOD_ALT));
  };
  // The Alt form first, so Alt+Return is the window's even when Return alone is a window key.
  if (is(fullscreen_key_)) {
    toggle_fullscreen();
  } else if (is(screenshot_key_)) {
    save_screenshot(options_.screenshot_folder, shown_frame_, shown_dac_);
  } else if (is(save_key_)) {
    ask_for_save();
  } else if (is(load_key_)) {
    ask_for_load(QUICK_SLOT);
  } else if (is(fast_forward_key_)) {
    fast_forward_ = true;
  } else {
    return false;
  }
  return true;
}

void SdlDevice::handle_key(const SDL_KeyboardEvent& key) {
  SDL_Scancode scancode = key.keysym.scancode;
  bool pressed = key.type == SDL_KEYDOWN;
  // Decided at the first press, so an Enter already held for the game is released to it.
  if (pressed && !key.repeat && window_key_action(key.keysym)) {
    window_keys_down_.insert(scancode);
    return;
  }
  if (window_keys_down_.count(scancode)) {
    if (!pressed) {
      window_keys_down_.erase(scancode);
      if (scancode == fast_forward_key_.scancode) fast_forward_ = false;
    }
    return;
  }
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return;
  const LiveKey& live = live_keys_[scancode];
  if (live.code == 0) return;
  KeySource source = KEYBOARD_SOURCES + KeySource(scancode);
  if (!pressed) {
    held_keys_.release(source, live.code);
  } else if (key.repeat) {
    held_keys_.machine_repeat(source, live.code);
  } else {
    held_keys_.press(source, live.code, live.extended, true, now_ms());
  }
}

void SdlDevice::send_key(uint8_t make_code, bool extended, bool pressed) {
  uint8_t bytes[2];
  int count = set1_bytes(Set1Key{make_code, extended}, pressed, bytes);
  for (int i = 0; i < count; ++i) key_feed().live_key(bytes[i]);
}

void SdlDevice::handle_pad(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
    if (!pad) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads_.count(id)) {
      SDL_GameControllerClose(pad);  // the same pad, seen at start and as an event
      return;
    }
    std::set<int> taken;
    for (const auto& [other, open] : pads_) taken.insert(open.second);
    int number = 0;
    while (taken.count(number)) ++number;
    pads_[id] = {pad, number};
    return;
  }
  auto found = pads_.find(event.type == SDL_CONTROLLERDEVICEREMOVED ? event.cdevice.which
                          : event.type == SDL_CONTROLLERAXISMOTION  ? event.caxis.which
                                                                    : event.cbutton.which);
  if (found == pads_.end()) return;
  int number = found->second.second;
  int64_t now = now_ms();
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    pad_input_.unplug(number);
    SDL_GameControllerClose(found->second.first);
    pads_.erase(found);
  } else if (event.type == SDL_CONTROLLERAXISMOTION) {
    if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
      pad_input_.axis(number, PadAxis::LEFT_X, event.caxis.value, now);
    } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
      pad_input_.axis(number, PadAxis::LEFT_Y, event.caxis.value, now);
    }
  } else {
    static const std::map<Uint8, PadButton> BUTTONS = {
        {SDL_CONTROLLER_BUTTON_A, PadButton::A},
        {SDL_CONTROLLER_BUTTON_B, PadButton::B},
        {SDL_CONTROLLER_BUTTON_X, PadButton::X},
        {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
        {SDL_CONTROLLER_BUTTON_BACK, PadButton::BACK},
        {SDL_CONTROLLER_BUTTON_START, PadButton::START},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::UP},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DOWN},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::RIGHT}};
    auto button = BUTTONS.find(event.cbutton.button);
    if (button == BUTTONS.end()) return;
    pad_input_.button(number, button->second, event.type == SDL_CONTROLLERBUTTONDOWN, now);
  }
}

void SdlDevice::toggle_fullscreen() {
  fullscreen_ = !fullscreen_;
  if (fullscreen_) {
    enter_fullscreen();
  } else {
    leave_fullscreen();
  }
  SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
  surface_layout_stale_ = true;
  redraw();
}

void SdlDevice::enter_fullscreen() {
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(display, &bounds) != 0) bounds = windowed_;
  // With no window manager to ask, SDL would take the window for fullscreen while it stays as
  // it was, and draw a display's worth of picture into it; it covers the display by itself.
  if (window_manager_present(window_)) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    covering_display_ = true;
  }
}

void SdlDevice::leave_fullscreen() {
  if (covering_display_) {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    covering_display_ = false;
  } else {
    SDL_SetWindowFullscreen(window_, 0);
  }
  // Not every window manager (nor the window that covered the display by itself) puts the
  // window back where it was, so it is put back here.
  SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
  SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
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
