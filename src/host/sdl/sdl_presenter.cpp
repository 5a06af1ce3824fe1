/*
 * Draws the palette-indexed picture into the window by one of two paths, chosen in open: scaled
 * straight into a 32-bit window surface, or converted into a texture that an SDL renderer
 * stretches. Both paths share the colour table made by build_colours and send just the changed row
 * spans, unless new colours or a new layout call for the whole picture. rows_sent_ adds up what
 * was sent, in window rows for the surface and texture rows for the renderer.
 */
#include "host/sdl/sdl_presenter.h"

#include "platform/platform.h"
#include "platform/report.h"

// One shared list, since draw recognises a whole-picture request by this object's address; an
// equal list built elsewhere is drawn as ordinary spans.
const std::vector<RowSpan>& whole_picture_rows() {
  static const std::vector<RowSpan> rows = {RowSpan{0, DISPLAY_HEIGHT}};
  return rows;
}

// Textures go before the renderer, because destroying a renderer frees its textures too. The
// pointers are cleared so that a second close finds nothing to free.
void SdlPresenter::close() {
  if (whole_scaled_) SDL_DestroyTexture(whole_scaled_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (texture_format_) SDL_FreeFormat(texture_format_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  whole_scaled_ = texture_ = nullptr;
  texture_format_ = nullptr;
  renderer_ = nullptr;
}

// Success with renderer_ still null means the surface path. On failure, what was already created
// stays in the members until close.
bool SdlPresenter::open(SDL_Window* window, std::string& error) {
  window_ = window;
  // No renderer unless asked for: making one only to find a software rasteriser behind it cost
  // about 100 ms, 70 MB and 31 threads before the window surface was taken anyway.
  if (renderer_choice_ == WindowRenderer::GPU) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) {
      report_warningf("no graphics card renderer (%s): drawing in software", SDL_GetError());
    }
  }
  // Reached without a renderer either because none was asked for or because the graphics card's
  // could not be made.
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
  // At the texture's own size the scaler enlarges nothing and just turns colour indexes into
  // pixels; the renderer does the stretching.
  texture_scaler_.set_size(DISPLAY_WIDTH, DISPLAY_HEIGHT, Scaling::WHOLE);
  return true;
}

void SdlPresenter::draw(const uint8_t* picture, const uint8_t* dac,
                        const std::vector<RowSpan>& spans) {
  if (renderer_) {
    draw_with_renderer(picture, dac, spans);
  } else {
    draw_to_surface(picture, dac, spans, &spans == &whole_picture_rows());
  }
}

// False when the colours were already those of this format.
bool SdlPresenter::build_colours(const SDL_PixelFormat* format, const uint8_t* dac) {
  // The table is keyed by pixel format alone: while colours_format_ matches, dac is not read, so
  // changed colours show only once that field has been reset.
  if (colours_format_ == format->format) return false;
  for (int i = 0; i < COLOURS; ++i) {
    // Three bytes a colour: colour 5 starts at byte 15.
    const uint8_t* rgb = dac + 3 * i;
    colours_[i] = SDL_MapRGB(format, eight_bit(rgb[0]), eight_bit(rgb[1]), eight_bit(rgb[2]));
  }
  colours_format_ = format->format;
  return true;
}

void SdlPresenter::draw_to_surface(const uint8_t* picture, const uint8_t* dac,
                                   const std::vector<RowSpan>& spans, bool whole) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  PictureRect rect = picture_rect_for(surface->w, surface->h, aspect_, scaling_);
  // SDL can replace the window surface, on a resize for instance, and a new one holds none of the
  // earlier picture. The fill also wipes the old picture along with the borders, so the spans
  // asked for are no longer enough.
  if (surface_layout_stale_ || surface != drawn_surface_ || rect.width != scaler_.width() ||
      rect.height != scaler_.height()) {
    scaler_.set_size(rect.width, rect.height, scaling_);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    surface_layout_stale_ = false;
    drawn_surface_ = surface;
    whole = true;
  }
  // Rows drawn earlier hold pixels of the old colours, so a rebuilt table means drawing all of
  // them.
  if (build_colours(surface->format, dac)) whole = true;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  // SDL gives the pitch in bytes and the scaler counts in pixels; open let only 4-byte surfaces
  // onto this path. A pitch of 2560 bytes is 640 pixels, so a picture at x 0, y 10 starts 6400
  // pixels in.
  int pitch = surface->pitch / 4;
  uint32_t* origin = static_cast<uint32_t*>(surface->pixels) + size_t(rect.y) * pitch + rect.x;
  sent_.clear();
  for (const RowSpan& span : whole ? whole_picture_rows() : spans) {
    // Picture rows become rows of the scaled picture, counted from its top edge; rect.y is added
    // for the window's rectangle.
    RowSpan reached = scaler_.rows_reached(span);
    scaler_.scale_rows(picture, colours_, span, origin + size_t(reached.first) * pitch, pitch);
    sent_.push_back(
        SDL_Rect{rect.x, rect.y + reached.first, rect.width, reached.end - reached.first});
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  // A whole draw may have repainted the borders as well, so the full window is sent and its full
  // height counted.
  if (whole) {
    SDL_UpdateWindowSurface(window_);
    rows_sent_ += surface->h;
  } else {
    SDL_UpdateWindowSurfaceRects(window_, sent_.data(), int(sent_.size()));
    for (const SDL_Rect& sent : sent_) rows_sent_ += sent.h;
  }
}

void SdlPresenter::draw_with_renderer(const uint8_t* picture_rows, const uint8_t* dac,
                                      const std::vector<RowSpan>& spans) {
  bool whole = build_colours(texture_format_, dac);
  for (const RowSpan& span : whole ? whole_picture_rows() : spans) {
    // Locking just these rows makes pixels point at the first of them, so no row offset is added
    // as on the surface path. A lock does not promise the old contents, so each locked row has to
    // be written in full.
    SDL_Rect rows{0, span.first, DISPLAY_WIDTH, span.end - span.first};
    void* pixels;
    int pitch;
    if (SDL_LockTexture(texture_, &rows, &pixels, &pitch) != 0) return;
    texture_scaler_.scale_rows(picture_rows, colours_, span, static_cast<uint32_t*>(pixels),
                               pitch / 4);
    SDL_UnlockTexture(texture_);
    rows_sent_ += rows.h;
  }
  int output_width, output_height;
  if (SDL_GetRendererOutputSize(renderer_, &output_width, &output_height) != 0) return;
  PictureRect rect = picture_rect_for(output_width, output_height, aspect_, scaling_);
  SDL_Rect place{rect.x, rect.y, rect.width, rect.height};
  // With a 320 x 200 picture and a factor of 3, the whole step gives 960 x 600. A place of that
  // size takes the texture directly; one of 1000 x 625 needs the linear step for the rest.
  int factor = scaling_ == Scaling::SMOOTH ? 1 : whole_factor_for(rect.width, rect.height);
  int whole_width = DISPLAY_WIDTH * factor;
  int whole_height = DISPLAY_HEIGHT * factor;
  SDL_Texture* picture = texture_;
  bool linear_step = rect.width != whole_width || rect.height != whole_height;
  if (linear_step && SDL_RenderTargetSupported(renderer_)) {
    // Zero sizes stand for no texture yet, so the first use creates one; later it is remade only
    // when the factor changes.
    int width = 0, height = 0;
    if (whole_scaled_) SDL_QueryTexture(whole_scaled_, nullptr, nullptr, &width, &height);
    if (width != whole_width || height != whole_height) {
      if (whole_scaled_) SDL_DestroyTexture(whole_scaled_);
      whole_scaled_ = SDL_CreateTexture(renderer_, TEXTURE_FORMAT, SDL_TEXTUREACCESS_TARGET,
                                        whole_width, whole_height);
      if (whole_scaled_) SDL_SetTextureScaleMode(whole_scaled_, SDL_ScaleModeLinear);
    }
    // If the target cannot be made or set, picture stays the plain texture and is stretched to the
    // place in one go.
    if (whole_scaled_ && SDL_SetRenderTarget(renderer_, whole_scaled_) == 0) {
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
      // Back to the window, or the clear and the final copy would land in the intermediate
      // texture.
      SDL_SetRenderTarget(renderer_, nullptr);
      picture = whole_scaled_;
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  // The back buffer's contents are not kept after a present, so borders and picture are drawn anew
  // each time, however few rows were updated.
  SDL_RenderClear(renderer_);
  // Smooth scaling lets the card blend from the picture's own size.
  SDL_SetTextureScaleMode(texture_,
                          scaling_ == Scaling::SMOOTH ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_RenderCopy(renderer_, picture, nullptr, &place);
  SDL_RenderPresent(renderer_);
}
