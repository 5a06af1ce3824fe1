/*
 * Checks how actor records get into the actors table and how the table is then used to pick images
 * and centre the camera. A load deactivates the earlier scene's actors, skips the first line of
 * the file and places records until one cannot be read as seven numbers. Positions are snapped
 * when placed or moved, and actor_count rises to one past the highest number placed but never
 * falls on a load. The tests share global tables, so they set the count, sprites or camera they
 * rely on first.
 */
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "world/actors.h"
#include "world/map.h"
#include "world_fixture.h"

namespace {

// The coordinates are the pixel values found in the table after loading, not the cell numbers
// written in the file.
struct Placed {
  int16_t n, x, y, sprite_base;
};

struct ActorFileCase {
  const char* name;
  std::string text;
  std::vector<Placed> placed;  // every active record afterwards, in number order
  int16_t actor_count;
};

// Adds no line break, so a caller can put data straight after the filler and place it at an exact
// character offset.
std::string line_of(int length) { return std::string(size_t(length), 'A'); }

// GoogleTest finds this overload by the parameter's type and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const ActorFileCase& c, std::ostream* os) { *os << c.name; }

class ActorFile : public WorldTest, public ::testing::WithParamInterface<ActorFileCase> {};

TEST_P(ActorFile, PlacesTheRecordsUntilOneIsNotSevenNumbers) {
  const ActorFileCase& c = GetParam();
  // Placing actor 9 raises actor_count to 10, so it is set back to 1; the count checked at the end
  // then reflects the file's records alone.
  place_actor(9, 0, 0, 0, 0, 0, 0);  // an earlier scene's actor, deactivated by the load
  actor_count = 1;
  dir.write("SCENE.DAT", c.text);
  ASSERT_TRUE(load_actor_file("SCENE.DAT"));
  std::vector<Placed> active;
  // Goes through the whole table rather than stopping at actor_count, so that a stray active
  // record beyond the count is found too.
  for (int16_t n = 0; n < ACTOR_CAPACITY; ++n)
    if (actors[n].active) active.push_back({n, actors[n].x, actors[n].y, actors[n].sprite_base});
  // This has to be an ASSERT: the loop below indexes c.placed by the size of active.
  ASSERT_EQ(active.size(), c.placed.size());
  for (size_t i = 0; i < active.size(); ++i) {
    EXPECT_EQ(active[i].n, c.placed[i].n);
    EXPECT_EQ(active[i].x, c.placed[i].x);
    EXPECT_EQ(active[i].y, c.placed[i].y);
    EXPECT_EQ(active[i].sprite_base, c.placed[i].sprite_base);
  }
  EXPECT_EQ(actor_count, c.actor_count);
}

// A cell becomes the pixel at its middle column and bottom row: column 2, row 4 gives x = 2 * 16 +
// 8 = 40 and y = 4 * 16 + 15 = 79. Line breaks count as plain spacing, so a record may span two
// lines. Refused actor numbers are passed over and reading goes on, whereas a malformed or short
// record ends it.
INSTANTIATE_TEST_SUITE_P(
    Files, ActorFile,
    ::testing::Values(
        ActorFileCase{"TwoRecords",
                      "actors\n0 1 1 0 1 0 0\n3 2 4 16 1 1 0\n",
                      {{0, 24, 31, 0}, {3, 40, 79, 16}},
                      4},
        ActorFileCase{"CrLfAndTabs",
                      "actors\r\n0\t1 1 0 1 0 0\r\n3 2 4 16\r\n1 1 0\r\n",
                      {{0, 24, 31, 0}, {3, 40, 79, 16}},
                      4},
        ActorFileCase{"ActorNumberOf200AndUpIgnored",
                      "x\n250 1 1 0 0 0 0\n200 1 1 0 0 0 0\n2 0 0 5 0 0 0\n",
                      {{2, 8, 15, 5}},
                      3},
        ActorFileCase{"NegativeActorNumberIgnored",
                      "x\n-1 1 1 0 0 0 0\n-300 1 1 0 0 0 0\n1 0 0 5 0 0 0\n",
                      {{1, 8, 15, 5}},
                      2},
        ActorFileCase{
            "PlacedTwiceLaterWins", "x\n4 1 1 0 0 0 0\n4 3 2 8 0 0 0\n", {{4, 56, 47, 8}}, 5},
        ActorFileCase{"MalformedRecordEndsTheReading",
                      "x\n1 1 1 0 0 0 0\n2 1 1 zero 0 0 0\n3 1 1 0 0 0 0\n",
                      {{1, 24, 31, 0}},
                      2},
        ActorFileCase{"ShortLastRecord", "x\n1 1 1 0 0 0 0\n2 1 1\n", {{1, 24, 31, 0}}, 2},
        // The first 79 characters of a long first line are skipped; the rest is data.
        ActorFileCase{"LongFirstLineRestIsData",
                      line_of(79) + "3 2 4 16 1 1 0       \n5 0 0 1 0 0 0\n",
                      {{3, 40, 79, 16}, {5, 8, 15, 1}},
                      6},
        ActorFileCase{"LongFirstLineRestIsText", line_of(100) + "\n1 0 0 1 0 0 0\n", {}, 1},
        ActorFileCase{
            "FirstLineOf79IsSkippedWhole", line_of(79) + "\n1 0 0 1 0 0 0\n", {{1, 8, 15, 1}}, 2},
        ActorFileCase{"EmptyFile", "", {}, 1},
        ActorFileCase{"OnlyTheFirstLine", "0 0 0 0 0 0 0\n", {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldTest, RecordFillsEveryFieldOfItsActor) {
  // Both fields are set to nonzero values first, so the zeros expected below prove that loading
  // resets them.
  actors[3].frame = 1;
  actors[3].walk_steps = 4;
  dir.write("A.DAT", "name\n3 2 4 16 1 1 0\n");
  ASSERT_TRUE(load_actor_file("A.DAT"));
  const Actor& a = actors[3];
  EXPECT_EQ(a.active, 1);
  EXPECT_EQ(a.x, 40);
  EXPECT_EQ(a.y, 79);
  EXPECT_EQ(a.sprite_base, 16);
  EXPECT_EQ(a.direction, DIR_DOWN);
  EXPECT_EQ(a.frame, 0);
  EXPECT_EQ(a.walk_steps, 0);
  // The record has no number of its own for this field; 3 is the actor's number.
  EXPECT_EQ(a.talk_section, 3);
  EXPECT_EQ(a.move_mode, 1);
  EXPECT_EQ(a.talk_mode, 0);
}

TEST_F(WorldTest, ActorCountOnlyGrowsAndLoadsOnlyDeactivate) {
  // Actor 7 lifts the count from 3 to 8. The next file places 0 to 2 only, yet the count stays at
  // 8 while 3 to 7 go inactive, so a record below actor_count need not be active.
  actor_count = 3;
  place_actor(7, 40, 80, 2, DIR_LEFT, 1, 0);
  EXPECT_EQ(actor_count, 8);
  dir.write("NEXT.DAT", "next\n0 1 1 0 0 0 0\n1 2 1 0 0 0 0\n2 3 1 0 0 0 0\n");
  ASSERT_TRUE(load_actor_file("NEXT.DAT"));
  EXPECT_EQ(actor_count, 8);
  for (int n = 3; n <= 7; ++n) EXPECT_EQ(actors[n].active, 0) << n;
  // An inactive record keeps its other fields.
  EXPECT_EQ(actors[7].x, 40);
  EXPECT_EQ(actors[7].direction, DIR_LEFT);
}

TEST_F(WorldTest, MissingActorFileFailsAndLeavesTheActors) {
  place_actor(2, 40, 80, 0, 0, 0, 0);
  EXPECT_FALSE(load_actor_file("NONE.DAT"));
  EXPECT_EQ(last_load_error().rfind("NONE.DAT: cannot open", 0), 0u) << last_load_error();
  // The file must be opened before the old actors are deactivated, or a failed load would empty
  // the scene.
  EXPECT_EQ(actors[2].active, 1);
}

struct SnapCase {
  int16_t x, y, expect_x, expect_y;
};

TEST_F(WorldTest, PlacingSnapsToTheHalfCellGridTruncatingTowardZero) {
  // Both coordinates are cut to a multiple of 8 toward zero, and y then loses 1: 100 gives 96
  // across and 95 down, and -3 gives 0 and -1. For y = -32768 the final step wraps the 16-bit
  // value to 32767.
  const SnapCase cases[] = {{100, 100, 96, 95}, {-9, 16, -8, 15}, {-3, -3, 0, -1},
                            {7, 8, 0, 7},       {0, -9, 0, -9},   {32767, -32768, 32760, 32767}};
  for (const SnapCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    place_actor(1, c.x, c.y, 0, 0, 0, 0);
    EXPECT_EQ(actors[1].x, c.expect_x);
    EXPECT_EQ(actors[1].y, c.expect_y);
    // Actor 2 gets the same input through the setters, which must agree with place_actor.
    set_actor_x(2, c.x);
    set_actor_y(2, c.y);
    EXPECT_EQ(actors[2].x, c.expect_x);
    EXPECT_EQ(actors[2].y, c.expect_y);
  }
  EXPECT_EQ(actors[2].active, 0);  // moving does not activate
}

TEST_F(WorldTest, NumbersOutsideTheTableChangeNothing) {
  Actor before[ACTOR_CAPACITY];
  std::memcpy(before, actors, sizeof actors);
  // Covers the first number past each end of the table and both ends of the 16-bit range.
  for (int16_t n : {int16_t(200), int16_t(-1), int16_t(-32768), int16_t(32767)}) {
    place_actor(n, 8, 8, 0, 0, 0, 0);
    set_actor_x(n, 8);
    set_actor_y(n, 8);
    centre_camera_on(n);
    EXPECT_EQ(actor_image(n), nullptr);
  }
  EXPECT_EQ(std::memcmp(before, actors, sizeof actors), 0);
  // A refused number must not raise the count either; accepting 200 would have made it 201.
  EXPECT_EQ(actor_count, 1);
}

TEST_F(WorldTest, ActorImageIsTheBankEntryOfDirectionAndFrame) {
  make_sprites(16, 16, 24);
  place_actor(1, 40, 80, 8, DIR_RIGHT, 0, 0);
  actors[1].frame = 1;
  // The index is sprite_base + direction * 2 + frame, here 8 + 3 * 2 + 1 = 15, the last of the 16
  // loaded sprites.
  EXPECT_EQ(actor_image(1), sprite_bank[15]);
  actors[1].sprite_base = 9;  // entry 16 is beyond the loaded sprites
  EXPECT_EQ(actor_image(1), nullptr);
  // The sum would be 6, a loaded sprite, so the null result shows that a base of -1 means no image
  // whatever the direction and frame.
  actors[1].sprite_base = -1;
  EXPECT_EQ(actor_image(1), nullptr);
  actors[1].sprite_base = -8;  // a negative index
  EXPECT_EQ(actor_image(1), nullptr);
  actors[1].sprite_base = 0;
  free_image(sprite_bank[7]);
  // The slot is cleared after the free so that the bank does not keep a dangling pointer.
  sprite_bank[7] = nullptr;
  EXPECT_EQ(actor_image(1), nullptr);
  actors[1].frame = 0;
  EXPECT_EQ(actor_image(1), sprite_bank[6]);
  actors[1].active = 0;
  EXPECT_EQ(actor_image(1), nullptr);
}

struct CentreCase {
  const char* name;
  uint16_t width, height;
  int16_t x, y, sprite_base;
  int16_t expect_x, expect_y;
};

// Across, half the image width and 160 are taken from x, the result is snapped toward zero and 8
// is added. For the 16 wide image 168 - 8 - 160 = 0 gives 8; for the 22 wide one 168 - 11 - 160 =
// -3 snaps to 0 and also gives 8.
TEST_F(WorldTest, CentringTheCameraSnapsThenAddsEightAcross) {
  const CentreCase cases[] = {
      {"16x24", 16, 24, 168, 175, 0, 8, 56},
      {"22 wide truncates -3 to 0", 22, 24, 168, 175, 0, 8, 56},
      {"clamped at the far corner", 16, 24, 1000, 1000, 0, 320, 280},
      {"clamped at the near corner", 16, 24, 8, 15, 0, 0, 0},
      {"not drawn", 16, 24, 168, 175, -1, 111, 77},
      {"image beyond the bank", 16, 24, 168, 175, 7, 111, 77},
  };
  // The map is 640 by 480 pixels, so the camera can go no further than 640 - 320 = 320 and 480 -
  // 200 = 280.
  load_plain_map(40, 30);
  for (const CentreCase& c : cases) {
    SCOPED_TRACE(c.name);
    make_sprites(8, c.width, c.height);
    place_actor(1, c.x, c.y, c.sprite_base, DIR_DOWN, 0, 0);
    actors[1].y = c.y;  // exact feet row, whatever the snapping
    // 111 and 77 are marker values: the two cases without an image expect to find them unchanged.
    camera_x = 111;
    camera_y = 77;
    centre_camera_on(1);
    EXPECT_EQ(camera_x, c.expect_x);
    EXPECT_EQ(camera_y, c.expect_y);
  }
  make_sprites(8, 16, 24);
  place_actor(1, 168, 176, 0, DIR_DOWN, 0, 0);
  // The actor has a valid image and position, so being inactive is the one reason left for the
  // camera to stay.
  actors[1].active = 0;
  camera_x = 111;
  centre_camera_on(1);
  EXPECT_EQ(camera_x, 111);  // an inactive actor leaves the camera too
}

}  // namespace
