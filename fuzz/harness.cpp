#include "harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "files/indexed_png.h"
#include "host/adapter.h"
#include "host/keys/key_feed.h"
#include "host/keys/key_script.h"
#include "images/file_bytes.h"
#include "images/pcx.h"
#include "images/raw_image.h"
#include "images/sprite_bank.h"
#include "input/keyboard.h"
#include "platform/checksums.h"
#include "platform/data_files.h"
#include "platform/platform.h"
#include "save/game_state.h"
#include "scratch_folder.h"
#include "shell/title_picture.h"
#include "story/cast.h"
#include "story/game_file.h"
#include "story/talk.h"
#include "text/fonts.h"
#include "video/frames.h"
#include "video/image.h"
#include "video/palette.h"
#include "world/actor_drawing.h"
#include "world/actors.h"
#include "world/map.h"
#include "world/map_drawing.h"
#include "world/movement.h"
#include "world/wandering.h"

namespace {

void write_file(const char* name, const void* data, size_t size) {
  write_scratch_file(name, data, size);
}

// Enough presents for the wandering characters' next tick.
constexpr int32_t WANDER_PRESENTS = 1000;

void write_file(const char* name, const std::string& bytes) {
  write_file(name, bytes.data(), bytes.size());
}

// The input as a data file of the given name, with the data folder pointing at it.
void write_input(const char* name, const uint8_t* data, size_t size) {
  write_file(name, data, size);
  set_data_folder(scratch_folder());
}

void feed_palette(const uint8_t* data, size_t size) {
  write_input("RPG.PAL", data, size);
  load_palette_file("RPG.PAL");
}

void feed_sprite_bank(const uint8_t* data, size_t size) {
  write_input("FUZZ.SPR", data, size);
  Image* bank[BANK_CAPACITY] = {};
  int16_t count = 0;
  load_sprite_bank("FUZZ.SPR", bank, &count);
  for (Image* image : bank) free_image(image);
}

void feed_raw_image(const uint8_t* data, size_t size) {
  write_input("FUZZ.FCE", data, size);
  free_image(load_raw_image("FUZZ.FCE"));
}

void feed_pcx_image(const uint8_t* data, size_t size) {
  write_input("FUZZ.PCX", data, size);
  free_image(load_pcx_image("FUZZ.PCX"));
}

// The frames are allocated once and kept, as the game keeps them for the whole run.
void need_frames() {
  static bool allocated = alloc_buffers();
  if (!allocated) std::abort();
}

void feed_pcx_screen(const uint8_t* data, size_t size) {
  need_frames();
  write_input("FUZZ.PCX", data, size);
  load_pcx_screen("FUZZ.PCX");
}

void feed_pcx_palette(const uint8_t* data, size_t size) {
  write_input("FUZZ.PCX", data, size);
  load_pcx_palette("FUZZ.PCX");
}

// The game file as start-up reads it, and the cast and title picture it declares.
void feed_game_file(const uint8_t* data, size_t size) {
  write_input("GAME.TXT", data, size);
  if (read_game_file(game_file)) {
    game_speakers();
    load_title_picture();
  }
  game_file = GameFile();
}

void feed_latin_font(const uint8_t* data, size_t size) {
  write_input("ENGLISH.FNT", data, size);
  load_latin_font("ENGLISH.FNT");
}

void feed_hangul_font(const uint8_t* data, size_t size) {
  write_input("HANGUL.FNT", data, size);
  load_hangul_font("HANGUL.FNT");
}

// A width and a height as two little-endian 16-bit words.
std::string size_words(uint16_t width, uint16_t height) {
  std::string bytes;
  append_u16(bytes, width);
  append_u16(bytes, height);
  return bytes;
}

std::string map_bytes(uint16_t width, uint16_t height) {
  std::string bytes = std::string(MAP_HEADER_BYTES, '\0') + size_words(width, height);
  bytes.append(size_t(width) * height, '\1');
  bytes.append(size_t(width) * height, '\0');
  return bytes;
}

std::string raw_image_bytes(uint16_t width, uint16_t height, uint8_t colour) {
  std::string bytes = size_words(width, height);
  bytes.append(size_t(width) * height, char(colour));
  return bytes;
}

Image* filled_image(uint16_t width, uint16_t height, uint8_t colour) {
  Image* image = alloc_image(width, height);
  std::memset(image_pixels(image), colour, size_t(width) * height);
  return image;
}

// The fixed scene "S": a 20 x 13 map of one tile, the player and one character with sprites,
// the three portraits, and fonts left blank. Made once per process.
void need_scene() {
  static bool made = false;
  if (made) return;
  made = true;
  need_frames();
  write_file("S.MAP", map_bytes(20, 13));
  write_file("S.DAT", std::string("actors\n0 5 5 0 1 0 0\n1 8 5 0 2 1 1\n"));
  write_file("W5.FCE", raw_image_bytes(8, 8, 40));
  write_file("M7.FCE", raw_image_bytes(8, 8, 41));
  write_file("M6.FCE", raw_image_bytes(8, 8, 255));
  tile_bank[0] = filled_image(16, 16, 3);
  tile_count = 1;
  for (int i = 0; i < 8; ++i) sprite_bank[i] = filled_image(16, 24, uint8_t(100 + i));
  sprite_count = 8;
}

// What the game does with a scene once it is loaded: draw it, let the characters wander and
// the player try a step each way.
void play_scene() {
  game_srand(1);
  for (int16_t n = 0; n < actor_count && n < ACTOR_CAPACITY; ++n) centre_camera_on(n);
  draw_map();
  draw_actors();
  npc_timer = WANDER_PRESENTS;
  tick_actors();
  // The fast walk: half the presents per step, the same collisions.
  scroll_speed = 2;
  for (void (*step)() : {move_player_up, move_player_down, move_player_left, move_player_right})
    step();
  draw_map();
  draw_actors();
}

// The map layers stay with the current map until the next load replaces them.
void feed_map(const uint8_t* data, size_t size) {
  need_scene();
  write_input("FUZZ.MAP", data, size);
  if (!load_map_file("FUZZ.MAP")) return;
  if (!load_actor_file("S.DAT")) std::abort();
  set_camera(INT16_MAX, INT16_MAX);
  play_scene();
}

void feed_actor_file(const uint8_t* data, size_t size) {
  need_scene();
  write_input("FUZZ.DAT", data, size);
  if (!load_map_file("S.MAP")) std::abort();
  if (load_actor_file("FUZZ.DAT")) play_scene();
}

void feed_png(const uint8_t* data, size_t size) {
  write_input("fuzz.png", data, size);
  IndexedPng image;
  std::string error;
  read_indexed_png(scratch_path("fuzz.png"), image, error);
}

void feed_key_script(const uint8_t* data, size_t size) {
  write_input("keys.txt", data, size);
  KeyScript script;
  std::string error;
  load_key_script(scratch_path("keys.txt"), script, error);
}

// Presents and key events a fuzzed talk may use up: enough for a few pages, bounded so that
// every input ends quickly.
constexpr long TALK_MAX_PRESENTS = 1500;
constexpr int TALK_KEY_EVENTS = 40;
constexpr int TALK_SECTIONS = 4;

// Every blocking wait gets Enter at once; Enter stays held, so a caption's wait passes too.
const std::vector<KeyEvent>& talk_keys() {
  static std::vector<KeyEvent> events = [] {
    std::string text = "repeat off\n";
    for (int i = 0; i < TALK_KEY_EVENTS; ++i) text += "@wait press Enter\n";
    KeyScript script;
    std::string error;
    if (!parse_key_script(text, "talk-keys", script, error)) std::abort();
    return script.events;
  }();
  return events;
}

// The first byte picks the section; the rest is the scene's talk script.
void feed_talk(const uint8_t* data, size_t size) {
  if (size == 0) return;
  need_scene();
  write_input("S.TLK", data + 1, size - 1);
  connect_host_to_platform();
  key_feed().start_script(talk_keys());
  key_feed().set_max_presents(TALK_MAX_PRESENTS);
  install_keyboard();
  std::memset(flags, 0, sizeof flags);
  std::snprintf(current_map, sizeof current_map, "S");
  if (!load_map_file("S.MAP") || !load_actor_file("S.DAT")) std::abort();
  centre_camera_on(0);
  run_talk(int16_t(data[0] % TALK_SECTIONS));
  remove_keyboard();
  // The game loop draws the scene the talk left behind, camera and facings as it set them.
  draw_map();
  draw_actors();
}

// Polls, presents and waits, as a game run makes them, until the replay is used up.
constexpr int REPLAY_STEPS = 2000;
constexpr int POLLS_PER_PRESENT = 3;
constexpr int PRESENTS_PER_WAIT = 5;

void feed_recording(const uint8_t* data, size_t size) {
  write_input("replay.txt", data, size);
  KeyScript script;
  std::string error;
  if (!load_key_script(scratch_path("replay.txt"), script, error)) return;
  KeyFeed& feed = key_feed();
  connect_host_to_platform();
  feed.start_script(script.events);
  install_keyboard();
  // What the replay delivers is recorded again, and that recording must read back.
  const std::string again = scratch_path("again.txt");
  if (!feed.recording().start(again, unsigned(script.seed < 0 ? 0 : script.seed), script.language,
                              error))
    std::abort();
  for (int step = 0; step < REPLAY_STEPS && !quit_requested(); ++step) {
    for (int poll = 0; poll < POLLS_PER_PRESENT; ++poll) feed.at_poll();
    feed.after_present();
    if (step % PRESENTS_PER_WAIT == 0) {
      feed.at_poll();
      if (last_key == 0) feed.jump_to_next_event();
      last_key = 0;
    }
    feed.at_loop_pass(LoopWaits::ANY);
  }
  feed.recording().finish();
  remove_keyboard();
  KeyScript recorded;
  if (!load_key_script(again, recorded, error)) {
    std::fprintf(stderr, "a recording does not read back: %s\n", error.c_str());
    std::abort();
  }
}

// A save of this game with a sound checksum, so that what lies past the checks is reached:
// the game's identity and the CRC-32 are made right over whatever the input holds.
void feed_save(const uint8_t* data, size_t size) {
  need_scene();
  write_input("fuzz.sav", data, size);
  std::string bytes(reinterpret_cast<const char*>(data), size);
  constexpr size_t IDENTITY_AT = 14, IDENTITY_BYTES = 8, CRC_BYTES = 4;
  if (bytes.size() >= IDENTITY_AT + IDENTITY_BYTES + CRC_BYTES) {
    uint64_t identity = data_identity();
    for (size_t i = 0; i < IDENTITY_BYTES; ++i) bytes[IDENTITY_AT + i] = char(identity >> (8 * i));
    uint32_t crc = crc32_of(bytes.data(), bytes.size() - CRC_BYTES);
    for (size_t i = 0; i < CRC_BYTES; ++i)
      bytes[bytes.size() - CRC_BYTES + i] = char(crc >> (8 * i));
  }
  if (!load_map_file("S.MAP") || !load_actor_file("S.DAT")) std::abort();
  std::snprintf(current_map, sizeof current_map, "S");
  if (restore_game(bytes, "fuzz.sav")) play_scene();
}

struct Target {
  const char* name;
  FeedFunction feed;
};

const Target targets[] = {
    {"palette", feed_palette},
    {"sprite_bank", feed_sprite_bank},
    {"raw_image", feed_raw_image},
    {"pcx_image", feed_pcx_image},
    {"pcx_screen", feed_pcx_screen},
    {"pcx_palette", feed_pcx_palette},
    {"game_file", feed_game_file},
    {"latin_font", feed_latin_font},
    {"hangul_font", feed_hangul_font},
    {"map", feed_map},
    {"actor_file", feed_actor_file},
    {"talk", feed_talk},
    {"key_script", feed_key_script},
    {"recording", feed_recording},
    {"png", feed_png},
    {"save", feed_save},
};

}  // namespace

FeedFunction engine_feed(const char* target) {
  for (const Target& t : targets) {
    if (!std::strcmp(t.name, target)) return t.feed;
  }
  return nullptr;
}
