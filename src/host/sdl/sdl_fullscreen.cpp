#include "host/sdl/sdl_fullscreen.h"

#include <algorithm>

#include "host/sdl/window_manager.h"

void SdlFullscreen::enter(SDL_Window* window) {
  SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
  int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(display, &bounds) != 0) bounds = windowed_;
  // With no window manager to ask, SDL would take the window for fullscreen while it stays as
  // it was, and draw a display's worth of picture into it; it covers the display by itself.
  if (window_manager_present(window)) {
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    covering_display_ = true;
  }
}

void SdlFullscreen::leave(SDL_Window* window) {
  if (covering_display_) {
    SDL_SetWindowBordered(window, SDL_TRUE);
    covering_display_ = false;
  } else {
    SDL_SetWindowFullscreen(window, 0);
  }
  // Not every window manager (nor the window that covered the display by itself) puts the
  // window back where it was, so it is put back here.
  SDL_SetWindowSize(window, windowed_.w, windowed_.h);
  SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
}
