#include "host/sdl/display_loss.h"

#include <SDL.h>

#include <cstring>

#include "host/run_end/run_end.h"
#include "platform/exit_status.h"

#ifdef RPG_HAVE_X11
#include <X11/Xlib.h>

namespace {

// Xlib ends the process itself if this returns, and the connection is unusable: nothing here
// may touch the display again.
extern "C" int display_connection_lost(Display*) {
  abandon_run(EXIT_FAULT,
              "the display connection was lost (the display server ended or the window was "
              "killed)");
}

}  // namespace

void watch_for_display_loss() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && !std::strcmp(driver, "x11")) XSetIOErrorHandler(display_connection_lost);
}
#else
void watch_for_display_loss() {}
#endif
