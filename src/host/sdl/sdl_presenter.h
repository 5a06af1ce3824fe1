// How the window's picture reaches the screen: scaled by the processor straight into the window
// surface (at 3x under Xvfb 0.5 ms a whole present, SDL's software renderer 1.2), or through a
// renderer when a graphics card's is asked for, or the surface is not 32 bits a pixel.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/picture/window_layout.h"
#include "host/picture/window_options.h"

// All the picture's rows, as one span; a draw of exactly this vector sends the whole window.
const std::vector<RowSpan>& whole_picture_rows();

class SdlPresenter {
 public:
  explicit SdlPresenter(const WindowOptions& options)
      : renderer_choice_(options.renderer), aspect_(options.aspect), scaling_(options.scaling) {}
  ~SdlPresenter() { close(); }
  SdlPresenter(const SdlPresenter&) = delete;
  SdlPresenter& operator=(const SdlPresenter&) = delete;

  // Chooses how to draw into the window; false with error set.
  bool open(SDL_Window* window, std::string& error);
  // Lets go of the renderer and its textures, which must go before their window.
  void close();
  // The colour registers changed: the next draw builds the colours again and sends everything.
  void colours_changed() { colours_format_ = SDL_PIXELFORMAT_UNKNOWN; }
  // The window's size or fullscreen changed: the next draw lays the picture out again.
  void layout_changed() { surface_layout_stale_ = true; }
  // The settings screen's choice of scaling, from the next picture on.
  void set_scaling(Scaling scaling) {
    scaling_ = scaling;
    surface_layout_stale_ = true;
  }
  // Sends these rows of the 320 x 200 picture, through the 768 colour register values.
  void draw(const uint8_t* picture, const uint8_t* dac, const std::vector<RowSpan>& spans);
  // Window rows sent to the window system (or the texture).
  long rows_sent() const { return rows_sent_; }

 private:
  static constexpr int COLOURS = 256;
  static constexpr Uint32 TEXTURE_FORMAT = SDL_PIXELFORMAT_ARGB8888;

  bool build_colours(const SDL_PixelFormat* format, const uint8_t* dac);
  void draw_to_surface(const uint8_t* picture, const uint8_t* dac,
                       const std::vector<RowSpan>& spans, bool whole);
  void draw_with_renderer(const uint8_t* picture_rows, const uint8_t* dac,
                          const std::vector<RowSpan>& spans);

  WindowRenderer renderer_choice_;
  bool aspect_;
  Scaling scaling_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;       // 320 x 200
  SDL_Texture* whole_scaled_ = nullptr;  // the whole-factor step, when a linear one follows
  SDL_PixelFormat* texture_format_ = nullptr;
  PictureScaler scaler_;
  PictureScaler texture_scaler_;  // the picture at 1x, through the colours, into texture_
  bool surface_layout_stale_ = true;
  SDL_Surface* drawn_surface_ = nullptr;  // SDL makes a new one after a resize
  uint32_t colours_[COLOURS] = {};
  Uint32 colours_format_ = SDL_PIXELFORMAT_UNKNOWN;
  std::vector<SDL_Rect> sent_;
  long rows_sent_ = 0;
};
