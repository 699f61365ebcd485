// The power-up item's entry, fall and pick-up, and the beam it switches on: its
// 81-frame cycle, where it is drawn, when it follows the ship and what it hits.
#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/game_rand.h"
#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "game/game_state.h"
#include "game/powerup.h"
#include "game/resets.h"
#include "game/stage_script.h"
#include "layout/layout.h"
#include "tests/game_fixture.h"
#include "tests/picture_probe.h"
#include "world/sprite_handles.h"
#include "world/tables_park.h"
#include "world/tables_powerup.h"
#include "world/tables_ship.h"
#include "world/tables_units.h"

namespace {

using game_test::GameTest;
using game_test::Near;
using game_test::PixelAt;
using picture_probe::BoundsOf;
using picture_probe::Box;
using picture_probe::CellColor;
using picture_probe::Nowhere;

// The field's left edge and the screen height as floats, for building positions.
const float FieldX = static_cast<float>(Layout.FieldLeft);
const float ScreenH = static_cast<float>(Layout.ScreenHeight);

// FrameDelta 0.25 makes a fall step a quarter of the fall speed: at speed 100, one MovePowerUp
// moves 25.
class GamePowerUp : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ResetPlayerTables();
    FrameDelta = 0.25f;
  }
};

// Each spawn first sets the item idle and uncollected, since a spawn does nothing while an item is
// active, as the end of this test shows.
TEST_F(GamePowerUp, ItemEntersAboveTheFieldAtRandom) {
  int minX = INT_MAX, maxX = INT_MIN;
  float minSpeed = 1e9f, maxSpeed = -1e9f;
  // The bounds are compared for exact equality, so the loop relies on 6000 draws reaching both
  // ends: x 0..319 from FieldX - 10 and fall speeds 100..229.
  for (int i = 0; i < 6000; i++) {
    PowerUpItem.active = 0;
    PowerUpItem.collected = 1;
    SpawnPowerUp();
    ASSERT_EQ(PowerUpItem.active, 1);
    ASSERT_EQ(PowerUpItem.collected, 0);
    ASSERT_EQ(PowerUpItem.y, -60.0f);
    // 130..449 on the 640-wide screen: from 10 left of the field.
    const int x = static_cast<int>(PowerUpItem.x - (FieldX - 10));
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minSpeed = std::min(minSpeed, PowerUpItem.fallSpeed);
    maxSpeed = std::max(maxSpeed, PowerUpItem.fallSpeed);
  }
  EXPECT_EQ(minX, 0);
  EXPECT_EQ(maxX, 319);
  EXPECT_EQ(minSpeed, 100.0f);
  EXPECT_EQ(maxSpeed, 229.0f);

  // One item at a time.
  PowerUpItem.y = 100;
  const PowerUpRecord before = PowerUpItem;
  // The random state is compared too: with an item active SpawnPowerUp draws nothing, not just
  // keeps the record.
  const uint32_t seed = GameRandState();
  SpawnPowerUp();
  EXPECT_EQ(PowerUpItem.x, before.x);
  EXPECT_EQ(PowerUpItem.y, 100.0f);
  EXPECT_EQ(PowerUpItem.fallSpeed, before.fallSpeed);
  EXPECT_EQ(GameRandState(), seed);
}

struct FallCase {
  const char* what;
  int32_t active;
  float y;
  float endY;  // ParkY: removed
};

// Each case falls at speed 100, so one move adds 25: ScreenH - 25 ends exactly on ScreenH and
// stays, ScreenH - 24.5 ends half a pixel below and is parked at (ParkX, ParkY) and made idle; an
// idle item below the screen is removed as well.
TEST_F(GamePowerUp, ItemFallsAndIsRemovedBelowTheScreen) {
  const FallCase cases[] = {
      {"falls", 1, 100, 125},
      {"reaches the bottom edge", 1, ScreenH - 25, ScreenH},
      {"passes it", 1, ScreenH - 24.5f, ParkY},
      {"idle does not fall", 0, 100, 100},
      {"idle below is removed too", 0, ScreenH + 1, ParkY},
  };
  for (const FallCase& c : cases) {
    SCOPED_TRACE(c.what);
    PowerUpItem = PowerUpRecord{FieldX + 100, c.y, 100, c.active, 0};
    MovePowerUp();
    EXPECT_EQ(PowerUpItem.y, c.endY);
    EXPECT_EQ(PowerUpItem.x, c.endY == ParkY ? ParkX : FieldX + 100);
    EXPECT_EQ(PowerUpItem.active, c.endY == ParkY ? 0 : c.active);
  }

  // While a window is open the next item comes in the frame the last one leaves.
  StageClock = 520;
  PowerUpItem = PowerUpRecord{FieldX + 100, ScreenH - 24.5f, 100, 1, 0};
  RunPowerUp(Stage1Script);
  EXPECT_EQ(PowerUpItem.active, 1);
  EXPECT_EQ(PowerUpItem.y, -60.0f);
}

TEST_F(GamePowerUp, CollectedItemPowersTheShipOnItsNextUpdate) {
  // The item sheet is one 60x60 cell in a single color, so its drawn bounds can be found on the
  // screen.
  const uint32_t itemColor = CellColor(0, picture_probe::FamilyA);
  picture_probe::PaintSheet(Dir, "IMAGE/SPOWER1.BMP", SprSpower1, 60, 60, 1,
                            [&](int) { return itemColor; });
  PowerUpItem = PowerUpRecord{FieldX + 100.75f, 200.5f, 150, 1, 0};
  zoDraw::ClearBackBuffer();
  // At (FieldX + 100.75, 200.5) the item draws at the truncated (FieldLeft + 100, 200).
  UpdatePowerUp();
  EXPECT_EQ(BoundsOf(itemColor), Box(Layout.FieldLeft + 100, 200, 60, 60));
  EXPECT_EQ(PoweredShotsFlag, 0);

  // Collection takes effect on the next update: both shot flags set, the item parked, idle and
  // uncollected again, and nothing drawn.
  PowerUpItem.collected = 1;
  zoDraw::ClearBackBuffer();
  UpdatePowerUp();
  EXPECT_EQ(PoweredShotsFlag, 1);
  EXPECT_EQ(FastShotsFlag, 1);
  EXPECT_EQ(PowerUpItem.active, 0);
  EXPECT_EQ(PowerUpItem.collected, 0);
  EXPECT_EQ(PowerUpItem.x, ParkX);
  EXPECT_EQ(PowerUpItem.y, ParkY);
  EXPECT_TRUE(picture_probe::BlankScreen());

  // Collected again while powered: the power stays as it is.
  PowerUpItem = PowerUpRecord{FieldX + 100, 200, 150, 1, 1};
  UpdatePowerUp();
  EXPECT_EQ(PoweredShotsFlag, 1);
  EXPECT_EQ(FastShotsFlag, 1);
}

class GameBeam : public GamePowerUp {
 protected:
  // One beam frame; the strikes it made, read from the score (500 each).
  static int BeamFrame() {
    const int32_t before = Score;
    DrawBeam();
    // Assumes nothing but DrawBeam scores during the frame.
    return (Score - before) / 500;
  }

  // Sixteen 240x280 pictures, each with its left half in picture k's FamilyA color and its right
  // half in its FamilyB color, so one pixel tells which picture and which half is drawn.
  void SetUp() override {
    GamePowerUp::SetUp();
    for (int k = 0; k < 16; k++) {
      const std::string file = "IMAGE/MYRCL" + std::to_string(51 + k) + "G.BMP";
      game_test::WriteBmp(Dir + file, 240, 280, [k](int x, int) { return HalfColor(k, x >= 120); });
      // Loads the bitmap into the sprite handle; 1 means it was swapped in.
      ASSERT_EQ(zoDraw::SwapObject(file.c_str(), Picture(k), 0), 1);
    }
    picture_probe::PaintSheet(Dir, "IMAGE/RPANEL3R.BMP", SprRpanel3r, 60, 50, 1,
                              [](int) { return PanelColor; });
    PoweredShotsFlag = FastShotsFlag = 1;
    // The fractions truncate away, so the ship counts as (sx, sy).
    Ship.x = FieldX + 150.6f;
    Ship.y = 300.4f;
  }

  static uint32_t HalfColor(int picture, bool right) {
    return CellColor(picture, right ? picture_probe::FamilyB : picture_probe::FamilyA);
  }
  // Maps 0..15 to the handles in the same order as the MYRCL51G..MYRCL66G files written in SetUp.
  static SpriteHandle Picture(int k) {
    const SpriteHandle all[16] = {SprMyrcl51g, SprMyrcl52g, SprMyrcl53g, SprMyrcl54g,
                                  SprMyrcl55g, SprMyrcl56g, SprMyrcl57g, SprMyrcl58g,
                                  SprMyrcl59g, SprMyrcl60g, SprMyrcl61g, SprMyrcl62g,
                                  SprMyrcl63g, SprMyrcl64g, SprMyrcl65g, SprMyrcl66g};
    return all[k];
  }
  // Sets the follow flag on every segment; without it the segments stay parked, as the parked-beam
  // test shows.
  static void FollowShip() {
    for (BeamSegmentRecord& s : BeamSegments) s.follow = 1;
  }
  // Unit j's top-left at (x, y), every other unit parked.
  static void PlaceUnitsAt(std::initializer_list<std::pair<float, float>> points) {
    // Every unit is parked and idle first; the given points go to units 3, 8, 13 and so on, five
    // apart.
    for (FormationUnitRecord& u : FormationUnit) {
      u.active = 0;
      u.x = ParkX;
      u.y = ParkY;
    }
    int j = 3;
    for (const auto& p : points) {
      FormationUnit[j].active = 1;
      FormationUnit[j].x = p.first;
      FormationUnit[j].y = p.second;
      j += 5;
    }
  }

  static constexpr uint32_t PanelColor = 0x10C0C0;
  const int sx = Layout.FieldLeft + 150;  // the ship's truncated position
  const int sy = 300;
};

// Two full cycles of 81 frames; c is the frame's place in its cycle, 1..81, and BeamCycle shows
// it, wrapping to 0 on the 81st.
TEST_F(GameBeam, CycleDrawsEachColumnInTurnAndStrikesFourTimes) {
  FollowShip();
  // A unit holding the left column's test point, (ship x + 30, ship y - 166).
  PlaceUnitsAt({{static_cast<float>(sx + 30 - 40), static_cast<float>(sy - 166 - 40)}});
  int totalHits = 0;
  for (int frame = 1; frame <= 2 * 81; frame++) {
    const int c = (frame - 1) % 81 + 1;
    SCOPED_TRACE("c " + std::to_string(c));
    zoDraw::ClearBackBuffer();
    const int hits = BeamFrame();
    totalHits += hits;
    EXPECT_EQ(BeamCycle, c == 81 ? 0 : c);
    // Strikes land only in frames 15, 16, 55 and 56, each striking the unit once per record of the
    // column, 16 times.
    const bool strike = c == 15 || c == 16 || c == 55 || c == 56;
    EXPECT_EQ(hits, strike ? 16 : 0);

    // The middle of each column shows its picture of the frame, or nothing.
    const uint32_t left = PixelAt(sx - 30, sy - 30);
    const uint32_t right = PixelAt(sx + 90, sy - 30);
    // The left column shows picture c - 1 in frames 1..16 and the right column picture c - 41 in
    // frames 41..56; outside those the pixels stay blank.
    if (c <= 16) {
      EXPECT_TRUE(Near(left, HalfColor(c - 1, false))) << std::hex << left;
    } else {
      EXPECT_EQ(left, 0u);
    }
    if (c >= 41 && c <= 56) {
      EXPECT_TRUE(Near(right, HalfColor(c - 41, true))) << std::hex << right;
    } else {
      EXPECT_EQ(right, 0u);
    }
    // Bounds of one half's color show where it lies: the left column's left half at (sx - 90, sy -
    // 170), the right column's right half from sx + 30, both 120x280, and the 60x50 panel at (sx,
    // sy - 160).
    if (c == 1) {
      EXPECT_EQ(BoundsOf(HalfColor(0, false)), Box(sx - 90, sy - 170, 120, 280));
    } else if (c == 56) {
      EXPECT_EQ(BoundsOf(HalfColor(15, true)), Box(sx + 30, sy - 170, 120, 280));
    } else if (c == 20) {
      EXPECT_EQ(BoundsOf(PanelColor), Box(sx, sy - 160, 60, 50));
    }
  }
  EXPECT_EQ(totalHits, 2 * 4 * 16);  // 8000 points a strike frame, 500 a hit
  // Following the ship, records 0..15 sit at sx - 90 and the rest at sx + 30, all at sy - 170.
  for (int i = 0; i < BeamSegmentCount; i++) {
    EXPECT_EQ(BeamSegments[i].x, i < 16 ? sx - 90 : sx + 30) << i;
    EXPECT_EQ(BeamSegments[i].y, sy - 170) << i;
  }
}

struct StrikeCase {
  const char* what;
  float shipY;
  float x, y;  // unit's top-left from the left column's test point
  int hits;
};

// The cases show a unit is struck when a column's point lies in its 80x80 box, borders included:
// unit x from the point minus 80 up to the point, likewise for y; a unit at y -10 can still be
// struck, one at -10.5 cannot.
TEST_F(GameBeam, StrikesOnlyAUnitWhoseBoxHoldsAColumnsPoint) {
  FollowShip();
  const float px = static_cast<float>(sx + 30);
  // From ship y 200 the test point lies at y 34, where the y -10 limit shows.
  const StrikeCase cases[] = {
      {"centred", 300, -40, -40, 16},
      {"left edge of the box", 300, 0, -40, 16},
      {"truncated onto the left edge", 300, 0.9f, -40, 16},
      {"a pixel right of the point", 300, 1, -40, 0},
      {"right edge of the box", 300, -80, -40, 16},
      {"truncated past the right edge", 300, -80.5f, -40, 0},
      {"top edge", 300, -40, 0, 16},
      {"a pixel below the point", 300, -40, 1, 0},
      {"bottom edge", 300, -40, -80, 16},
      {"past the bottom edge", 300, -40, -81, 0},
      {"unit at y -10", 200, -40, -44, 16},
      {"unit at y -10.5 is out of reach", 200, -40, -44.5f, 0},
      {"right column's point", 300, 120 - 40, -40, 16},
      {"under the picture, off the point", 300, -110, 30, 0},
  };
  for (const StrikeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Ship.y = c.shipY;
    // The left column's point lies 166 above the ship's y; from y 34 an offset of -44 puts the
    // unit at y -10.
    const float py = c.shipY - 166;
    PlaceUnitsAt({{px + c.x, py + c.y}});
    // Set to 14 so the frame's advance lands on 15, a strike frame.
    BeamCycle = 14;
    EXPECT_EQ(BeamFrame(), c.hits);
  }
  const float py = Ship.y - 166;
  // Every unit on a point is struck by all sixteen records of the column.
  PlaceUnitsAt({{px - 40, py - 40}, {px - 30, py - 20}, {px + 80, py - 40}});
  // 54 advances to 55, where both points strike, as 15 does in the cases above.
  BeamCycle = 54;
  EXPECT_EQ(BeamFrame(), 48);
}

TEST_F(GameBeam, StaysParkedUntilAPoweredMainShotSetsTheFollowFlags) {
  // Fresh from the reset: panel shown, beam parked out of sight and reach.
  PlaceUnitsAt({{static_cast<float>(sx - 10), static_cast<float>(sy - 206)}});
  int hits = 0;
  // Through a whole cycle without follow flags: no picture, the panel at (sx, sy - 160), no strike
  // on the unit centred on the left point, and BeamCycle back at 0.
  for (int frame = 1; frame <= 81; frame++) {
    zoDraw::ClearBackBuffer();
    hits += BeamFrame();
    EXPECT_EQ(PixelAt(sx - 30, sy - 30), 0u) << frame;
    EXPECT_EQ(PixelAt(sx + 90, sy - 30), 0u) << frame;
    EXPECT_TRUE(Near(PixelAt(sx, sy - 160), PanelColor)) << frame;
  }
  EXPECT_EQ(hits, 0);
  EXPECT_EQ(BeamCycle, 0);
  for (const BeamSegmentRecord& s : BeamSegments) {
    EXPECT_EQ(s.x, ShotParkX);
    EXPECT_EQ(s.y, ShotParkY);
  }

  FollowShip();
  BeamCycle = 14;
  // With the flags set the same unit is struck 16 times at frame 15.
  EXPECT_EQ(BeamFrame(), 16);
}

TEST_F(GameBeam, CycleStandsStillWhileUnpowered) {
  FollowShip();
  BeamCycle = 37;
  // With both power flags down the cycle holds at 37, nothing is drawn and no segment moves,
  // though the follow flags are set.
  PoweredShotsFlag = FastShotsFlag = 0;
  zoDraw::ClearBackBuffer();
  EXPECT_EQ(BeamFrame(), 0);
  DrawBeam();
  EXPECT_EQ(BeamCycle, 37);
  EXPECT_TRUE(picture_probe::BlankScreen());
  EXPECT_EQ(BeamSegments[0].x, ShotParkX);

  // The next item resumes it where it stood.
  PoweredShotsFlag = FastShotsFlag = 1;
  DrawBeam();
  // Power back on resumes the cycle from 37 to 38 and brings the segments to the ship.
  EXPECT_EQ(BeamCycle, 38);
  EXPECT_EQ(BeamSegments[0].x, sx - 90);
}

}  // namespace
