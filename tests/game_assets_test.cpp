// Start-up: the display, every picture and sound in list order, the first state.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "game/assets.h"
#include "game/game_state.h"
#include "game/shell.h"
#include "layout/layout.h"
#include "platform/headless/headless.h"
#include "tests/game_fixture.h"
#include "world/sprite_handles.h"

#ifndef SHOOTER_BUILD_DIR
#define SHOOTER_BUILD_DIR "."
#endif

namespace {

using game_test::GameTest;

struct Loaded {
  const char* file;
  SpriteHandle* handle;
};

#define LOADED_ENTRY(handle, file) {file, &handle},
const Loaded LoadOrder[] = {SPRITE_FILES(LOADED_ENTRY)};
#undef LOADED_ENTRY
constexpr int32_t LoadCount = sizeof(LoadOrder) / sizeof(LoadOrder[0]);

// Slots 0..3 are the engine's own; pictures take 4 onwards in list order.
constexpr int32_t FirstPictureSlot = 4;

TEST_F(GameTest, EveryPictureTakesTheNextSlotInListOrder) {
  ASSERT_EQ(LoadCount, 238);
  for (int32_t i = 0; i < LoadCount; i++) {
    EXPECT_EQ(*LoadOrder[i].handle, FirstPictureSlot + i) << LoadOrder[i].file;
  }
  EXPECT_EQ(SprCoin1, 4);
  EXPECT_EQ(SprVal402 + 1, SprVal402b);
  EXPECT_EQ(SprContinu1, 241);
  // The sounds come between the 224th and the 225th picture, in their own table.
  EXPECT_EQ(SndShot, 0);
  EXPECT_EQ(SndBom, 1);
}

TEST_F(GameTest, StartUpEndsOnTheTitleWithTheFirstHighScore) {
  EXPECT_EQ(HighScore, 500);
  EXPECT_EQ(GameState, StateTitle);
  EXPECT_EQ(PreviousState, 0);
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(Energy, 999);
  EXPECT_EQ(zoDraw::ScreenWidth, Layout.ScreenWidth);
  EXPECT_EQ(zoDraw::ScreenHeight, Layout.ScreenHeight);
  EXPECT_EQ(ClipRect.left, Layout.FieldLeft);
  EXPECT_EQ(ClipRect.top, 0);
  EXPECT_EQ(ClipRect.right, Layout.FieldLeft + 360);
  EXPECT_EQ(ClipRect.bottom, Layout.ScreenHeight);
}

// A missing file costs one error box and its own handle; its slot stays named,
// so every later picture keeps its place.
TEST(GameAssetsMissing, OneMissingFileGivesOneBoxAndLoadingGoesOn) {
  const struct {
    const char* file;
    int32_t index;  // in the picture list; -1 for a sound
  } cases[] = {
      {"IMAGE/COIN1.BMP", 0},
      {"IMAGE/FBOM1.BMP", 89},
      {"IMAGE/ZFIRE2.BMP", 223},
      {"IMAGE/CONTINU1.BMP", 237},
      {"SOUND/SHOT.WAV", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    game_test::ResetEveryModule();
    const std::string dir = game_test::MakeProgramDir(c.file);
    plat::headless::SetProgramDir(dir);
    LoadGameAssets();

    EXPECT_EQ(plat::headless::Boxes().size(), 1u);
    for (int32_t i = 0; i < LoadCount; i++) {
      const int32_t expected = i == c.index ? 0 : FirstPictureSlot + i;
      EXPECT_EQ(*LoadOrder[i].handle, expected) << LoadOrder[i].file;
    }
    if (c.index == -1) {
      EXPECT_NE(SndBom, SndShot);
    }
    EXPECT_EQ(HighScore, 500);
    EXPECT_EQ(GameState, StateTitle);

    if (!zoSystem::HasQuit()) zoSystem::Quit();
    zoSystem::ResetState();
    game_test::RemoveProgramDir(dir);
  }
}

// The stand-in files the build makes must all load.
TEST(GameAssetsBuilt, TheBuildsFilesAllLoad) {
  struct stat st;
  const std::string dir = std::string(SHOOTER_BUILD_DIR) + "/";
  ASSERT_EQ(stat((dir + "IMAGE/CONTINU1.BMP").c_str(), &st), 0) << "no stand-in files in " << dir;
  game_test::ResetEveryModule();
  plat::headless::SetProgramDir(dir);
  LoadGameAssets();
  EXPECT_TRUE(plat::headless::Boxes().empty());
  for (int32_t i = 0; i < LoadCount; i++) {
    EXPECT_EQ(*LoadOrder[i].handle, FirstPictureSlot + i) << LoadOrder[i].file;
  }
  if (!zoSystem::HasQuit()) zoSystem::Quit();
  zoSystem::ResetState();
}

}  // namespace
