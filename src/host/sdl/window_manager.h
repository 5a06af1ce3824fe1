// Whether anyone will act on a request for fullscreen: on an X server the window manager does,
// and an X server may run none.
#pragma once
#include <SDL_video.h>

// False only for a window on an X server with no window manager running.
bool window_manager_present(SDL_Window* window);
