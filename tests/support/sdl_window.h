// The window device keeps its window to itself; tests find it among SDL's windows.
#pragma once
#include <SDL.h>

inline SDL_Window* first_sdl_window() {
  for (Uint32 id = 1; id < 1000; ++id) {
    if (SDL_Window* found = SDL_GetWindowFromID(id)) return found;
  }
  return nullptr;
}
