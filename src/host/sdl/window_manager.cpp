#include "host/sdl/window_manager.h"

#include <SDL_loadso.h>
#include <SDL_syswm.h>

bool window_manager_present(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
  // SDL has loaded the X library already; its functions are taken from there, so the program
  // needs no X library of its own to link against.
  void* x11 = SDL_LoadObject("libX11.so.6");
  if (!x11) return true;
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using DefaultRoot = Window (*)(Display*);
  using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                              unsigned long*, unsigned long*, unsigned char**);
  using Free = int (*)(void*);
  auto intern_atom = reinterpret_cast<InternAtom>(SDL_LoadFunction(x11, "XInternAtom"));
  auto default_root = reinterpret_cast<DefaultRoot>(SDL_LoadFunction(x11, "XDefaultRootWindow"));
  auto get_property = reinterpret_cast<GetProperty>(SDL_LoadFunction(x11, "XGetWindowProperty"));
  auto x_free = reinterpret_cast<Free>(SDL_LoadFunction(x11, "XFree"));
  bool present = true;
  if (intern_atom && default_root && get_property && x_free) {
    Display* display = info.info.x11.display;
    // A window manager that follows the desktop conventions names its own window on the root.
    Atom check = intern_atom(display, "_NET_SUPPORTING_WM_CHECK", True);
    present = false;
    if (check != None) {
      Atom type;
      int format;
      unsigned long count = 0, left;
      unsigned char* data = nullptr;
      if (get_property(display, default_root(display), check, 0, 1, False, XA_WINDOW, &type,
                       &format, &count, &left, &data) == Success) {
        present = count == 1;
      }
      if (data) x_free(data);
    }
  }
  SDL_UnloadObject(x11);
  return present;
#else
  return true;
#endif
}
