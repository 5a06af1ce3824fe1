// Linked into every test program: tests find the source and build folders, and SDL its dummy
// video driver, however the program is started (ctest passes only one variable to discovered
// tests, and a test run by hand gets none). The user's settings file never counts: the
// settings folder is one that does not exist. Pads count without the window's focus, which
// the dummy driver never gives.
#include <cstdlib>

namespace {

struct TestEnvironment {
  TestEnvironment() {
    setenv("RPG_SOURCE_DIR", RPG_TEST_SOURCE_DIR, 0);
    setenv("RPG_BINARY_DIR", RPG_TEST_BINARY_DIR, 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("XDG_CONFIG_HOME", RPG_TEST_BINARY_DIR "/no-user-settings", 1);
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 0);
  }
} environment;

}  // namespace
