/*
 * Converts a SavedGame to and from a flat string of bytes: header, body, then a checksum over
 * both. The encoder writes the fields in one fixed order and the decoder reads them back in the
 * same order, so both and body_bytes must change together. The decoder checks magic, version,
 * length and checksum before it reads the body, since Reader tests no bounds itself. It then
 * checks the values and hands over the result once everything has passed.
 */
#include "save/save_file.h"

#include <cstring>

#include "platform/checksums.h"
#include "story/script_syntax.h"

namespace {

// The last byte is DOS's end of file, so a save typed on a console shows its name only.
constexpr char MAGIC[8] = {'R', 'P', 'G', 'S', 'A', 'V', 'E', 0x1A};
constexpr size_t MAGIC_BYTES = sizeof MAGIC;
// Magic, version, file length.
constexpr size_t HEADER_BYTES = MAGIC_BYTES + 2 + 4;
constexpr size_t CHECKSUM_BYTES = 4;
// The name's buffer must also hold the extension and the terminating zero.
constexpr size_t SCENE_NAME_LIMIT = SCENE_NAME_BYTES - 1 - 4;  // room for ".MAP"
constexpr int ACTOR_FIELDS = 10;

// Numbers go out low byte first whatever the machine's own order: u32 of 0x01020304 writes 04 03
// 02 01.
class Writer {
 public:
  void bytes(const void* data, size_t count) { out_.append(static_cast<const char*>(data), count); }
  void u8(uint8_t v) { out_.push_back(char(v)); }
  void u16(uint16_t v) {
    u8(uint8_t(v));
    u8(uint8_t(v >> 8));
  }
  void u32(uint32_t v) {
    u16(uint16_t(v));
    u16(uint16_t(v >> 16));
  }
  void u64(uint64_t v) {
    u32(uint32_t(v));
    u32(uint32_t(v >> 32));
  }
  std::string& text() { return out_; }

 private:
  std::string out_;
};

// Reads inside bounds already checked against the file's length.
class Reader {
 public:
  explicit Reader(const std::string& in, size_t at) : in_(in), at_(at) {}
  uint8_t u8() { return uint8_t(in_[at_++]); }
  uint16_t u16() {
    // The low half is read in its own statement because C++ does not fix the order in which the
    // operands of | are evaluated.
    uint16_t low = u8();
    return uint16_t(low | u8() << 8);
  }
  uint32_t u32() {
    uint32_t low = u16();
    return low | uint32_t(u16()) << 16;
  }
  uint64_t u64() {
    uint64_t low = u32();
    return low | uint64_t(u32()) << 32;
  }
  std::string bytes(size_t count) {
    std::string part = in_.substr(at_, count);
    at_ += count;
    return part;
  }

 private:
  // A reference, so the string must outlive the Reader.
  const std::string& in_;
  size_t at_;
};

// One actor record as ten 16-bit numbers, in the order of the Actor fields.
int16_t* actor_field(Actor& actor, int i) {
  // Encoder and decoder both go through this table, so its order is the file's order; rearranging
  // it would make existing saves load into the wrong fields.
  int16_t* fields[ACTOR_FIELDS] = {
      &actor.active,    &actor.x,        &actor.y,          &actor.sprite_base,
      &actor.direction, &actor.frame,    &actor.walk_steps, &actor.talk_section,
      &actor.move_mode, &actor.talk_mode};
  return fields[i];
}

// The body's length for a scene name of n bytes: everything after the header but the checksum.
size_t body_bytes(size_t scene_bytes) {
  // In order: game identity, name length, name, flags, actor count, the whole actor table, camera
  // x and y, scroll speed, npc timer, random state.
  return 8 + 2 + scene_bytes + FLAG_COUNT + 2 + ACTOR_CAPACITY * ACTOR_FIELDS * 2 + 2 + 2 + 2 + 4 +
         4;
}

bool fail(std::string& why, const std::string& text) {
  why = text;
  return false;
}

}  // namespace

std::string encode_save(const SavedGame& game) {
  Writer out;
  out.bytes(MAGIC, MAGIC_BYTES);
  out.u16(SAVE_VERSION);
  // The stored length covers the whole file, header and checksum included.
  out.u32(uint32_t(HEADER_BYTES + body_bytes(game.scene.size()) + CHECKSUM_BYTES));
  out.u64(game.game);
  out.u16(uint16_t(game.scene.size()));
  out.bytes(game.scene.data(), game.scene.size());
  out.bytes(game.flags, FLAG_COUNT);
  out.u16(uint16_t(game.actor_count));
  // A copy, because actor_field needs an Actor it may change and game is const.
  for (Actor actor : game.actors) {
    for (int i = 0; i < ACTOR_FIELDS; ++i) out.u16(uint16_t(*actor_field(actor, i)));
  }
  out.u16(uint16_t(game.camera_x));
  out.u16(uint16_t(game.camera_y));
  out.u16(uint16_t(game.scroll_speed));
  out.u32(uint32_t(game.npc_timer));
  out.u32(game.random_state);
  out.u32(crc32_of(out.text().data(), out.text().size()));
  return out.text();
}

bool decode_save(const std::string& bytes, SavedGame& game, std::string& why) {
  size_t size = bytes.size();
  if (size < MAGIC_BYTES || std::memcmp(bytes.data(), MAGIC, MAGIC_BYTES) != 0) {
    // A file that stops inside the magic is called truncated, and so is an empty one, since
    // comparing 0 bytes finds them equal.
    bool magic_begun =
        std::memcmp(bytes.data(), MAGIC, size < MAGIC_BYTES ? size : MAGIC_BYTES) == 0;
    return fail(why,
                magic_begun ? "truncated: " + std::to_string(size) + " bytes" : "not a save file");
  }
  if (size < HEADER_BYTES) return fail(why, "truncated: " + std::to_string(size) + " bytes");
  Reader header(bytes, MAGIC_BYTES);
  uint16_t version = header.u16();
  uint32_t length = header.u32();
  // Tested before length and checksum, so a newer save is reported as newer even if the rest of
  // its layout differs.
  if (version > SAVE_VERSION) {
    return fail(why, "made by a newer version of the game (save format " + std::to_string(version) +
                         ", this game reads " + std::to_string(SAVE_VERSION) + ")");
  }
  if (version == 0) return fail(why, "damaged: save format 0");
  if (size < length) {
    return fail(why,
                "truncated: " + std::to_string(size) + " of " + std::to_string(length) + " bytes");
  }
  if (size > length) {
    return fail(why, "damaged: " + std::to_string(size) + " bytes, but its length says " +
                         std::to_string(length));
  }
  // Size and length are equal here, so this minimum leaves room for the checksum and for the name
  // length read below.
  if (length < HEADER_BYTES + body_bytes(0) + CHECKSUM_BYTES) {
    return fail(why, "damaged: " + std::to_string(length) + " bytes is too short for a save");
  }
  Reader tail(bytes, size - CHECKSUM_BYTES);
  if (tail.u32() != crc32_of(bytes.data(), size - CHECKSUM_BYTES)) {
    return fail(why, "damaged: the checksum does not match");
  }

  Reader in(bytes, HEADER_BYTES);
  SavedGame read;
  read.version = version;
  read.game = in.u64();
  size_t scene_bytes = in.u16();
  // Once this holds, every later read stays inside the body, whatever name length the file claims.
  if (HEADER_BYTES + body_bytes(scene_bytes) + CHECKSUM_BYTES != length) {
    return fail(why, "damaged: a scene name of " + std::to_string(scene_bytes) +
                         " bytes does not fit the length");
  }
  read.scene = in.bytes(scene_bytes);
  // scene_name_allowed gets a C string and would see only the part before an embedded zero, so a
  // zero is refused first.
  if (scene_bytes > SCENE_NAME_LIMIT || read.scene.find('\0') != std::string::npos ||
      !scene_name_allowed(read.scene.c_str())) {
    return fail(why, "damaged: the scene name is not one the game can load");
  }
  for (uint8_t& flag : read.flags) flag = in.u8();
  read.actor_count = int16_t(in.u16());
  for (Actor& actor : read.actors) {
    for (int i = 0; i < ACTOR_FIELDS; ++i) *actor_field(actor, i) = int16_t(in.u16());
  }
  read.camera_x = int16_t(in.u16());
  read.camera_y = int16_t(in.u16());
  read.scroll_speed = int16_t(in.u16());
  read.npc_timer = int32_t(in.u32());
  read.random_state = in.u32();
  // Record 0 is the player, so a game has at least one actor. The file holds all ACTOR_CAPACITY
  // records whatever the count, so the reads above did not depend on it.
  if (read.actor_count < 1 || read.actor_count > ACTOR_CAPACITY) {
    return fail(why, "damaged: " + std::to_string(read.actor_count) + " actors");
  }
  // toggle_walking_speed switches between these two values.
  if (read.scroll_speed != 1 && read.scroll_speed != 2) {
    return fail(why, "damaged: walking speed " + std::to_string(read.scroll_speed));
  }
  if (read.npc_timer < 0) return fail(why, "damaged: a negative count of presents");
  game = read;
  return true;
}
