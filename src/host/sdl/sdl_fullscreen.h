// The window's fullscreen and back: through the window manager when there is one, else the
// window covers the display by itself; leaving puts the window back where it was, as not every
// window manager does.
#pragma once
#include <SDL.h>

class SdlFullscreen {
 public:
  void enter(SDL_Window* window);
  void leave(SDL_Window* window);

 private:
  // The window as it was before fullscreen, given back when fullscreen ends.
  SDL_Rect windowed_{0, 0, 0, 0};
  bool covering_display_ = false;  // fullscreen without the window manager's help
};
