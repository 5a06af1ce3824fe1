// A window whose display connection is lost (the display server ended, the window was killed)
// can show nothing more, and every call that touches the display fails again: the run ends at
// once with status 1, its outputs closed, instead of spinning on a dead connection.
#pragma once

// Call once the video driver is up; does nothing for drivers other than X11.
void watch_for_display_loss();
