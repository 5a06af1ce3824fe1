// What the window backend is asked for.
#pragma once

struct WindowOptions {
  int scale = 0;            // whole factor of the 320 x 200 picture; 0: largest that fits
  bool aspect = false;      // the 4:3 shape of the old display
  bool fullscreen = false;
};
