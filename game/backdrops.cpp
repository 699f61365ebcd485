#include "game/backdrops.h"

#include <cstdint>
#include <limits>

#include "engine/game_rand.h"
#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "game/game_state.h"
#include "layout/layout.h"
#include "patterns/pool_core.h"
#include "world/sprite_handles.h"
#include "world/tables_backdrop.h"
#include "world/tables_park.h"

namespace {

constexpr float Forever = std::numeric_limits<float>::infinity();

// A scrolling speed that holds while the stage clock lies in [from, to].
struct SpeedBand {
  float from, to;
  int32_t speed;  // px/s
};

constexpr int32_t MaxBands = 9;

// A strip's picture and its speed over the stage. Every band that holds the
// clock applies, so where two bands share a bound their speeds add in that frame.
struct StripScroll {
  const SpriteHandle* sprite;
  int32_t bandCount;
  SpeedBand bands[MaxBands];
};

// Indexed by the strip numbers of tables_backdrop.h.
const StripScroll StripScrolls[StripCount] = {
    // bottom: shared by both stages, so it runs on whichever stage's clock
    {&SprBback8s, 9, {{0, 500, 150}, {500, 530, 200}, {530, 560, 300}, {560, 590, 400},
                      {590, 620, 300}, {620, 650, 400}, {650, 1000, 250}, {1000, 1150, 200},
                      {1150, Forever, 150}}},
    // stage-1 middle: rushes between clock 500 and 1000
    {&SprBback3s, 9, {{0, 500, 140}, {500, 530, 150}, {530, 560, 250}, {560, 590, 350},
                      {590, 620, 450}, {620, 650, 550}, {650, 1000, 650}, {1000, 1150, 300},
                      {1150, Forever, 150}}},
    // stage-1 top
    {&SprBback1s, 1, {{-Forever, Forever, 130}}},
    // stage-2 middle: rushes between clock 400 and 1000
    {&SprBback4s, 9, {{0, 400, 180}, {400, 450, 200}, {450, 500, 250}, {500, 550, 320},
                      {550, 600, 390}, {600, 650, 450}, {650, 1000, 400}, {1000, 1150, 360},
                      {1150, Forever, 240}}},
    // stage-2 top
    {&SprBback2s, 1, {{-Forever, Forever, 100}}},
};

constexpr int32_t TileWidth = 360;
constexpr int32_t TileHeight = 480;

int32_t StripSpeed(const StripScroll& scroll, float clock) {
  int32_t speed = 0;
  for (int32_t b = 0; b < scroll.bandCount; b++) {
    const SpeedBand& band = scroll.bands[b];
    if (clock >= band.from && clock <= band.to) speed += band.speed;
  }
  return speed;
}

// Draws every tile where it stands, puts it on the field's left edge and
// scrolls it down.
void ScrollStrip(int32_t strip) {
  const StripScroll& scroll = StripScrolls[strip];
  BackdropTile* tiles = BackdropStrips[strip].tile;
  const float step = static_cast<float>(StripSpeed(scroll, StageClock)) * FrameDelta;
  const float fieldLeft = static_cast<float>(Layout.FieldLeft);
  // A tile wholly above or below the clip rectangle would be clipped to nothing;
  // skipping its draw saves some 24,000 empty blits a frame. Of the 5,000
  // tiles about two are near the field, so each row is first tested as
  // stored, against bounds a pixel wider than the clip rectangle, and only a
  // tile that passes is converted and tested exactly. A row beyond the int32
  // range converts to the range's end, so a top bound out there is left out;
  // a NaN row passes on to the exact test. One pass tests and moves the
  // tiles: the strips fall out of the cache between frames, and a second pass
  // would read them all again.
  const int64_t clipTop = ClipRect.top;
  const int64_t clipBottom = ClipRect.bottom;
  const double surelyBelow = static_cast<double>(clipBottom) + 1.0;
  const int64_t surelyAboveRow = clipTop - TileHeight - 1;
  const double surelyAbove =
      surelyAboveRow >= std::numeric_limits<int32_t>::min() ? static_cast<double>(surelyAboveRow) : -Forever;
  for (int32_t i = 0; i < BackdropTileCount; i++) {
    BackdropTile& tile = tiles[i];
    const double row = tile.y;
    if (!(row >= surelyBelow || row <= surelyAbove)) {
      const int32_t y = ScreenInt(tile.y);
      if (y < clipBottom && static_cast<int64_t>(y) + TileHeight > clipTop) {
        zoDraw::DrawObject(ScreenInt(tile.x), y, *scroll.sprite, 0, 0, TileWidth, TileHeight);
      }
    }
    tile.x = fieldLeft;
    tile.y = tile.y + step;
  }
}

// The ground base stands still for the first 7 s of stage 1, scrolls until
// clock 1000 and is put away once it has left the field.
constexpr float BaseMoveFrom = 140.0f;
constexpr float BaseMoveTo = 1000.0f;
constexpr float BaseSpeed = 150.0f;      // px/s
constexpr float BaseGoneBelow = 650.0f;  // the same in every layout
constexpr int32_t BaseSize = 360;

// A star is one 3x10 column of the MYMY sheet; kind k picks the k-th column.
constexpr int32_t StarKinds = 7;
constexpr int32_t StarSheetLeft = 139;
constexpr int32_t StarSheetTop = 70;
constexpr int32_t StarWidth = 3;
constexpr int32_t StarHeight = 10;
constexpr int32_t StarRespawnWidth = 640;  // x 0..639 in every layout
constexpr int32_t StarRespawnBand = 50;    // y -49..0

}  // namespace

void DrawBottomStrip() { ScrollStrip(StripBottom); }
void DrawStage1MiddleStrip() { ScrollStrip(StripStage1Middle); }
void DrawStage1TopStrip() { ScrollStrip(StripStage1Top); }
void DrawStage2MiddleStrip() { ScrollStrip(StripStage2Middle); }
void DrawStage2TopStrip() { ScrollStrip(StripStage2Top); }

void DrawBaseBackdrop() {
  zoDraw::DrawObject(ScreenInt(BaseBackdrop.x), ScreenInt(BaseBackdrop.y), SprKiti01, 0, 0, BaseSize,
                     BaseSize);
  BaseBackdrop.x = static_cast<float>(Layout.FieldLeft);
  if (StageClock >= BaseMoveFrom && StageClock <= BaseMoveTo) {
    BaseBackdrop.y = BaseBackdrop.y + BaseSpeed * FrameDelta;
  }
  if (BaseBackdrop.y > BaseGoneBelow) {
    BaseBackdrop.x = BaseParkX;
    BaseBackdrop.y = BaseParkY;
  }
}

void UpdateStarField(int32_t spread, int32_t base) {
  const float bottom = static_cast<float>(Layout.ScreenHeight);
  for (StarRecord& star : Star) {
    if (star.kind >= 0 && star.kind < StarKinds) {
      const int32_t left = StarSheetLeft + StarWidth * star.kind;
      zoDraw::DrawObject(ScreenInt(star.x), ScreenInt(star.y), SprMymy, left, StarSheetTop,
                         left + StarWidth, StarSheetTop + StarHeight);
    }
    star.y = star.y + star.fallSpeed * FrameDelta;
    if (star.y > bottom) {
      // One draw per statement keeps a seeded run the same with every compiler.
      star.kind = GameRand() % StarKinds;
      star.x = static_cast<float>(GameRand() % StarRespawnWidth);
      star.y = static_cast<float>(-(GameRand() % StarRespawnBand));
      const int32_t r = GameRand();
      // A spread of 0 would divide by zero: such a star falls at the base speed.
      const int64_t extra = spread != 0 ? r % spread : 0;
      star.fallSpeed = static_cast<float>(static_cast<int64_t>(base) + extra);
    }
  }
}
