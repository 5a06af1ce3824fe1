// The one door between the game and the machine. The game sees display memory, the colour
// registers, key bytes, a clock and a delay; it never sees a window, an event queue or a file
// descriptor. The host sits behind these functions (platform_seam.h).
#pragma once
#include <cstdint>
#include <string>

constexpr int VIDEO_MODE_13H = 0x13;  // 320 x 200, 256 colours
constexpr int VIDEO_MODE_TEXT = 3;    // back to the console

constexpr int DISPLAY_WIDTH = 320;
constexpr int DISPLAY_HEIGHT = 200;
constexpr int DISPLAY_BYTES = DISPLAY_WIDTH * DISPLAY_HEIGHT;

// Display mode switch (the BIOS set-mode call).
void platform_set_mode(int mode);

// The 64000 bytes of display memory. What is written here is shown through the colour
// registers at the next present or refresh.
uint8_t* display_memory();

// A present: the display memory has been rewritten as a whole frame. Counted, paced to the
// display's refresh by the window, and the moment at which scripted key events fall due.
void platform_present();
// The display changed outside a present (clear_screen): shown now, not counted.
void platform_refresh();

// The three DAC ports: write index, read index, data. Components are 6 bits; every third data
// transfer advances the index by one, separately for reading and writing.
void dac_write_index(uint8_t index);
void dac_read_index(uint8_t index);
void dac_write_data(uint8_t value);
uint8_t dac_read_data();
// The 256 x 3 registers as they stand, for the host, which turns them into display colours.
constexpr int DAC_BYTES = 768;
const uint8_t* dac_registers();

// Keyboard: the host turns key presses and releases into PC set-1 scan bytes (make codes
// below 0x80, break codes 0x80 and up, E0 prefixes included) and hands each to the installed
// handler, but only when the game polls: pump_keys before every test of the key table.
constexpr uint8_t SCAN_BREAK_BIT = 0x80;
using KeyHandler = void (*)(uint8_t scan_byte);
KeyHandler platform_key_handler();
void platform_set_key_handler(KeyHandler handler);
void pump_keys();
// A blocking wait: lets the next key event in, waiting for it if need be. Returns at once when
// the game has been asked to quit.
void wait_keys();
// What can bring a loop to a blocking wait before its next pass.
enum class LoopWaits : uint8_t {
  NONE,            // nothing (the title menu)
  FROM_HELD_KEYS,  // only keys held down (the game loop: walking into someone, Space)
  ANY,             // waits may come whatever the keys
};
// The title menu and the game loop call this at the start of every pass; a finished input
// script ends the run there, and so does one whose next event only a wait can take when the
// loop says no wait can come, instead of hanging.
void note_loop_pass(LoopWaits waits);
// True once the player closed the window or the input script ended: every wait returns and
// the game ends at its next chance, through the normal shut-down.
bool quit_requested();
// Exit status the program should return (0 for a normal end).
int platform_exit_status();

// Clock at 18.2 ticks per second, a millisecond delay, the calendar time in seconds.
int32_t clock_ticks();
void delay_ms(unsigned ms);
int64_t calendar_time();

// The game's random generator: 0 to 32767 on every platform, so replays agree everywhere.
constexpr int GAME_RAND_MAX = 32767;
void game_srand(unsigned seed);
int game_rand();
// The generator's whole state, which game_srand puts back: a save carries it.
uint32_t game_rand_state();
// The seed when none is given: the calendar time's low 16 bits, so it changes once a second.
unsigned calendar_seed();
// The seed given on the command line, or -1 when the calendar time should seed the game.
long platform_seed_override();

// Saves. The host keeps the save files and decides where they live; the game sees only the
// bytes of one save.
// True once for each save the player asked for (a host key, a key script's save event). The
// game takes it at the top of a game-loop frame, where no talk is running.
bool platform_take_save_request();
// Hands the bytes of a save to the host, which writes them and tells the player how it went.
void platform_store_save(const std::string& bytes);
// The save that loading restores; false when there is none. name says where it came from, for
// messages.
bool platform_fetch_save(std::string& bytes, std::string& name);
// True when the host was told to start from a save: the title menu is skipped.
bool platform_load_at_start();
// The top of a game-loop frame, after the save asked for: no talk runs and the whole game is
// plain data, so the host does here what changes the game's state from outside (a quick load).
void platform_frame_top();
