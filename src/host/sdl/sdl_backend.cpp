// The window: the picture scaled through the colour registers, presents paced to the 70 Hz
// refresh of mode 13h, and the machine's keys turned into set-1 scan bytes.
#include "host/sdl/sdl_backend.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include "host/display_picture.h"
#include "host/host_note.h"
#include "host/key_feed.h"
#include "platform/exit_status.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "host/sdl/display_loss.h"
#include "host/save_store.h"
#include "host/sdl/sdl_keymap.h"
#include "host/window_layout.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int MODE_13H_REFRESH_HZ = 70;
constexpr Clock::duration PRESENT_INTERVAL =
    std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / MODE_13H_REFRESH_HZ;
constexpr int COLOURS = 256;
constexpr int MAX_SCREENSHOT_NUMBER = 9999;
constexpr Uint32 TEXTURE_FORMAT = SDL_PIXELFORMAT_ARGB8888;

// True for a renderer that draws on a graphics card. A render-driver hint can hand back the
// software renderer even when acceleration was asked for, and OpenGL may be a software
// rasteriser: under Xvfb its present at 3x took 4 ms against 0.5 ms for the window surface.
bool on_graphics_card(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) {
    return false;
  }
  if (std::strncmp(info.name, "opengl", 6) != 0) return true;
  constexpr unsigned GL_RENDERER_NAME = 0x1F01;
  using GetString = const unsigned char* (*)(unsigned);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const char* name = get_string ? reinterpret_cast<const char*>(get_string(GL_RENDERER_NAME)) : "";
  if (!name) name = "";
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (std::strstr(name, software)) return false;
  }
  return true;
}

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(const WindowOptions& options)
      : scale_(options.scale), aspect_(options.aspect), fullscreen_(options.fullscreen) {}
  ~SdlBackend() override;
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
  void delay(unsigned ms) override { SDL_Delay(ms); }
  void show_note(const std::string& text) override {
    note_.show(text, now_ms());
    redraw();
  }

  long uploads() const { return uploads_; }

 private:
  bool choose_presenter(std::string& error);
  void wait_for_refresh();
  void show(const uint8_t* frame, const uint8_t* dac);
  void redraw();
  void build_colours(const SDL_PixelFormat* format);
  void draw_to_surface();
  void draw_with_renderer();
  void handle(const SDL_Event& event);
  void handle_key(const SDL_KeyboardEvent& key);
  bool is_window_key(const SDL_Keysym& keysym) const;
  void toggle_fullscreen();
  void save_screenshot() const;

  int scale_;
  bool aspect_;
  bool fullscreen_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point last_deadline_;
  bool paced_ = false;

  bool video_started_ = false;
  SDL_Window* window_ = nullptr;
  // A renderer on a graphics card scales there; without one the picture is scaled straight
  // into the window surface (at 3x under Xvfb 0.5 ms a present, SDL's software renderer 1.2).
  // The software renderer is left for window surfaces that are not 32 bits a pixel.
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;       // 320 x 200
  SDL_Texture* whole_scaled_ = nullptr;  // the whole-factor step, when a linear one follows
  SDL_PixelFormat* texture_format_ = nullptr;
  PictureScaler scaler_;
  PictureScaler texture_scaler_;  // the picture at 1x, through the colours, into texture_
  bool surface_layout_stale_ = true;

  uint8_t shown_frame_[DISPLAY_BYTES] = {};
  uint8_t shown_dac_[DAC_BYTES] = {};
  bool shown_ = false;
  // What the window draws: the shown frame, or a copy of it with the host's note over it.
  const uint8_t* picture_ = shown_frame_;
  uint8_t noted_frame_[DISPLAY_BYTES] = {};
  HostNote note_;
  uint32_t colours_[COLOURS] = {};
  Uint32 colours_format_ = SDL_PIXELFORMAT_UNKNOWN;
  long uploads_ = 0;

  // Window keys pressed down: their repeats and release stay away from the game too.
  std::set<SDL_Scancode> window_keys_down_;
};

SdlBackend::~SdlBackend() {
  if (whole_scaled_) SDL_DestroyTexture(whole_scaled_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (texture_format_) SDL_FreeFormat(texture_format_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlBackend::open(std::string& error) {
  // The native window surface (shared memory on X11) is several times cheaper per present than
  // routing it through an OpenGL texture: 0.5 ms against 5 ms at 3x under Xvfb.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The program's own handlers end a run on SIGINT, SIGTERM and SIGHUP (host/stop_signals.h).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
  WindowSize size = window_size_for(scale_, aspect_, usable.w, usable.h);
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
  if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("rpg", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height, flags);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  if (fullscreen_) SDL_ShowCursor(SDL_DISABLE);
  return choose_presenter(error);
}

bool SdlBackend::choose_presenter(std::string& error) {
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ && !on_graphics_card(renderer_)) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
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
  texture_scaler_.set_size(DISPLAY_WIDTH, DISPLAY_HEIGHT);
  return true;
}

void SdlBackend::set_mode(int mode) {
  if (mode == VIDEO_MODE_13H) {
    SDL_ShowWindow(window_);
  } else {
    SDL_HideWindow(window_);
  }
}

void SdlBackend::wait_for_refresh() {
  // A present that comes a whole frame late (after a wait for a key or a delay) goes out at
  // once and starts a new deadline, so the frames after it do not hurry to catch up; one that
  // is only a little late keeps the rhythm, so a busy machine still averages 70 a second.
  Clock::time_point now = Clock::now();
  Clock::time_point deadline = last_deadline_ + PRESENT_INTERVAL;
  if (!paced_ || now >= deadline + PRESENT_INTERVAL) {
    paced_ = true;
    last_deadline_ = now;
    return;
  }
  if (now < deadline) std::this_thread::sleep_until(deadline);
  last_deadline_ = deadline;
}

void SdlBackend::show(const uint8_t* frame, const uint8_t* dac) {
  bool dac_changed = std::memcmp(dac, shown_dac_, DAC_BYTES) != 0;
  if (shown_ && !dac_changed && std::memcmp(frame, shown_frame_, DISPLAY_BYTES) == 0) return;
  if (dac_changed) {
    std::memcpy(shown_dac_, dac, DAC_BYTES);
    colours_format_ = SDL_PIXELFORMAT_UNKNOWN;
  }
  std::memcpy(shown_frame_, frame, DISPLAY_BYTES);
  shown_ = true;
  redraw();
}

void SdlBackend::redraw() {
  if (!shown_) return;
  ++uploads_;
  picture_ = shown_frame_;
  if (note_.visible(now_ms())) {
    std::memcpy(noted_frame_, shown_frame_, DISPLAY_BYTES);
    note_.draw(noted_frame_, shown_dac_);
    picture_ = noted_frame_;
  }
  if (renderer_) {
    draw_with_renderer();
  } else {
    draw_to_surface();
  }
}

void SdlBackend::build_colours(const SDL_PixelFormat* format) {
  if (colours_format_ == format->format) return;
  for (int i = 0; i < COLOURS; ++i) {
    const uint8_t* rgb = shown_dac_ + 3 * i;
    colours_[i] = SDL_MapRGB(format, eight_bit(rgb[0]), eight_bit(rgb[1]), eight_bit(rgb[2]));
  }
  colours_format_ = format->format;
}

void SdlBackend::draw_to_surface() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  PictureRect rect = picture_rect_for(surface->w, surface->h, aspect_);
  if (surface_layout_stale_ || rect.width != scaler_.width() || rect.height != scaler_.height()) {
    scaler_.set_size(rect.width, rect.height);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    surface_layout_stale_ = false;
  }
  build_colours(surface->format);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  int pitch = surface->pitch / 4;
  uint32_t* origin = static_cast<uint32_t*>(surface->pixels) + size_t(rect.y) * pitch + rect.x;
  scaler_.scale(picture_, colours_, origin, pitch);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window_);
}

void SdlBackend::draw_with_renderer() {
  build_colours(texture_format_);
  void* pixels;
  int pitch;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  texture_scaler_.scale(picture_, colours_, static_cast<uint32_t*>(pixels), pitch / 4);
  SDL_UnlockTexture(texture_);

  int output_width, output_height;
  if (SDL_GetRendererOutputSize(renderer_, &output_width, &output_height) != 0) return;
  PictureRect rect = picture_rect_for(output_width, output_height, aspect_);
  SDL_Rect place{rect.x, rect.y, rect.width, rect.height};
  int factor = whole_factor_for(rect.width, rect.height);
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
  SDL_RenderCopy(renderer_, picture, nullptr, &place);
  SDL_RenderPresent(renderer_);
}

void SdlBackend::poll() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
  if (note_.ended(now_ms())) redraw();
}

void SdlBackend::wait_for_event(int timeout_ms) {
  SDL_Event event;
  if (!SDL_WaitEventTimeout(&event, timeout_ms)) return;
  handle(event);
  poll();
}

void SdlBackend::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      request_quit(EXIT_NORMAL, "");
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handle_key(event.key);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) surface_layout_stale_ = true;
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        redraw();
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      redraw();
      break;
    default:
      break;
  }
}

bool SdlBackend::is_window_key(const SDL_Keysym& keysym) const {
  bool enter = keysym.scancode == SDL_SCANCODE_RETURN || keysym.scancode == SDL_SCANCODE_KP_ENTER;
  return keysym.scancode == SDL_SCANCODE_F12 || keysym.scancode == SDL_SCANCODE_F5 ||
         (enter && (keysym.mod & KMOD_ALT));
}

void SdlBackend::handle_key(const SDL_KeyboardEvent& key) {
  SDL_Scancode scancode = key.keysym.scancode;
  bool pressed = key.type == SDL_KEYDOWN;
  // Decided at the first press, so an Enter already held for the game is released to it.
  if (pressed && !key.repeat && is_window_key(key.keysym)) {
    window_keys_down_.insert(scancode);
    if (scancode == SDL_SCANCODE_F12) {
      save_screenshot();
    } else if (scancode == SDL_SCANCODE_F5) {
      ask_for_save();
    } else {
      toggle_fullscreen();
    }
    return;
  }
  if (window_keys_down_.count(scancode)) {
    if (!pressed) window_keys_down_.erase(scancode);
    return;
  }
  uint8_t bytes[2];
  int count = set1_bytes_for(scancode, pressed, bytes);
  for (int i = 0; i < count; ++i) key_feed().live_key(bytes[i]);
}

void SdlBackend::toggle_fullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
  surface_layout_stale_ = true;
  redraw();
}

void SdlBackend::save_screenshot() const {
  IndexedPng image = display_picture(shown_frame_, shown_dac_);
  for (int number = 1; number <= MAX_SCREENSHOT_NUMBER; ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "rpg-%04d.png", number);
    std::error_code unused;
    if (std::filesystem::exists(name, unused)) continue;
    std::string error;
    if (write_indexed_png(name, image, error)) {
      report_errorf("picture saved as %s", name);
    } else {
      report_error(error);
    }
    return;
  }
  report_errorf("no picture saved: rpg-0001.png to rpg-%04d.png all exist", MAX_SCREENSHOT_NUMBER);
}

}  // namespace

Backend* create_sdl_backend(const WindowOptions& options, std::string& error) {
  auto* window = new SdlBackend(options);
  if (window->open(error)) return window;
  delete window;
  return nullptr;
}

long window_uploads(const Backend& b) {
  const auto* window = dynamic_cast<const SdlBackend*>(&b);
  return window ? window->uploads() : -1;
}
