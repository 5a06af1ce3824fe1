/*
 * Drives the SDL window device through SDL's own event queue and checks what comes out at its
 * other ends: scan bytes at the key handler, pixels on the window surface, and files on disk.
 * Tests push events, which wait in the queue until pump_keys or wait_keys handles them and passes
 * the game's keys to record_byte. Pictures go the other way, through refresh or present, and the
 * upload and row counters tell how much was sent. The device, key feed, font, palette and current
 * map are shared by the process, so tests that change them put them back or rely on the fixture.
 */
#include "host/sdl/sdl_device.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <tuple>
#include <vector>

#include "files/indexed_png.h"
#include "host/adapter.h"
#include "host/keys/key_feed.h"
#include "host/keys/key_script.h"
#include "host/overlays/backlog.h"
#include "host/overlays/maker_view.h"
#include "host/picture/display_picture.h"
#include "host/program/settings_file.h"
#include "host/storage/save_store.h"
#include "platform/platform.h"
#include "story/text_tap.h"
#include "support/scoped_environment.h"
#include "support/sdl_window.h"
#include "support/temp_dir.h"
#include "text/fonts.h"
#include "world/scene.h"

namespace {

// A global, because the key handler is a plain function with no room for a test's own pointer.
// open_window empties it, so a test sees the bytes sent since its window opened.
std::vector<uint8_t> received;

void record_byte(uint8_t scan_byte) { received.push_back(scan_byte); }

// The red, green and blue of the window surface's pixel at (x, y).
std::vector<int> surface_rgb(SDL_Surface* surface, int x, int y) {
  // Zeroed first, since a format of fewer than four bytes a pixel fills just part of it. Rows are
  // found by pitch, which may be more than width times pixel size.
  Uint32 pixel = 0;
  std::memcpy(&pixel,
              static_cast<uint8_t*>(surface->pixels) + y * surface->pitch +
                  x * surface->format->BytesPerPixel,
              surface->format->BytesPerPixel);
  uint8_t r, g, b;
  SDL_GetRGB(pixel, surface->format, &r, &g, &b);
  return {r, g, b};
}

// Gives each test an installed window with live keys and a recording handler. A test that needs
// other options calls open_window again, which replaces the window.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { open_window(WindowOptions()); }
  void TearDown() override {
    platform_set_key_handler(nullptr);
    // The device is uninstalled before it is destroyed, so the host is never left holding a
    // pointer to a dead window. open_window keeps the same order.
    install_device(nullptr);
    window_.reset();
    key_feed().start_script({});
  }

  void open_window(const WindowOptions& options) {
    install_device(nullptr);
    // The old window goes before the new one is made, so first_sdl_window can't find the wrong
    // one.
    window_.reset();
    std::string error;
    window_.reset(create_sdl_device(options, error));
    // A failed ASSERT leaves this function but not a test that called it.
    ASSERT_NE(window_, nullptr) << error;
    install_device(window_.get());
    key_feed().start_live();
    received.clear();
    platform_set_key_handler(record_byte);
    pump_keys();  // whatever the window's creation queued
    received.clear();
  }

  // Queues a key event as SDL would; the device sees it at the next pump_keys or wait_keys. The
  // modifiers are given by hand, as pushing Alt here doesn't change the mod of later events.
  static void push_key(SDL_Scancode scancode, bool pressed, Uint16 mod = KMOD_NONE,
                       bool repeat = false) {
    SDL_Event event{};
    event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = mod;
    // SDL_PushEvent gives 1 when queued, 0 when a filter dropped the event and a negative number
    // on error, so just 1 will do.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  static SDL_Window* window() { return first_sdl_window(); }

  std::unique_ptr<Device> window_;
};

TEST_F(WindowTest, KeyEventsReachTheGameAsSetOneBytes) {
  push_key(SDL_SCANCODE_A, true);
  push_key(SDL_SCANCODE_A, true, KMOD_NONE, true);  // the machine's auto-repeat
  push_key(SDL_SCANCODE_A, false);
  push_key(SDL_SCANCODE_UP, true);
  push_key(SDL_SCANCODE_UP, false);
  push_key(SDL_SCANCODE_KP_8, true);
  push_key(SDL_SCANCODE_RCTRL, true);
  push_key(SDL_SCANCODE_RETURN, true);
  push_key(SDL_SCANCODE_F13, true);  // no PC code: nothing
  pump_keys();
  // A release is the press code plus 0x80: A gives 1E, then 9E. The arrow and right Ctrl carry an
  // E0 prefix, and keypad 8 sends the arrow's 48 without it. The auto-repeat arrives as a second
  // 1E.
  EXPECT_EQ(received, (std::vector<uint8_t>{0x1E, 0x1E, 0x9E, 0xE0, 0x48, 0xE0, 0xC8, 0x48, 0xE0,
                                            0x1D, 0x1C}));
}

TEST_F(WindowTest, AltEnterTogglesFullscreenAndNeverLooksLikeEnter) {
  SDL_Window* shown = window();
  ASSERT_NE(shown, nullptr);
  push_key(SDL_SCANCODE_LALT, true);
  push_key(SDL_SCANCODE_RETURN, true, KMOD_LALT);
  // The auto-repeat must not toggle again, or holding the keys would flip the window back and
  // forth.
  push_key(SDL_SCANCODE_RETURN, true, KMOD_LALT, true);
  push_key(SDL_SCANCODE_RETURN, false, KMOD_LALT);
  pump_keys();
  EXPECT_TRUE(SDL_GetWindowFlags(shown) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  push_key(SDL_SCANCODE_RETURN, true, KMOD_LALT);
  push_key(SDL_SCANCODE_LALT, false);
  push_key(SDL_SCANCODE_RETURN, false);  // released after Alt: still the window's
  pump_keys();
  // SDL_WINDOW_FULLSCREEN is one of the bits in SDL_WINDOW_FULLSCREEN_DESKTOP, so this rules out
  // both kinds. The game has seen Alt go down and up, and no Enter.
  EXPECT_FALSE(SDL_GetWindowFlags(shown) & SDL_WINDOW_FULLSCREEN);
  EXPECT_EQ(received, (std::vector<uint8_t>{0x38, 0xB8}));
}

// Who gets Enter is settled at its first press. It went down without Alt, so its repeat (1C) and
// release (9C) still go to the game, though Alt is down by then, and nothing toggles.
TEST_F(WindowTest, EnterHeldBeforeAltStaysTheGames) {
  push_key(SDL_SCANCODE_RETURN, true);
  push_key(SDL_SCANCODE_LALT, true);
  push_key(SDL_SCANCODE_RETURN, true, KMOD_LALT, true);
  push_key(SDL_SCANCODE_RETURN, false, KMOD_LALT);
  pump_keys();
  EXPECT_EQ(received, (std::vector<uint8_t>{0x1C, 0x38, 0x1C, 0x9C}));
  EXPECT_FALSE(SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN);
}

TEST_F(WindowTest, F12SavesTheShownPictureInItsFolderUnderTheNextFreeNumber) {
  TempDir shots;
  WindowOptions options;
  options.screenshot_folder = shots.file("pictures/rpg");
  open_window(options);
  std::filesystem::create_directories(options.screenshot_folder);
  // Number 1 is taken, so the first save must become 0002 and the second 0003, with this text left
  // untouched.
  shots.write("pictures/rpg/rpg-0001.png", std::string("taken"));
  TempDir folder;
  std::filesystem::path previous = std::filesystem::current_path();
  // An empty current folder shows up any file written to the wrong place.
  std::filesystem::current_path(folder.path());

  std::vector<uint8_t> frame(DISPLAY_BYTES);
  // 251 doesn't divide the row width of 320, so neighbouring rows differ and a picture saved with
  // rows shifted or repeated fails the comparison.
  for (int i = 0; i < DISPLAY_BYTES; ++i) frame[i] = uint8_t(i % 251);
  std::vector<uint8_t> dac(768, 0);
  // Colour 1 gets DAC levels of 0 to 63, which the file holds spread to 0 to 255: 63 becomes 255,
  // 32 becomes 130 and 1 becomes 4.
  dac[3] = 63;
  dac[4] = 32;
  dac[5] = 1;
  window_->refresh(frame.data(), dac.data());
  push_key(SDL_SCANCODE_F12, true);
  push_key(SDL_SCANCODE_F12, false);
  // The capture spans the first save alone, so the text can be compared whole. The second press is
  // pumped after it ends.
  testing::internal::CaptureStderr();
  pump_keys();
  std::string said = testing::internal::GetCapturedStderr();
  push_key(SDL_SCANCODE_F12, true);
  pump_keys();
  // Put back before the checks, because a failed ASSERT leaves the test at once and would strand
  // later tests in a temporary folder.
  std::filesystem::current_path(previous);

  EXPECT_TRUE(received.empty());
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));  // nothing in the current folder
  EXPECT_EQ(said, "rpg: picture saved as " + shots.file("pictures/rpg/rpg-0002.png") + "\n");
  std::ifstream first(shots.file("pictures/rpg/rpg-0001.png"));
  std::string kept((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "taken");
  IndexedPng image;
  std::string error;
  ASSERT_TRUE(read_indexed_png(shots.file("pictures/rpg/rpg-0002.png"), image, error)) << error;
  EXPECT_EQ(image.width, DISPLAY_WIDTH);
  EXPECT_EQ(image.height, DISPLAY_HEIGHT);
  EXPECT_EQ(image.pixels, frame);
  ASSERT_EQ(image.palette_rgb.size(), 768u);
  EXPECT_EQ(image.palette_rgb[3], 255);
  EXPECT_EQ(image.palette_rgb[4], 130);
  EXPECT_EQ(image.palette_rgb[5], 4);
  EXPECT_TRUE(std::filesystem::exists(shots.file("pictures/rpg/rpg-0003.png")));
}

TEST_F(WindowTest, WindowKeysNeverReachTheGame) {
  for (SDL_Scancode key : {SDL_SCANCODE_F5, SDL_SCANCODE_F9, SDL_SCANCODE_TAB, SDL_SCANCODE_F12}) {
    push_key(key, true);
    push_key(key, true, KMOD_NONE, true);
    push_key(key, false);
  }
  testing::internal::CaptureStderr();  // the screenshot's line
  pump_keys();
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(received.empty());
}

// F9 asks for the quick slot's save, which the recording carries and the next frame top loads.
TEST_F(WindowTest, F9AsksForALoadOfTheQuickSlot) {
  TempDir dir;
  // These five bytes are what the recording must carry in hex: S, A, V, E and 01 make 5341564501.
  dir.write("save.sav", std::string("SAVE\x01", 5));
  SaveSettings saves;
  saves.save_dir = dir.path();
  start_save_store(saves);
  std::string error;
  ASSERT_TRUE(key_feed().recording().start(dir.file("rec.txt"), 1, "", error)) << error;
  push_key(SDL_SCANCODE_F9, true);
  push_key(SDL_SCANCODE_F9, false);
  pump_keys();
  // The recording is finished before the file is read below, so its text is complete.
  key_feed().recording().finish();
  EXPECT_TRUE(received.empty());
  EXPECT_NE(read_file(dir.file("rec.txt")).find("load 5341564501\n"), std::string::npos)
      << read_file(dir.file("rec.txt"));
  // The save is no game's: the load is refused at the frame top, and the game goes on.
  testing::internal::CaptureStderr();
  // Pressing F9 merely asked for the load; the frame top is where it is tried and refused.
  platform_frame_top();
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("the game goes on as it was"), std::string::npos) << said;
  // The save store outlives the test while its folder does not, so it goes back to default
  // settings.
  start_save_store(SaveSettings());
}

// The backlog holds the game inside its poll: Esc closes only the backlog, and Right, held for
// the game as it opened and let go inside it, reaches the game as a release once it has closed.
TEST_F(WindowTest, AKeyLetGoInsideAnOverlayIsReleasedInTheGame) {
  uint8_t frame[DISPLAY_BYTES] = {};
  uint8_t dac[DAC_BYTES] = {};
  window_->present(frame, dac);  // an overlay needs a picture to go over
  push_key(SDL_SCANCODE_RIGHT, true);
  push_key(SDL_SCANCODE_F7, true);
  push_key(SDL_SCANCODE_F7, false);
  push_key(SDL_SCANCODE_RIGHT, false);
  push_key(SDL_SCANCODE_ESCAPE, true);
  push_key(SDL_SCANCODE_ESCAPE, false);
  // One call handles the whole queue. Right goes down for the game (E0 4D), F7 opens the backlog,
  // and the backlog takes the next four events. Once Esc has closed it, the missing release (E0
  // CD) is sent; without that the game would think Right still held. Neither F7 nor Esc shows up
  // in the bytes.
  pump_keys();
  EXPECT_EQ(received, (std::vector<uint8_t>{0xE0, 0x4D, 0xE0, 0xCD}));
}

// What the window shows while the backlog holds the game: read from the timer's thread once the
// screen has been drawn and nothing has been drawn since, then Esc is pushed to close it.
struct ShownWhileOpen {
  const Device* window = nullptr;
  SDL_Surface* surface = nullptr;
  // The upload count before F7; the backlog is on screen once the count has passed it.
  long drawn_before = 0;
  // The count at the previous tick. It starts at -1, which no window's count equals, so the first
  // tick can't pass for a settled screen.
  long drawn_seen = -1;
  std::vector<std::vector<int>> pixels;
};

// An SDL timer callback: returning the interval asks for another tick, and returning 0 ends the
// timer.
Uint32 read_then_close(Uint32 interval, void* param) {
  auto* shown = static_cast<ShownWhileOpen*>(param);
  long drawn = window_uploads(*shown->window);
  // Waits for two ticks in a row with the same new count, so the pixels aren't read halfway
  // through drawing. With drawn_before at 1, a tick that sees 1 waits, the first that sees 2 notes
  // it, and the next that still sees 2 goes on.
  if (drawn <= shown->drawn_before || drawn != shown->drawn_seen) {
    shown->drawn_seen = drawn;
    return interval;
  }
  SDL_Surface* surface = shown->surface;
  // The test opens its window at scale 1, so window and picture coordinates are the same and the
  // pixels line up with the frame's bytes, row by row.
  for (int y = 0; y < DISPLAY_HEIGHT; ++y) {
    for (int x = 0; x < DISPLAY_WIDTH; ++x) shown->pixels.push_back(surface_rgb(surface, x, y));
  }
  // Esc has to come from this thread: the test's own thread is inside pump_keys, held by the
  // backlog until this press arrives.
  for (bool pressed : {true, false}) {
    SDL_Event event{};
    event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    event.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&event);
  }
  return 0;
}

// F7 shows the backlog over the picture: the last rows the text tap handed out, in their order,
// drawn as the backlog screen draws them.
TEST_F(WindowTest, TheBacklogShowsTheLastRowsInOrder) {
  WindowOptions once;
  once.scale = 1;
  open_window(once);
  // The font is shared by the process, so it is kept here and put back once the expected picture
  // is drawn.
  std::vector<uint8_t> saved_font(latin_font, latin_font + LATIN_FONT_BYTES);
  // Every glyph a pattern of its own, so each text draws differently.
  for (int b = 0; b < 256; ++b) {
    // The sum wraps at 256. As 7 is odd, b * 7 gives 256 different first rows, so no two glyphs
    // are alike.
    for (int row = 0; row < 16; ++row) latin_font[16 * b + row] = uint8_t(b * 7 + row * 13);
  }
  std::vector<uint8_t> frame(DISPLAY_BYTES, 100), dac(DAC_BYTES);
  // A grey ramp over the DAC's 0 to 63, four colours to a level.
  for (int c = 0; c < 256; ++c) dac[3 * c] = dac[3 * c + 1] = dac[3 * c + 2] = uint8_t(c / 4);
  Backlog expected;
  // The same rows go through the text tap, which feeds the window's backlog, and into a Backlog of
  // the test's own, from which the expected picture is drawn.
  for (int i = 1; i <= 14; ++i) {
    std::string text = "row " + std::to_string(i);
    tap_row_typing(0, text.c_str(), "");
    tap_row_typed();
    expected.row_typed(TappedRow{text, "", 0});
  }
  window_->present(frame.data(), dac.data());
  ShownWhileOpen shown;
  shown.window = window_.get();
  shown.surface = SDL_GetWindowSurface(window());
  // Counted after the plain picture went out, so that upload isn't taken for the backlog's.
  shown.drawn_before = window_uploads(*window_);
  ASSERT_NE(shown.surface, nullptr);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
  push_key(SDL_SCANCODE_F7, true);
  SDL_TimerID timer = SDL_AddTimer(20, read_then_close, &shown);
  // Doesn't return until the timer has read the screen and pushed Esc. The timer is removed
  // afterwards, before its subsystem is shut down.
  pump_keys();
  SDL_RemoveTimer(timer);
  SDL_QuitSubSystem(SDL_INIT_TIMER);

  std::vector<uint8_t> picture = frame;
  // Drawn over a copy of the frame while the patterned font is still in place; putting the font
  // back sooner would change the expected glyphs.
  BacklogView(expected, "F7").draw(picture.data(), dac.data());
  std::memcpy(latin_font, saved_font.data(), LATIN_FONT_BYTES);
  // Stops here if the timer never read a full picture, as the loop below indexes the pixels
  // without checking.
  ASSERT_EQ(shown.pixels.size(), size_t(DISPLAY_BYTES));
  // Mismatches are counted, so a wrong picture gives one failure and not up to 64000.
  int differing = 0;
  for (int i = 0; i < DISPLAY_BYTES; ++i) {
    const uint8_t* rgb = &dac[3 * picture[i]];
    std::vector<int> want = {eight_bit(rgb[0]), eight_bit(rgb[1]), eight_bit(rgb[2])};
    if (shown.pixels[size_t(i)] != want) ++differing;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(received.empty());
}

TEST_F(WindowTest, ScriptedWindowKeysAreStillKeys) {
  KeyScript script;
  std::string error;
  ASSERT_TRUE(parse_key_script("@0 press F5\n@0 press Tab\n", "test", script, error)) << error;
  key_feed().start_script(script.events);
  pump_keys();
  // F5 and Tab belong to the window when pressed on the keyboard, but a script's keys skip that
  // step and arrive as 3F and 0F.
  EXPECT_EQ(received, (std::vector<uint8_t>{0x3F, 0x0F}));
}

TEST_F(WindowTest, ASettingsFileBindsKeysAndWindowKeys) {
  TempDir dir;
  dir.write("rpg.ini",
            "key-up = Up, W\nkey-space = Z\nfast-forward-key = Right Shift\n"
            "screenshot-key = F11\n");
  HostOptions options;
  std::string error;
  ASSERT_TRUE(read_settings_file(dir.file("rpg.ini"), options, error)) << error;
  open_window(options.window);
  push_key(SDL_SCANCODE_W, true);
  push_key(SDL_SCANCODE_UP, true);  // already down: no second press
  push_key(SDL_SCANCODE_W, false);  // the arrow still holds it
  push_key(SDL_SCANCODE_UP, false);
  push_key(SDL_SCANCODE_SPACE, true);  // no longer the game's Space
  push_key(SDL_SCANCODE_Z, true);
  push_key(SDL_SCANCODE_RSHIFT, true);  // the window's now
  push_key(SDL_SCANCODE_TAB, true);     // a plain key again
  push_key(SDL_SCANCODE_F12, true);
  pump_keys();
  // Up goes down once (48) and is released once (C8), when the last of its two keys is let go. Z
  // sends Space (39), while the Space key and the right Shift send nothing. Tab (0F) and F12 (58)
  // are ordinary keys again, as the file gave their jobs to others.
  EXPECT_EQ(received, (std::vector<uint8_t>{0x48, 0xC8, 0x39, 0x0F, 0x58}));
}

TEST_F(WindowTest, AltEnterTwiceGivesBackTheSameWindow) {
  SDL_Window* shown = window();
  ASSERT_NE(shown, nullptr);
  SDL_SetWindowSize(shown, 700, 450);
  SDL_SetWindowPosition(shown, 33, 44);
  pump_keys();
  // The window is compared with what SDL reports here, not with the numbers asked for, since a
  // window manager may adjust those.
  int x, y, width, height;
  SDL_GetWindowPosition(shown, &x, &y);
  SDL_GetWindowSize(shown, &width, &height);
  for (int i = 0; i < 2; ++i) {
    push_key(SDL_SCANCODE_RETURN, true, KMOD_LALT);
    push_key(SDL_SCANCODE_RETURN, false, KMOD_LALT);
    pump_keys();
  }
  int x2, y2, width2, height2;
  SDL_GetWindowPosition(shown, &x2, &y2);
  SDL_GetWindowSize(shown, &width2, &height2);
  EXPECT_EQ(std::tie(x2, y2, width2, height2), std::tie(x, y, width, height));
  EXPECT_FALSE(SDL_GetWindowFlags(shown) & SDL_WINDOW_FULLSCREEN);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheRunAndEveryWait) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  // The event is still in the queue; the request to quit counts once pump_keys has handled it.
  EXPECT_FALSE(quit_requested());
  pump_keys();
  EXPECT_TRUE(quit_requested());
  EXPECT_EQ(platform_exit_status(), 0);
  wait_keys();  // returns at once
  EXPECT_TRUE(received.empty());
}

TEST_F(WindowTest, BlockingWaitTakesTheNextKey) {
  push_key(SDL_SCANCODE_SPACE, true);
  wait_keys();
  EXPECT_EQ(received, (std::vector<uint8_t>{0x39}));
}

TEST_F(WindowTest, LiveKeysAreIgnoredDuringAReplay) {
  // Starting a script, even an empty one, ends the live keys that open_window switched on.
  key_feed().start_script({});
  push_key(SDL_SCANCODE_SPACE, true);
  push_key(SDL_SCANCODE_SPACE, false);
  pump_keys();
  EXPECT_TRUE(received.empty());
}

TEST_F(WindowTest, UnchangedPicturesAreNotSentAgain) {
  std::vector<uint8_t> frame(DISPLAY_BYTES, 5);
  std::vector<uint8_t> dac(768, 20);
  EXPECT_EQ(window_uploads(*window_), 0);
  window_->refresh(frame.data(), dac.data());
  EXPECT_EQ(window_uploads(*window_), 1);
  window_->present(frame.data(), dac.data());
  window_->refresh(frame.data(), dac.data());
  EXPECT_EQ(window_uploads(*window_), 1);
  // The last byte of the frame, and later of the palette, is the one changed, so a comparison that
  // stopped short of the end would miss it.
  frame[DISPLAY_BYTES - 1] = 6;
  window_->present(frame.data(), dac.data());
  EXPECT_EQ(window_uploads(*window_), 2);
  dac[767] = 21;
  window_->refresh(frame.data(), dac.data());
  EXPECT_EQ(window_uploads(*window_), 3);
}

// Only the rows a frame changes are scaled and sent; what changes every row's colour, or what
// lies over the picture, sends all it touches.
TEST_F(WindowTest, OnlyChangedRowsAreSentAndANewPaletteSendsAll) {
  WindowOptions twice;
  twice.scale = 2;
  open_window(twice);
  std::vector<uint8_t> frame(DISPLAY_BYTES, 5);
  std::vector<uint8_t> dac(768);
  for (int i = 0; i < 768; ++i) dac[i] = uint8_t(i % 64);
  window_->refresh(frame.data(), dac.data());
  // A first picture sends everything: 200 rows at scale 2 make 400 window rows.
  EXPECT_EQ(window_rows_sent(*window_), 400);
  frame[10 * DISPLAY_WIDTH + 3] = 6;
  frame[11 * DISPLAY_WIDTH + 300] = 6;
  frame[150 * DISPLAY_WIDTH] = 7;
  window_->present(frame.data(), dac.data());
  EXPECT_EQ(window_uploads(*window_), 2);
  // Picture rows 10, 11 and 150 changed, two window rows each: 4 + 2 = 6 more, 406 in all, sent as
  // one upload.
  EXPECT_EQ(window_rows_sent(*window_), 400 + 2 * 2 + 1 * 2);

  SDL_Surface* surface = SDL_GetWindowSurface(window());
  ASSERT_NE(surface, nullptr);
  auto pixel_at = [&](int x, int y) {
    Uint32 pixel;
    std::memcpy(&pixel, static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + 4 * x, 4);
    return pixel;
  };
  // Picture pixel (3, 10) covers window pixels (6, 20) to (7, 21), so row 20 shows the new colour
  // and row 18 the old. In the same way (300, 11) lands on (600, 22) and (0, 150) on (0, 300).
  EXPECT_NE(pixel_at(6, 20), pixel_at(6, 18));
  EXPECT_EQ(pixel_at(600, 22), pixel_at(6, 20));
  EXPECT_EQ(pixel_at(6, 21), pixel_at(6, 20));
  EXPECT_EQ(pixel_at(0, 300), pixel_at(0, 301));
  EXPECT_NE(pixel_at(0, 300), pixel_at(6, 20));

  // The red of colour 5 goes from 15 to 63. That colour is in every row, so all 400 are sent
  // though no frame byte changed.
  dac[3 * 5] = 63;
  window_->refresh(frame.data(), dac.data());
  EXPECT_EQ(window_rows_sent(*window_), 406 + 400);
  window_->show_note("SAVED");
  // The note touches 13 picture rows, which adds 26 window rows to the 806.
  EXPECT_EQ(window_rows_sent(*window_), 806 + 2 * 13);
  EXPECT_EQ(window_uploads(*window_), 4);
}

TEST_F(WindowTest, PictureFillsTheWindowScaledWithColoursSpreadToEightBits) {
  WindowOptions twice;
  twice.scale = 2;
  open_window(twice);
  SDL_Window* shown = window();
  ASSERT_NE(shown, nullptr);
  int width, height;
  SDL_GetWindowSize(shown, &width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 400);

  std::vector<uint8_t> frame(DISPLAY_BYTES, 0);
  frame[1] = 1;  // pixel (1, 0)
  frame[DISPLAY_WIDTH * 199 + 319] = 2;
  std::vector<uint8_t> dac(768, 0);
  const uint8_t colour_1[3] = {63, 32, 1};
  const uint8_t colour_2[3] = {10, 0, 48};
  std::copy(colour_1, colour_1 + 3, dac.begin() + 3);
  std::copy(colour_2, colour_2 + 3, dac.begin() + 6);
  window_->refresh(frame.data(), dac.data());

  SDL_Surface* surface = SDL_GetWindowSurface(shown);
  ASSERT_NE(surface, nullptr);
  auto rgb_at = [&](int x, int y) { return surface_rgb(surface, x, y); };
  EXPECT_EQ(rgb_at(0, 0), (std::vector<int>{0, 0, 0}));
  // One picture pixel becomes a two by two block. The black neighbours checked at (0, 0), (4, 0)
  // and (2, 2) show that it doesn't spill over.
  for (auto [x, y] : {std::pair{2, 0}, std::pair{3, 0}, std::pair{2, 1}, std::pair{3, 1}}) {
    EXPECT_EQ(rgb_at(x, y), (std::vector<int>{255, 130, 4})) << x << "," << y;
  }
  EXPECT_EQ(rgb_at(4, 0), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(rgb_at(2, 2), (std::vector<int>{0, 0, 0}));
  // The last picture pixel fills the window's last corner. Its levels 10, 0 and 48 spread to 40, 0
  // and 195.
  EXPECT_EQ(rgb_at(639, 399), (std::vector<int>{40, 0, 195}));
  EXPECT_EQ(rgb_at(638, 398), (std::vector<int>{40, 0, 195}));
}

// Live play's view is drawn over the window's copy of the picture: the game's frame, the one a
// run hashes and records, stays as the game drew it, and the view goes when it is turned off.
TEST_F(WindowTest, TheMakersViewIsDrawnOverTheShownCopyNeverIntoTheGamesFrame) {
  WindowOptions twice;
  twice.scale = 2;
  open_window(twice);
  platform_set_mode(VIDEO_MODE_13H);
  // Colour 1 the darkest, 2 the brightest: the view's inks.
  dac_write_index(0);
  for (int colour = 0; colour < 256; ++colour) {
    const uint8_t level = colour == 1 ? 0 : colour == 2 ? 63 : 30;
    for (int part = 0; part < 3; ++part) dac_write_data(level);
  }
  uint8_t saved_font[sizeof latin_font];
  std::memcpy(saved_font, latin_font, sizeof latin_font);
  std::memset(latin_font, 0, sizeof latin_font);
  // All other glyphs are blank, so the W's cell is solid ink and the cell after it is nothing but
  // box.
  std::memset(latin_font + 16 * 'W', 0xFF, 16);  // the first line starts with the scene
  const std::string saved_scene = current_map;
  std::strcpy(current_map, "W");
  uint8_t* frame = display_memory();
  // Colours 3 to 9 share one grey level and avoid the inks 1 and 2, so white or black on the
  // screen can come from the view alone.
  for (int i = 0; i < DISPLAY_BYTES; ++i) frame[i] = uint8_t(3 + i % 7);
  const std::vector<uint8_t> drawn(frame, frame + DISPLAY_BYTES);
  // Takes picture coordinates and doubles them for the window's scale of 2.
  auto rgb_at = [](int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(window());
    Uint32 pixel = 0;
    std::memcpy(&pixel,
                static_cast<uint8_t*>(surface->pixels) + 2 * y * surface->pitch +
                    2 * x * surface->format->BytesPerPixel,
                surface->format->BytesPerPixel);
    uint8_t r, g, b;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return std::vector<int>{r, g, b};
  };
  const std::vector<int> white = {255, 255, 255}, black = {0, 0, 0};

  set_maker_view(true);
  pump_keys();
  platform_present();
  // The view is on the screen by now, yet the game's own memory must still match the copy taken
  // before.
  EXPECT_EQ(std::vector<uint8_t>(frame, frame + DISPLAY_BYTES), drawn);
  EXPECT_EQ(rgb_at(3, 8), white) << "the W's ink";
  EXPECT_EQ(rgb_at(12, 8), black) << "the box of the blank after it";
  const std::vector<int> grey = rgb_at(200, 100);
  EXPECT_NE(grey, white);
  EXPECT_NE(grey, black);

  set_maker_view(false);
  // No new frame is presented here: pump_keys alone has to take the view off the screen.
  pump_keys();
  EXPECT_EQ(rgb_at(3, 8), grey);
  EXPECT_EQ(rgb_at(12, 8), grey);
  // The font and the scene name are the process's own, so both go back for the tests that follow.
  std::memcpy(latin_font, saved_font, sizeof latin_font);
  std::strcpy(current_map, saved_scene.c_str());
}

TEST_F(WindowTest, ModeSwitchShowsAndHidesTheWindow) {
  SDL_Window* shown = window();
  ASSERT_NE(shown, nullptr);
  // A new window stays hidden until the game sets a graphics mode, and text mode hides it again.
  EXPECT_TRUE(SDL_GetWindowFlags(shown) & SDL_WINDOW_HIDDEN);
  platform_set_mode(VIDEO_MODE_13H);
  EXPECT_TRUE(SDL_GetWindowFlags(shown) & SDL_WINDOW_SHOWN);
  platform_set_mode(VIDEO_MODE_TEXT);
  EXPECT_TRUE(SDL_GetWindowFlags(shown) & SDL_WINDOW_HIDDEN);
}

TEST(WindowDevice, NoVideoDeviceGivesNoWindowAndSaysWhy) {
  ScopedEnvironment driver("SDL_VIDEODRIVER", "no-such-video-device");
  std::string error;
  Device* b = create_sdl_device(WindowOptions(), error);
  EXPECT_EQ(b, nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(window_uploads(device()), -1);  // the headless device is no window
}

// Without a display SDL would fall back to a driver that shows nothing: a game running unseen.
TEST(WindowDevice, NoDisplayGivesNoWindowUnlessAnInvisibleDriverIsAskedFor) {
  ScopedEnvironment driver("SDL_VIDEODRIVER", nullptr);
  ScopedEnvironment x11("DISPLAY", nullptr);
  ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
  std::string error;
  std::unique_ptr<Device> b(create_sdl_device(WindowOptions(), error));
  // Either result can be right, depending on the machine: a window from a driver that really shows
  // it, or none and an error that says why.
  if (b) {
    // A machine whose console SDL can draw on (a graphics card, no X) does show the window.
    const char* name = SDL_GetCurrentVideoDriver();
    EXPECT_STRNE(name, "offscreen");
    EXPECT_STRNE(name, "dummy");
  } else {
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
  }
}

}  // namespace
