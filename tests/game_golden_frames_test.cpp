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
#include "tests/game_fixture.h"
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

// The expected hash of a frame in each build the tests are made for: a layout,
// or "2011" for the earlier revision (640x480 in 16-bit colour).
struct LayoutHash {
  const char* layout;
  uint64_t hash;
};

std::string BuildName() { return Revision2011 ? "2011" : Layout.name; }

template <int N>
void CheckFrame(const char* name, const LayoutHash (&expectedByLayout)[N]) {
  // Written before the comparison, so a layout's first frame can be looked at.
  if (const char* dir = std::getenv("SHOOTER_GOLDEN_DUMP")) {
    WriteBmp24(std::string(dir) + "/" + name + ".bmp", zoDraw::BackBufferPixels(),
               zoDraw::ScreenWidth, zoDraw::ScreenHeight);
  }
  uint64_t expected = 0;
  for (const LayoutHash& e : expectedByLayout) {
    if (e.layout == BuildName()) expected = e.hash;
  }
  uint64_t actual = FrameHash();
  ASSERT_NE(expected, 0u) << "no golden frame for " << BuildName() << "; this one's hash 0x"
                          << std::hex << actual;
  EXPECT_EQ(actual, expected) << name << " hash 0x" << std::hex << actual;
}

class GoldenFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    game_test::ResetEveryModule();
    plat::headless::SetProgramDir(SHOOTER_BUILD_DIR);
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
                                 {"360x480", 0xe8ae7e41ef431601ull},
                                 {"360x600", 0x7d25923707f06e01ull},
                                 {"2011", 0x56ee6eee96b94cfaull}};
  CheckFrame("title", expected);
}

TEST_F(GoldenFrames, RankingBoardWithTheFirstHighScore) {
  zoDraw::ClearBackBuffer();
  DrawRanking();
  const LayoutHash expected[] = {{"640x480", 0x7f52c4c26b8a6e0full},
                                 {"800x600", 0xc66706039b3c878full},
                                 {"360x480", 0x8e951d86fbef738full},
                                 {"360x600", 0xe52ded6d647c438full},
                                 {"2011", 0xee22dbfeb4a6be2full}};
  CheckFrame("ranking", expected);
}

}  // namespace
