// The save file's bytes: what a save holds comes back whole, and every damaged, cut or foreign
// save is refused with a reason.
#include "save/save_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/checksums.h"

namespace {

// Exercises the save encoder and decoder in memory, without touching the disk. One filled-in game
// is encoded, and the tests either decode those bytes again or alter them first and expect a
// stated reason for refusal. Damaged bytes go in as they are when the checksum should catch them,
// and with a fresh checksum when a later check should. The refusal helper also confirms that a
// failed decode leaves the caller's game as it was.
SavedGame sample_game() {
  SavedGame game;
  game.game = 0x0123456789abcdefull;
  game.scene = "VILLAGE";
  game.flags[0] = 1;
  game.flags[7] = 1;
  game.flags[499] = 1;
  // Only three actors are in use, yet the loop fills the whole table, because the save stores all
  // 200 slots whatever the count says.
  game.actor_count = 3;
  for (int i = 0; i < ACTOR_CAPACITY; ++i) {
    Actor& a = game.actors[i];
    // Values differ from slot to slot, so a shifted or swapped record shows up; slot 199 gets x =
    // 8 * 199 + 8 = 1600 and y = -199. The eighth number is 2 in slot 0, where i itself would give
    // a plain zero.
    a = {int16_t(i % 2), int16_t(8 * i + 8), int16_t(-i),    int16_t(i),
         int16_t(i % 4), int16_t(i % 2),     int16_t(i % 5), int16_t(i == 0 ? 2 : i),
         int16_t(i % 3), int16_t(i % 2)};
  }
  game.camera_x = -16;
  game.camera_y = 300;
  game.scroll_speed = 2;
  game.npc_timer = 29;
  game.random_state = 0xdeadbeefu;
  return game;
}

// The checksum made again after a deliberate change, so the change itself is what is judged.
std::string resealed(std::string bytes) {
  // Needs at least four bytes, since the unsigned subtraction would wrap on a shorter string. The
  // CRC covers everything before the last four bytes, which then receive it lowest byte first.
  uint32_t crc = crc32_of(bytes.data(), bytes.size() - 4);
  for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = char(crc >> (8 * i));
  return bytes;
}

std::string refusal(const std::string& bytes) {
  SavedGame game = sample_game();
  std::string why;
  // The game passed in is already filled, so a decoder that cleared or partly overwrote it before
  // failing would change its encoding.
  EXPECT_FALSE(decode_save(bytes, game, why));
  EXPECT_EQ(encode_save(game), encode_save(sample_game())) << "a refused save changed the game";
  return why;
}

TEST(SaveFile, EverythingASaveHoldsComesBack) {
  SavedGame original = sample_game();
  std::string bytes = encode_save(original);
  SavedGame read;
  std::string why;
  ASSERT_TRUE(decode_save(bytes, read, why)) << why;
  EXPECT_EQ(encode_save(read), bytes);
  EXPECT_EQ(read.version, SAVE_VERSION);
  EXPECT_EQ(read.scene, "VILLAGE");
  EXPECT_EQ(read.flags[499], 1);
  EXPECT_EQ(read.actors[0].talk_section, 2);
  EXPECT_EQ(read.actors[199].x, 8 * 199 + 8);
  EXPECT_EQ(read.actors[199].y, -199);
  EXPECT_EQ(read.camera_x, -16);
  EXPECT_EQ(read.random_state, 0xdeadbeefu);
}

TEST(SaveFile, TheLayoutIsTheDocumentedOne) {
  std::string bytes = encode_save(sample_game());
  // Header, game, name, 500 flags, the count, 200 records of 10 numbers, camera, speed, timer,
  // generator, checksum.
  EXPECT_EQ(bytes.size(), 14u + 8 + 2 + 7 + 500 + 2 + 4000 + 4 + 2 + 4 + 4 + 4);
  EXPECT_EQ(bytes.substr(0, 8), std::string("RPGSAVE\x1a", 8));
  EXPECT_EQ(bytes.substr(8, 2), std::string("\x01\x00", 2));
  EXPECT_EQ(uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8, int(bytes.size()));
  EXPECT_EQ(bytes.substr(14, 8), std::string("\xef\xcd\xab\x89\x67\x45\x23\x01", 8));
  EXPECT_EQ(bytes.substr(22, 9), std::string("\x07\x00VILLAGE", 9));
  EXPECT_EQ(resealed(bytes), bytes) << "the last four bytes are the CRC-32 of the others";
  EXPECT_EQ(crc32_of("123456789", 9), 0xCBF43926u) << "the standard CRC-32 check value";
}

TEST(SaveFile, ACutSaveIsRefusedAsTruncated) {
  std::string bytes = encode_save(sample_game());
  // The lengths fall on and around the header's edges: 8 ends just after the signature, 13 is one
  // byte short of the 14-byte header, 14 is the header alone, and the last loses one byte of the
  // checksum.
  for (size_t length : {size_t(0), size_t(3), size_t(8), size_t(13), size_t(14), size_t(100),
                        bytes.size() / 2, bytes.size() - 1}) {
    std::string why = refusal(bytes.substr(0, length));
    EXPECT_EQ(why.rfind("truncated: ", 0), 0u) << length << " bytes gave " << why;
  }
}

TEST(SaveFile, AnyChangedByteIsRefused) {
  std::string bytes = encode_save(sample_game());
  for (size_t at = 0; at < bytes.size(); ++at) {
    // Lowest and highest bit are flipped in turn at each position, the stored checksum's own bytes
    // included.
    for (uint8_t flip : {uint8_t(0x01), uint8_t(0x80)}) {
      std::string damaged = bytes;
      damaged[at] = char(damaged[at] ^ flip);
      SavedGame game;
      std::string why;
      EXPECT_FALSE(decode_save(damaged, game, why)) << "byte " << at << " ^ " << int(flip);
    }
  }
  // The checksum is not remade here, so this reason shows that the signature is judged before the
  // checksum.
  EXPECT_EQ(refusal(std::string(bytes).replace(0, 1, "X")), "not a save file");
  std::string flipped = bytes;
  flipped[500] = char(flipped[500] ^ 0x10);
  EXPECT_EQ(refusal(flipped), "damaged: the checksum does not match");
}

TEST(SaveFile, ReasonsForRefusingASaveWhoseChecksumHolds) {
  std::string bytes = encode_save(sample_game());
  // The name ends at 14 + 8 + 2 + 7 = 31, so the actor count sits at 531 and the walking speed at
  // 531 + 2 + 4000 + 4 = 4537.
  const size_t after_name = 31, count_at = after_name + FLAG_COUNT;
  const size_t speed_at = count_at + 2 + ACTOR_CAPACITY * 20 + 4;
  // Overwrites in place without changing the size, so the length field stays true and only the
  // altered field can be at fault.
  auto with = [&](size_t at, std::string part) {
    return resealed(std::string(bytes).replace(at, part.size(), part));
  };
  const struct {
    std::string bytes;
    std::string reason;
  } cases[] = {
      {with(8, std::string("\x02\x00", 2)),
       "made by a newer version of the game (save format 2, this game reads 1)"},
      {with(8, std::string("\x00\x00", 2)), "damaged: save format 0"},
      {resealed(bytes + "x"), "damaged: " + std::to_string(bytes.size() + 1) +
                                  " bytes, but its length says " + std::to_string(bytes.size())},
      {with(22, std::string("\x08\x00", 2)),
       "damaged: a scene name of 8 bytes does not fit the length"},
      {with(24, ".."), "damaged: the scene name is not one the game can load"},
      {with(24, "A/"), "damaged: the scene name is not one the game can load"},
      {with(count_at, std::string("\x00\x00", 2)), "damaged: 0 actors"},
      {with(count_at, std::string("\xc9\x00", 2)), "damaged: 201 actors"},
      {with(speed_at, std::string("\x03\x00", 2)), "damaged: walking speed 3"},
      {with(speed_at + 2, std::string("\x00\x00\x00\x80", 4)),
       "damaged: a negative count of presents"},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(c.bytes), c.reason);
  // The length field grown with the file: then the file is too long for what it says it holds.
  std::string longer = bytes + "x";
  // The length becomes 4552, or 0x11C8, which fits the two low bytes. Everything but the name
  // takes 4544 bytes, so a 7-byte name accounts for only 4551.
  longer[10] = char(uint8_t(longer.size()));
  longer[11] = char(uint8_t(longer.size() >> 8));
  EXPECT_EQ(refusal(resealed(longer)), "damaged: a scene name of 7 bytes does not fit the length");
}

}  // namespace
