// The formation units' bullets and volleys: aim, arming, leaving the screen,
// the hit test and the two picture styles.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "engine/game_rand.h"
#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "game/resets.h"
#include "layout/layout.h"
#include "patterns/pool_table.h"
#include "patterns/unit_bullets.h"
#include "tests/game_fixture.h"
#include "tests/picture_probe.h"
#include "world/sprite_handles.h"
#include "world/tables_park.h"
#include "world/tables_ship.h"
#include "world/tables_units.h"

namespace {

using game_test::GameTest;
using picture_probe::BoundsOf;
using picture_probe::Box;
using picture_probe::CellColor;
using picture_probe::Nowhere;

// The layout's integers as floats, so that positions built from them compare exactly with the
// records' float fields.
const float FieldX = static_cast<float>(Layout.FieldLeft);
const float ScreenW = static_cast<float>(Layout.ScreenWidth);
const float ScreenH = static_cast<float>(Layout.ScreenHeight);

// One record per unit in the bullet pool, indexed by the unit's slot.
AngleBullet& Bullet(int32_t unit) { return AnglePool(PoolUnitBullet)[unit]; }
// Five records per unit in the volley pool, laid out unit by unit: unit 7's record 2 is entry 37.
AngleBullet& Volley(int32_t unit, int32_t k) { return AnglePool(PoolUnitVolley)[unit * 5 + k]; }

class PatternsUnitBullets : public GameTest {
 protected:
  // FrameDelta starts at zero, so a Move call only hit-tests and checks the edges unless a test
  // sets a frame time. The ship sits at (FieldX + 150, 300), so its aim point is (FieldX + 165,
  // 315).
  void SetUp() override {
    GameTest::SetUp();
    ResetPlayerTables();
    FrameDelta = 0.0f;
    ShipAlive = 1;
    Ship.x = FieldX + 150;
    Ship.y = 300;
  }
  // The unit's point, so that its muzzle lies at (x, y) off the aim point
  // (ship + 15): the bullet's muzzle is unit + (25, 50), the volley's + (25, 25).
  static void UnitAt(int32_t unit, float x, float y) {
    // Marking the unit active is all a spawner needs; its position decides the muzzle.
    FormationUnit[unit].active = 1;
    FormationUnit[unit].x = x;
    FormationUnit[unit].y = y;
  }
};

struct AimCase {
  const char* what;
  // dx and dy give the muzzle's place relative to the aim point, the other way round from this
  // offset.
  float dx, dy;  // aim point minus muzzle
  float angle;
};

TEST_F(PatternsUnitBullets, BothAimAtTheShipFromTheirMuzzles) {
  // Straight up and a muzzle right on the aim point are expected to give the same angle, 3π/2;
  // every other angle falls between −π/4 and π.
  const AimCase cases[] = {
      {"straight down", 0, 100, 1.5707964f},
      {"straight up", 0, -100, 1.5707964f + 3.1415927f},
      {"on the aim point", 0, 0, 1.5707964f + 3.1415927f},
      {"right", 100, 0, 0.0f},
      {"left", -100, 0, 3.1415927f},
      {"down and left", -100, 100, 2.3561945f},
      {"up and right", 100, -100, -0.78539819f},
  };
  for (const AimCase& c : cases) {
    SCOPED_TRACE(c.what);
    const float aimX = Ship.x + 15, aimY = Ship.y + 15;
    ResetPlayerTables();
    // Subtracting the bullet's muzzle offset (25, 50) puts the muzzle at aim − (dx, dy). For
    // "right" the unit stands at aimX − 125, so the muzzle is at aimX − 100.
    UnitAt(4, aimX - c.dx - 25, aimY - c.dy - 50);
    SpawnUnitBullet(4);
    EXPECT_EQ(Bullet(4).active, 1);
    EXPECT_EQ(Bullet(4).x, aimX - c.dx);
    EXPECT_EQ(Bullet(4).y, aimY - c.dy);
    EXPECT_FLOAT_EQ(Bullet(4).angle, c.angle);

    // The same offset for the volley, whose muzzle is only 25 below the unit.
    UnitAt(4, aimX - c.dx - 25, aimY - c.dy - 25);
    SpawnUnitVolley(4);
    for (int k = 0; k < 5; k++) {
      EXPECT_EQ(Volley(4, k).active, 1) << k;
      EXPECT_EQ(Volley(4, k).x, aimX - c.dx) << k;
      EXPECT_EQ(Volley(4, k).y, aimY - c.dy) << k;
      EXPECT_FLOAT_EQ(Volley(4, k).angle, c.angle) << k;
      // Each volley record is 20 faster than the one before it: 260, 280, 300, 320, 340.
      EXPECT_EQ(Volley(4, k).speed, 260.0f + 20 * k) << k;
    }
  }
}

TEST_F(PatternsUnitBullets, SpawnersArmOnlyIdleRecords) {
  UnitAt(2, FieldX + 100, 100);
  float minSpeed = 1e9f, maxSpeed = -1e9f;
  // Each round idles the bullet again, so every call arms it with a fresh random speed. 2000 draws
  // are expected to reach both ends of the range, 130 and 179.
  for (int i = 0; i < 2000; i++) {
    Bullet(2).active = 0;
    SpawnUnitBullet(2);
    minSpeed = std::min(minSpeed, Bullet(2).speed);
    maxSpeed = std::max(maxSpeed, Bullet(2).speed);
  }
  EXPECT_EQ(minSpeed, 130.0f);
  EXPECT_EQ(maxSpeed, 179.0f);

  // In flight: nothing changes, and no random number is drawn.
  const AngleBullet bullet = Bullet(2);
  // The random state is captured so that a spawn refused for a flying record can be shown to draw
  // nothing.
  const uint32_t seed = GameRandState();
  UnitAt(2, FieldX + 10, 10);
  SpawnUnitBullet(2);
  EXPECT_EQ(std::memcmp(&bullet, &Bullet(2), sizeof bullet), 0);
  EXPECT_EQ(GameRandState(), seed);

  // The first call arms the idle volley. The second, from a new place, must leave all of it as it
  // was.
  SpawnUnitVolley(2);
  const AngleBullet first = Volley(2, 0);
  UnitAt(2, FieldX + 200, 50);
  SpawnUnitVolley(2);
  EXPECT_EQ(std::memcmp(&first, &Volley(2, 0), sizeof first), 0);
  EXPECT_EQ(GameRandState(), seed);
}

TEST_F(PatternsUnitBullets, BulletArmedAboveTheScreenIsRetiredAtOnce) {
  // A frame time is set so that the Move call goes through the whole frame, edge check included.
  FrameDelta = 1.0f / 60;
  // The muzzle 50 below the unit is still more than 30 above the screen.
  UnitAt(0, FieldX + 100, -90);
  SpawnUnitBullet(0);
  MoveUnitBullet(0);
  EXPECT_EQ(Bullet(0).active, 0);
  EXPECT_EQ(Bullet(0).x, ParkX);
  EXPECT_EQ(Bullet(0).y, ParkY);
  // Armed again on the next frame of the window, once low enough to stay.
  UnitAt(0, FieldX + 100, -70);
  SpawnUnitBullet(0);
  MoveUnitBullet(0);
  EXPECT_EQ(Bullet(0).active, 1);

  // A parked unit arms at its parking place: retired in the same frame.
  FormationUnit[1] = FormationUnitRecord{};
  FormationUnit[1].x = ParkX;
  FormationUnit[1].y = ParkY;
  SpawnUnitBullet(1);
  MoveUnitBullet(1);
  EXPECT_EQ(Bullet(1).active, 0);
  SpawnUnitVolley(1);
  MoveUnitVolley(1);
  for (int k = 0; k < 5; k++) EXPECT_EQ(Volley(1, k).active, 0) << k;

  // A volley whose first record starts above the screen rests where it is.
  UnitAt(3, FieldX + 100, -70);
  SpawnUnitVolley(3);
  MoveUnitVolley(3);
  for (int k = 0; k < 5; k++) {
    EXPECT_EQ(Volley(3, k).active, 0) << k;
    EXPECT_NE(Volley(3, k).y, ParkY) << k;
  }
}

struct EdgeCase {
  const char* what;
  float x, y;
  bool retired;
};

TEST_F(PatternsUnitBullets, BulletRetiresPastTheScreenAndMargin) {
  // Both screen edges and the 30 px margins count as inside; half a pixel past any of them retires
  // the bullet.
  const EdgeCase cases[] = {
      {"right edge", ScreenW, 100, false},     {"past it", ScreenW + 0.5f, 100, true},
      {"left margin", -30, 100, false},        {"past it", -30.5f, 100, true},
      {"top margin", 100, -30, false},         {"past it", 100, -30.5f, true},
      {"bottom edge", 100, ScreenH, false},    {"past it", 100, ScreenH + 0.5f, true},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Speed 100 with a zero frame time, so the bullet stays where it is placed and only the edge
    // test acts on it.
    Bullet(6) = AngleBullet{3, 0, c.x, c.y, 0, 100, 1};
    MoveUnitBullet(6);
    EXPECT_EQ(Bullet(6).active, c.retired ? 0 : 1);
    EXPECT_EQ(Bullet(6).x, c.retired ? ParkX : c.x);
    EXPECT_EQ(Bullet(6).y, c.retired ? ParkY : c.y);
    // Retiring never touches the animation frame.
    EXPECT_EQ(Bullet(6).frame, 3);
  }
}

TEST_F(PatternsUnitBullets, VolleyRetiresAsOneWhenItsFirstRecordLeaves) {
  FrameDelta = 0.25f;
  // Flying right, the faster records already past the edge.
  for (int k = 0; k < 5; k++) {
    // The records start 30 apart. Records 3 and 4 are already past the right edge, at ScreenW + 20
    // and ScreenW + 50.
    Volley(7, k) = AngleBullet{0, 0, ScreenW - 70 + 30.0f * k, 100, 0, 260.0f + 20 * k, 1};
  }
  MoveUnitVolley(7);
  // Record 0 moves 260 × 0.25 = 65, from ScreenW − 70 to ScreenW − 5, so the volley still flies.
  EXPECT_EQ(Volley(7, 0).x, ScreenW - 5);
  for (int k = 0; k < 5; k++) EXPECT_EQ(Volley(7, k).active, 1) << k;

  MoveUnitVolley(7);
  // Record 0 is off now: all five rest where they are, none parked.
  for (int k = 0; k < 5; k++) {
    EXPECT_EQ(Volley(7, k).active, 0) << k;
    // Each record took two steps before it stopped. For record 4 that is ScreenW + 50 + 2 × 340 /
    // 4 = ScreenW + 220.
    EXPECT_EQ(Volley(7, k).x, ScreenW - 70 + 30.0f * k + 2 * (260.0f + 20 * k) / 4) << k;
    EXPECT_EQ(Volley(7, k).y, 100.0f) << k;
  }
  // At rest off screen it stays put until armed again.
  MoveUnitVolley(7);
  // A third move leaves the resting volley where it was.
  EXPECT_EQ(Volley(7, 4).x, ScreenW - 70 + 120 + 2 * 340.0f / 4);
  UnitAt(7, FieldX + 100, 100);
  SpawnUnitVolley(7);
  for (int k = 0; k < 5; k++) EXPECT_EQ(Volley(7, k).active, 1) << k;
}

struct HitCase {
  const char* what;
  float dx, dy;  // record minus ship
  bool bulletHits, volleyHits;
};

TEST_F(PatternsUnitBullets, HitBoxesAndOnlyFlyingRecordsHit) {
  // Both boxes run from 10 to 30 px right of the ship, with their edges counted as inside. Down
  // from the ship, the bullet's box spans 20–30 and the volley's spans 10–30.
  const HitCase cases[] = {
      {"top-left of the bullet box", 10, 20, true, true},
      {"bottom-right", 30, 30, true, true},
      {"left of both", 9.5f, 25, false, false},
      {"right of both", 30.5f, 25, false, false},
      {"above the bullet box", 20, 19.5f, false, true},
      {"top of the volley box", 20, 10, false, true},
      {"above the volley box", 20, 9.5f, false, false},
      {"below both", 20, 30.5f, false, false},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.what);
    const float x = Ship.x + c.dx, y = Ship.y + c.dy;
    // Each place is tried with a flying record and then with an idle one; only the flying one may
    // kill the ship.
    for (int32_t active : {1, 0}) {
      ShipAlive = 1;
      Bullet(5) = AngleBullet{0, 0, x, y, 0, 100, active};
      MoveUnitBullet(5);
      EXPECT_EQ(ShipAlive, c.bulletHits && active ? 0 : 1) << "bullet, active " << active;

      ShipAlive = 1;
      // The other four records stand far above the ship, so any hit must come from record 3. A
      // record other than the first can still hit.
      for (int k = 0; k < 5; k++) Volley(5, k) = AngleBullet{0, 0, ScreenW / 2, 100, 0, 100, active};
      Volley(5, 3).x = x;
      Volley(5, 3).y = y;
      MoveUnitVolley(5);
      EXPECT_EQ(ShipAlive, c.volleyHits && active ? 0 : 1) << "volley, active " << active;
    }
  }
  // A hit leaves the bullet flying.
  ShipAlive = 1;
  Bullet(5) = AngleBullet{0, 0, Ship.x + 20, Ship.y + 25, 0, 100, 1};
  MoveUnitBullet(5);
  EXPECT_EQ(ShipAlive, 0);
  EXPECT_EQ(Bullet(5).active, 1);
}

struct StyleCase {
  const char* what;
  bool volley;
  int32_t style;
  int dx, dy, size;  // picture's offset from the record and its size
  bool animated;
};

TEST_F(PatternsUnitBullets, StylesDrawTheirPictureAtTheirOffset) {
  // Both sheets take their colours from the same cell numbering. The round pictures come from the
  // second family, so they never match a pellet cell.
  const auto pellet = [](int k) { return CellColor(k, picture_probe::FamilyA); };
  const uint32_t round301 = CellColor(0, picture_probe::FamilyB);
  const uint32_t round302 = CellColor(1, picture_probe::FamilyB);
  picture_probe::PaintSheet(Dir, "IMAGE/VAL16241.BMP", SprVal16241, 16, 16, 24, pellet);
  picture_probe::PaintSheet(Dir, "IMAGE/VALL301.BMP", SprVall301, 30, 30, 1,
                            [&](int) { return round301; });
  picture_probe::PaintSheet(Dir, "IMAGE/VALL302.BMP", SprVall302, 30, 30, 1,
                            [&](int) { return round302; });

  const StyleCase cases[] = {
      {"bullet, animated", false, 0, 0, 0, 16, true},
      {"bullet, round", false, 1, -5, -5, 30, false},
      {"volley, animated", true, 0, 2, 2, 16, true},
      {"volley, round", true, 1, -5, -5, 30, false},
  };
  // The fractions are dropped when drawn: the picture lands on (FieldLeft + 100, 200) plus the
  // style's offset.
  const float x = FieldX + 100.75f, y = 200.5f;
  const int ix = Layout.FieldLeft + 100, iy = 200;
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.what);
    AngleBullet& r = c.volley ? Volley(9, 2) : Bullet(9);
    r = AngleBullet{23, 0, x, y, 0, 100, 1};
    zoDraw::ClearBackBuffer();
    if (c.volley) {
      DrawUnitVolley(9, c.style);
    } else {
      DrawUnitBullet(9, c.style);
    }
    // Bullets use the second round picture and volleys the first.
    const uint32_t color = c.animated ? pellet(23) : c.volley ? round301 : round302;
    EXPECT_EQ(BoundsOf(color), Box(ix + c.dx, iy + c.dy, c.size, c.size));
    // The sheet runs one frame per draw and wraps after its 24th.
    EXPECT_EQ(r.frame, c.animated ? 0 : 23);
    if (c.animated) {
      zoDraw::ClearBackBuffer();
      if (c.volley) {
        DrawUnitVolley(9, c.style);
      } else {
        DrawUnitBullet(9, c.style);
      }
      EXPECT_EQ(BoundsOf(pellet(0)), Box(ix + c.dx, iy + c.dy, 16, 16));
      EXPECT_EQ(r.frame, 1);
    }
    // Idling the record keeps it out of the next case's picture.
    r.active = 0;
  }

  // Idle records and unknown styles draw nothing.
  Bullet(9) = AngleBullet{4, 0, x, y, 0, 100, 0};
  for (int k = 0; k < 5; k++) Volley(9, k) = AngleBullet{4, 0, x, y, 0, 100, 0};
  zoDraw::ClearBackBuffer();
  DrawUnitBullet(9, 0);
  DrawUnitVolley(9, 1);
  Bullet(9).active = 1;
  Volley(9, 0).active = 1;
  // Styles 2, −1 and INT_MAX match no picture. They must draw nothing and leave the frame at 4.
  for (int32_t style : {2, -1, INT_MAX}) {
    DrawUnitBullet(9, style);
    DrawUnitVolley(9, style);
  }
  EXPECT_TRUE(picture_probe::BlankScreen());
  EXPECT_EQ(Bullet(9).frame, 4);
  EXPECT_EQ(Volley(9, 0).frame, 4);
}

TEST_F(PatternsUnitBullets, SlotsOutsideTheTableDoNothing) {
  FrameDelta = 0.25f;
  // Every unit is active and time runs, so a call that reached any pool entry would arm, move or
  // draw something.
  for (FormationUnitRecord& u : FormationUnit) u.active = 1;
  // A byte copy of the whole record table, so that any write through a bad slot shows.
  AngleBullet before[AngleRecordCount];
  std::memcpy(before, AngleRecords, sizeof before);
  zoDraw::ClearBackBuffer();
  // One slot just past each end of the table, plus the two extremes of int32_t.
  for (int32_t slot : {-1, FormationUnitCount, INT_MIN, INT_MAX}) {
    SpawnUnitBullet(slot);
    SpawnUnitVolley(slot);
    MoveUnitBullet(slot);
    MoveUnitVolley(slot);
    DrawUnitBullet(slot, 0);
    DrawUnitVolley(slot, 0);
  }
  EXPECT_EQ(std::memcmp(before, AngleRecords, sizeof before), 0);
  EXPECT_TRUE(picture_probe::BlankScreen());
  EXPECT_EQ(ShipAlive, 1);
}

}  // namespace
