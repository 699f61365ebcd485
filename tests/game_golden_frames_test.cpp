// Whole frames of each layout drawn from the stand-in assets, compared
// by hash. The assets are generated deterministically, so a changed hash means
// a changed picture: look at the frame (SHOOTER_GOLDEN_DUMP=dir writes it as a
// BMP) and only then take the new hash.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "game/assets.h"
#include "game/game_state.h"
#include "game/ranking.h"
#include "game/shell.h"
#include "game/states.h"
#include "layout/layout.h"
#include "platform/headless/headless.h"
#include "tools/bmp_file.h"

namespace {

uint64_t FrameHash() {
  const uint32_t* p = zoDraw::BackBufferPixels();
  uint64_t h = 1469598103934665603ull;
  if (!p) return 0;
  size_t n = static_cast<size_t>(zoDraw::ScreenWidth) * static_cast<size_t>(zoDraw::ScreenHeight);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i] & 0x00FFFFFFu;
    h *= 1099511628211ull;
  }
  return h;
}

// The expected hash of a frame in each layout the tests are built for.
struct LayoutHash {
  const char* layout;
  uint64_t hash;
};

template <int N>
void CheckFrame(const char* name, const LayoutHash (&expectedByLayout)[N]) {
  uint64_t expected = 0;
  for (const LayoutHash& e : expectedByLayout) {
    if (std::string(e.layout) == Layout.name) expected = e.hash;
  }
  ASSERT_NE(expected, 0u) << "no golden frame for layout " << Layout.name;
  uint64_t actual = FrameHash();
  if (const char* dir = std::getenv("SHOOTER_GOLDEN_DUMP")) {
    WriteBmp24(std::string(dir) + "/" + name + ".bmp", zoDraw::BackBufferPixels(),
               zoDraw::ScreenWidth, zoDraw::ScreenHeight);
  }
  EXPECT_EQ(actual, expected) << name << " hash 0x" << std::hex << actual;
}

class GoldenFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::headless::Reset();
    plat::headless::SetProgramDir(SHOOTER_BUILD_DIR);
    zoSystem::ResetState();
    ScreenTransition = ScreenTransitionRecord{0, 0, 0, 0};
    LoadGameAssets();
    ASSERT_TRUE(plat::headless::Boxes().empty()) << plat::headless::Boxes()[0];
  }
  void TearDown() override {
    zoSystem::Quit();
    zoSystem::ResetState();
  }
};

TEST_F(GoldenFrames, Title) {
  StateEntered = 1;
  RunTitle();
  const LayoutHash expected[] = {{"640x480", 0x37231afcce42cae1ull},
                                 {"800x600", 0x9cb4f1ad2a83e5e1ull},
                                 {"360x480", 0xe8ae7e41ef431601ull}};
  CheckFrame("title", expected);
}

TEST_F(GoldenFrames, RankingBoardWithTheFirstHighScore) {
  zoDraw::ClearBackBuffer();
  DrawRanking();
  const LayoutHash expected[] = {{"640x480", 0x7f52c4c26b8a6e0full},
                                 {"800x600", 0xc66706039b3c878full},
                                 {"360x480", 0x8e951d86fbef738full}};
  CheckFrame("ranking", expected);
}

}  // namespace
