/*
 * Checks the player's steps, the probe that allows or refuses them, and the scrolling that shows
 * an allowed one. The tests load a plain map, put actor 0 on it, call the move, scroll or probe
 * functions and read the shared actors table back. A move probes the position eight pixels on,
 * then either scrolls there or just turns the player. Scrolling presents one frame per pass and
 * advances npc_timer and, where needed, the camera, so tests that check those globals set them
 * first.
 */
#include <string>
#include <vector>

#include "support/keys_seam.h"
#include "world/actors.h"
#include "world/map.h"
#include "world/movement.h"
#include "world_fixture.h"

namespace {

struct Cell {
  int16_t col, row;
  uint8_t attr;
};

// Player sprites 0..7 are 16 x 24; the ground is tile 1.
class MovementTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    make_tiles(1);
    // The sprite shown is direction * 2 + frame, so with one colour per sprite a single pixel
    // tells both.
    make_sprites(8, 16, 24);
  }

  // place_actor stores a y one less than it is given: 79 goes in as 80, and the assertion confirms
  // that 79 came out.
  void place_player(int16_t x, int16_t y) {
    place_actor(0, x, int16_t(y + 1), 0, DIR_DOWN, 0, 0);
    ASSERT_EQ(actors[0].y, y);
  }
};

// Letters other than these four are skipped. A refused move does not end the walk, so a second
// letter can test the refusal after an allowed step.
void walk(const std::string& moves) {
  for (char move : moves) {
    switch (move) {
      case 'U': move_player_up(); break;
      case 'D': move_player_down(); break;
      case 'L': move_player_left(); break;
      case 'R': move_player_right(); break;
    }
  }
}

struct WalkCase {
  const char* name;
  int16_t x, y;
  std::vector<Cell> cells;
  std::string moves;
  int16_t expect_x, expect_y, expect_direction;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class Walking : public MovementTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(Walking, StepsOrTurnsByTheCodesUnderTheTriedFeet) {
  const WalkCase& c = GetParam();
  load_plain_map(30, 20);
  for (const Cell& cell : c.cells) set_attr(cell.col, cell.row, cell.attr);
  place_player(c.x, c.y);
  walk(c.moves);
  EXPECT_EQ(actors[0].x, c.expect_x);
  EXPECT_EQ(actors[0].y, c.expect_y);
  EXPECT_EQ(actors[0].direction, c.expect_direction);
}

// In these cases y modulo 16 is 7 in a cell's upper half and 15 on its bottom row, and half walls
// admit feet at 7 but refuse them at 15. Down from 63 reaches 71 in row 4, then 79 is refused.
// Left from x 40 tries 32, which covers pixels 24 to 39 and so columns 1 and 2. Down from 319
// tries 327, in row 20 of a map whose last row is 19.
INSTANTIATE_TEST_SUITE_P(
    Cases, Walking,
    ::testing::Values(
        // The probe at y 71 still reads row 4, so the first step is allowed.
        WalkCase{
            "UpToTheHalfCellBelowASolidCell", 40, 79, {{2, 3, ATTR_SOLID}}, "UU", 40, 71, DIR_UP},
        WalkCase{"DownIntoTheUpperHalfOfAHalfWallNeverFurther",
                 40,
                 63,
                 {{2, 4, ATTR_BEHIND}},
                 "DD",
                 40,
                 71,
                 DIR_DOWN},
        WalkCase{"DownIntoAnOverlayHalfWallLikewise",
                 40,
                 63,
                 {{2, 4, ATTR_BEHIND_OVERLAY}},
                 "DD",
                 40,
                 71,
                 DIR_DOWN},
        WalkCase{
            "LeftOutOfAHalfWallsUpperHalf", 40, 71, {{2, 4, ATTR_BEHIND}}, "L", 32, 71, DIR_LEFT},
        WalkCase{"LeftAlongARowOfUpperHalves",
                 40,
                 71,
                 {{0, 4, ATTR_BEHIND}, {1, 4, ATTR_BEHIND}, {2, 4, ATTR_BEHIND}},
                 "LLL",
                 16,
                 71,
                 DIR_LEFT},
        WalkCase{"SidewaysRefusedWithFeetOnACellsBottomRow",
                 40,
                 79,
                 {{1, 4, ATTR_BEHIND}},
                 "L",
                 40,
                 79,
                 DIR_LEFT},
        WalkCase{"RightRefusedIntoAnOverlayHalfWallFromABottomRow",
                 40,
                 79,
                 {{3, 4, ATTR_BEHIND_OVERLAY}},
                 "R",
                 40,
                 79,
                 DIR_RIGHT},
        WalkCase{"UpOutOfAHalfWallThenNotBackIn",
                 40,
                 95,
                 {{2, 4, ATTR_BEHIND}, {2, 5, ATTR_NONE}},
                 "UU",
                 40,
                 87,
                 DIR_UP},
        WalkCase{"FreeGroundInEveryDirection", 40, 79, {}, "RRDLU", 48, 79, DIR_UP},
        WalkCase{"OtherCodesDoNotBlock",
                 40,
                 79,
                 {{3, 4, ATTR_UNDER_OVERLAY}, {4, 4, ATTR_UNDER}, {5, 4, 7}},
                 "RRRRRR",
                 88,
                 79,
                 DIR_RIGHT},
        WalkCase{"TheLeftMapEdgeBlocks", 8, 79, {}, "LL", 0, 79, DIR_LEFT},
        WalkCase{"TheBottomMapEdgeBlocks", 40, 319, {}, "D", 40, 319, DIR_DOWN}),
    [](const auto& info) { return std::string(info.param.name); });

struct Other {
  int16_t n, x, y, sprite_base;
};

// expect_touched is actor 0's talk_section after the move: the number of the actor in the way, or
// 0 for nobody.
struct TouchCase {
  const char* name;
  std::vector<Other> others;
  char move;
  int16_t expect_x, expect_y, expect_touched;
};

void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

class Touching : public MovementTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(Touching, ActorsAtTheTriedPositionBlockAndTheLowestIsRecorded) {
  const TouchCase& c = GetParam();
  load_plain_map(30, 20);
  place_player(40, 79);
  for (const Other& o : c.others) place_actor(o.n, o.x, int16_t(o.y + 1), o.sprite_base, 0, 0, 0);
  // The 9 matches no expected value, so it would give away a probe that wrote nothing.
  actors[0].talk_section = 9;
  walk(std::string(1, c.move));
  EXPECT_EQ(actors[0].x, c.expect_x);
  EXPECT_EQ(actors[0].y, c.expect_y);
  EXPECT_EQ(actors[0].talk_section, c.expect_touched);
}

// Actors touch when their y is equal and their x differs by less than 16. Right from x 40 tries
// 48: an actor at 56 is 8 away and blocks, one at 64 is 16 away and does not. Actor 4 is recorded
// over actor 7 although 7 is nearer and was placed first.
INSTANTIATE_TEST_SUITE_P(
    Cases, Touching,
    ::testing::Values(TouchCase{"RightIntoActor5", {{5, 56, 79, 0}}, 'R', 40, 79, 5},
                      TouchCase{"UpIntoActor5", {{5, 48, 71, 0}}, 'U', 40, 79, 5},
                      TouchCase{
                          "LowestNumberWins", {{7, 48, 79, 0}, {4, 56, 79, 0}}, 'R', 40, 79, 4},
                      TouchCase{"UndrawnActorsBlockToo", {{5, 56, 79, -1}}, 'R', 40, 79, 5},
                      TouchCase{"AllowedStepClearsTheNumber", {}, 'R', 48, 79, 0},
                      TouchCase{"SixteenApartDoNotTouch", {{5, 64, 79, 0}}, 'R', 48, 79, 0},
                      TouchCase{"OtherRowsDoNotTouch", {{5, 48, 87, 0}}, 'R', 48, 79, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovementTest, EachProbeOfThePlayerRewritesTheTouchedNumber) {
  load_plain_map(30, 20);
  place_player(40, 79);
  // Actor 5 is stored at (56, 79), which touches the tried (48, 79) but not (40, 71) in another
  // row.
  place_actor(5, 56, 80, 0, 0, 0, 0);
  // Two arrows held in one frame: the second probe finds nobody.
  move_player_right();
  EXPECT_EQ(actors[0].talk_section, 5);
  move_player_up();
  EXPECT_EQ(actors[0].talk_section, 0);
  EXPECT_EQ(actors[0].y, 71);
  // A probe of another actor leaves the number alone.
  actors[0].talk_section = 3;
  actors[0].x = 48;
  actors[0].y = 79;
  EXPECT_EQ(probe_actor(5), PROBE_BLOCKED);
  EXPECT_EQ(actors[0].talk_section, 3);
  // An inactive actor touches nobody.
  actors[5].active = 0;
  EXPECT_EQ(probe_actor(0), PROBE_FREE);
}

struct ProbeCase {
  int16_t x, y;
  uint8_t left, right;  // codes of cells (2, 4) and (3, 4)
  int16_t expect;
};

TEST_F(MovementTest, ProbeReadsTheCellsUnderBothFootPixels) {
  // The feet span x - 8 to x + 7, so x 48 covers pixels 40 to 55 and reads columns 2 and 3. A
  // solid code on either side blocks; otherwise a half wall in the right cell decides, and the
  // left one counts where the right has none. At the right edge 472 reaches pixel 479, the last of
  // column 29, while 480 reaches into column 30, outside the map.
  const ProbeCase cases[] = {
      {48, 71, ATTR_BEHIND, ATTR_BEHIND_OVERLAY, PROBE_BEHIND_OVERLAY},
      {48, 71, ATTR_BEHIND_OVERLAY, ATTR_BEHIND, PROBE_BEHIND},
      {48, 71, ATTR_SOLID, ATTR_BEHIND, PROBE_BLOCKED},
      {48, 71, ATTR_BEHIND, ATTR_SOLID, PROBE_BLOCKED},
      {48, 71, ATTR_BEHIND_OVERLAY, ATTR_SOLID, PROBE_BLOCKED},
      {48, 71, ATTR_NONE, ATTR_BEHIND_OVERLAY, PROBE_BEHIND_OVERLAY},
      {48, 71, ATTR_BEHIND, 9, PROBE_BEHIND},
      {48, 71, ATTR_UNDER_OVERLAY, ATTR_UNDER, PROBE_FREE},
      {40, 71, ATTR_NONE, ATTR_SOLID, PROBE_FREE},  // centred on column 2: one cell
      {56, 71, ATTR_SOLID, ATTR_NONE, PROBE_FREE},  // centred on column 3
      // Outside the map blocks; truncation keeps x 0 and y -1 on column 0 and row 0.
      {-8, 71, ATTR_NONE, ATTR_NONE, PROBE_BLOCKED},
      {0, 71, ATTR_NONE, ATTR_NONE, PROBE_FREE},
      {40, -1, ATTR_NONE, ATTR_NONE, PROBE_FREE},
      {40, -17, ATTR_NONE, ATTR_NONE, PROBE_BLOCKED},
      {472, 71, ATTR_NONE, ATTR_NONE, PROBE_FREE},
      {480, 71, ATTR_NONE, ATTR_NONE, PROBE_BLOCKED},
      {40, 327, ATTR_NONE, ATTR_NONE, PROBE_BLOCKED},
  };
  load_plain_map(30, 20);
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.x << ", " << c.y << ": " << int(c.left) << " | " << int(c.right));
    set_attr(2, 4, c.left);
    set_attr(3, 4, c.right);
    actors[0].active = 1;
    actors[0].x = c.x;
    actors[0].y = c.y;
    EXPECT_EQ(probe_actor(0), c.expect);
  }
}

// What each present showed: the player's state and the frame pixel at its feet.
struct Seen {
  int16_t x, y, frame, camera_x, camera_y;
  uint8_t at_feet;
  bool operator==(const Seen&) const = default;
};

// Installs itself as the platform seam, notes actor 0 at each present and then passes the frame on
// to KeysSeam.
class PresentLog : public KeysSeam {
 public:
  PresentLog() { install_platform_seam(this); }
  ~PresentLog() override { connect_keys_to_platform(); }
  void finish_frame(const uint8_t* frame, const uint8_t* dac) override {
    const Actor& p = actors[0];
    int sx = p.x - camera_x, sy = p.y - camera_y;
    // Feet outside the 320 x 200 frame record 0, which keeps the index inside the frame.
    uint8_t at_feet = sx >= 0 && sx < 320 && sy >= 0 && sy < 200 ? frame[sy * 320 + sx] : 0;
    seen.push_back({p.x, p.y, p.frame, camera_x, camera_y, at_feet});
    KeysSeam::finish_frame(frame, dac);
  }

  std::vector<Seen> seen;
};

TEST_F(MovementTest, SmoothStepPresentsEachPassAndTogglesTheFrameAtFourPixels) {
  load_plain_map(64, 64);
  for (int16_t speed : {1, 2}) {
    SCOPED_TRACE(speed);
    scroll_speed = speed;
    place_player(248, 103);
    camera_x = 0;
    camera_y = 0;
    PresentLog log;
    npc_timer = 0;
    move_player_right();
    std::vector<Seen> expected;
    // Speed 1 gives eight presents, x 249 to 256; speed 2 gives four, x 250 to 256. The frame
    // toggles after the present that completes four pixels, so x 252 still shows frame 0 and the
    // next present shows frame 1.
    for (int s = 0; s < 8; s += speed) {
      int16_t frame = s >= 4 ? 1 : 0;
      int16_t x = int16_t(248 + s + speed);
      // Past screen column 248 the camera keeps the player there.
      expected.push_back(
          {x, 103, frame, int16_t(x - 248), 0, sprite_colour(DIR_RIGHT * 2 + frame)});
    }
    EXPECT_EQ(log.seen, expected);
    EXPECT_EQ(npc_timer, 8 / speed);
  }
}

struct FollowCase {
  const char* name;
  char move;
  int16_t x, y, camera_x, camera_y, speed;
  int16_t expect_x, expect_y, expect_camera_x, expect_camera_y;
};

TEST_F(MovementTest, CameraFollowsOnlyPastTheDeadZone) {
  // The camera holds still while the player is between screen columns 80 and 248 and rows 71 and
  // 135. Up from row 75, four pixels bring the player to 71 and the other four move the camera
  // from 100 to 96. The map's edge stops it too: 64 cells are 1024 pixels, less 320 of screen is
  // 704, so there the player walks on to screen column 256.
  const FollowCase cases[] = {
      {"right from 248", 'R', 248, 103, 0, 0, 1, 256, 103, 8, 0},
      {"right from 232", 'R', 232, 103, 0, 0, 1, 240, 103, 0, 0},
      {"right from 248 at speed 2", 'R', 248, 103, 0, 0, 2, 256, 103, 8, 0},
      {"right at the map's right edge", 'R', 952, 103, 704, 0, 1, 960, 103, 704, 0},
      {"left from 80 on screen", 'L', 176, 151, 96, 100, 1, 168, 151, 88, 100},
      {"left from 92 on screen", 'L', 192, 151, 100, 100, 1, 184, 151, 100, 100},
      {"down from 135", 'D', 40, 135, 0, 0, 1, 40, 143, 0, 8},
      {"down from 127", 'D', 40, 127, 0, 0, 1, 40, 135, 0, 0},
      {"up from 75 on screen", 'U', 40, 175, 0, 100, 1, 40, 167, 0, 96},
      {"up from 83 on screen", 'U', 40, 183, 0, 100, 1, 40, 175, 0, 100},
  };
  load_plain_map(64, 64);
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(c.name);
    scroll_speed = c.speed;
    place_player(c.x, c.y);
    camera_x = c.camera_x;
    camera_y = c.camera_y;
    walk(std::string(1, c.move));
    EXPECT_EQ(actors[0].x, c.expect_x);
    EXPECT_EQ(actors[0].y, c.expect_y);
    EXPECT_EQ(camera_x, c.expect_camera_x);
    EXPECT_EQ(camera_y, c.expect_camera_y);
  }
}

TEST_F(MovementTest, SmoothStepItselfDoesNotProbe) {
  // With solid ground everywhere a probe would refuse this step, so the check rests with the move
  // functions that call the scroll.
  load_plain_map(30, 20, 1, ATTR_SOLID);
  place_player(40, 79);
  actors[0].frame = 1;
  scroll_player_up();
  EXPECT_EQ(actors[0].y, 71);
  EXPECT_EQ(actors[0].direction, DIR_UP);
  EXPECT_EQ(actors[0].frame, 0);
  // A refused step only turns the player.
  move_player_left();
  EXPECT_EQ(actors[0].x, 40);
  EXPECT_EQ(actors[0].frame, 0);
  EXPECT_EQ(actors[0].direction, DIR_LEFT);
}

TEST_F(MovementTest, SpeedBelowOneStillEndsTheStep) {
  load_plain_map(30, 20);
  place_player(40, 79);
  // A speed of 0 would add nothing per pass, yet the step covers 8 pixels in 8 presents, as at
  // speed 1.
  scroll_speed = 0;
  npc_timer = 0;
  move_player_down();
  EXPECT_EQ(actors[0].y, 87);
  EXPECT_EQ(npc_timer, 8);
}

}  // namespace
