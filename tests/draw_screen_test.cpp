// Display start-up and shutdown: each failing step shows its own message and
// stops there, and nothing drawn afterwards can crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zoDraw.h"
#include "platform/plat_window.h"
#include "tests/draw_fixtures.h"

namespace {

using drawtest::DisplayTest;

// Uses DisplayTest as it is, adding no members.
class ScreenTest : public DisplayTest {};

TEST_F(ScreenTest, EachFailingStepShowsItsMessageAndStopsThere) {
  struct Case {
    const char* failure;
    int32_t presentation;
    const char* message;
    bool modeAsked;        // the display mode step ran
    bool backBufferMade;   // the back buffer step ran
  };
  // The display mode is only asked for in full screen, and only after the cooperative step has
  // passed. The clipper steps fail only in the windowed cases, and they come after the back buffer
  // exists. Each object failure leaves the back buffer made.
  const Case cases[] = {
      {"display", PresentationFullscreen, "DirectDrawが使用できません", false, false},
      {"coop", PresentationFullscreen, "フルスクリーン化できません", false, false},
      {"coop", PresentationWindowed, "フルスクリーン化できません", false, false},
      {"mode", PresentationFullscreen, "解像度が変更できません", true, false},
      {"primary", PresentationFullscreen, "表画面が生成できません", true, false},
      {"backbuffer", PresentationFullscreen, "裏画面が生成できません", true, false},
      {"clipper", PresentationWindowed, "クリップが生成できません", false, true},
      {"clipper-window", PresentationWindowed, "クリップにウィンドウハンドルを設定できません", false, true},
      {"clipper-attach", PresentationWindowed, "表画面をクリップできません", false, true},
      {"object0", PresentationFullscreen, "Bufferスプライトが生成できません", true, true},
      {"object1", PresentationWindowed, "Screenスプライトが生成できません", false, true},
      {"object2", PresentationFullscreen, "Fontスプライトが生成できません", true, true},
      {"object3", PresentationFullscreen, "Fontバッファスプライトが生成できません", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    // The headless platform and the system state are reset for each case. The program directory is
    // set again afterwards, before the case's failure is armed.
    plat::headless::Reset();
    zoSystem::ResetState();
    plat::headless::SetProgramDir(dir_);
    plat::headless::AddFailure(c.failure);
    PresentationMode = c.presentation;
    zoSystem::SetWait(1, 0);  // Screen's last steps would clear it

    // Screen returns 0 at every failing step.
    EXPECT_EQ(zoDraw::Screen(640, 480, 1), 0);
    ASSERT_EQ(plat::headless::Boxes().size(), 1u);
    // Each box is recorded as its title and text joined by '|'.
    EXPECT_EQ(plat::headless::Boxes()[0], std::string("エラー発生|zoDraw::Screen : ") + c.message);
    EXPECT_EQ(plat::headless::DisplayModes().size(), c.modeAsked ? 1u : 0u);
    EXPECT_EQ(zoSystem::WaitDone(1), 1) << "the engine start-up after the failure ran";

    // Nothing that follows may crash or reach the screen.
    EXPECT_EQ(zoDraw::ClearBackBuffer(), DrawFailed);
    zoDraw::DrawObject(150, 10, 0, 0, 0, 32, 32);
    zoDraw::DrawObjectOpaque(150, 10, 1, 0, 0, 32, 32);
    zoDraw::CaptureToObject(1, 0, 0, 640, 480);
    zoDraw::StartTransition(26);
    zoDraw::Present();
    zoDraw::CreateTextFont(1, 12, 0, 0, 0, 0);
    zoDraw::SetTextColors(0xFFFFFF, 0x800000, 0);
    zoDraw::PrintText(200, 180, "スタッフ");
    zoDraw::ReleaseTextFont();
    // No frame reaches the screen after a failed start.
    EXPECT_EQ(plat::headless::PresentedFrames(), 0);
    // No present can count a transition down, so none starts: keys stay live.
    EXPECT_EQ(ScreenTransition.step, 0);
    plat::PostMessage(plat::Message{plat::MsgKeyDown, plat::VkLeft, 0, 0});
    plat::Message m;
    ASSERT_TRUE(plat::PeekMessage(&m));
    int32_t key = KeyUp;
    zoSystem::ReadKey(plat::VkLeft, key);
    EXPECT_EQ(key, KeyPressed);
    // A back buffer pointer remains exactly where the back buffer step ran.
    EXPECT_EQ(zoDraw::BackBufferPixels() != nullptr, c.backBufferMade);
    zoDraw::Release();
    // ScreenTransition is global, so it is cleared here so that the next case starts with no
    // transition.
    ScreenTransition = ScreenTransitionRecord{0, 0, 0, 0};
  }
}

TEST_F(ScreenTest, SuccessfulStartSetsTheTableAndClip) {
  // A successful start shows no box. The first four slots are 640 by 480 internal surfaces with
  // fixed names, and every picture slot from FirstPictureSlot up is empty.
  Start();
  EXPECT_TRUE(plat::headless::Boxes().empty());
  const char* const names[4] = {"内部用１", "内部用２", "内部用３", "内部用４"};
  for (int32_t i = 0; i < 4; ++i) {
    int32_t w = 0, h = 0;
    EXPECT_NE(zoDraw::ObjectPixels(i, &w, &h), nullptr);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_STREQ(zoDraw::ObjectName(i), names[i]);
  }
  for (int32_t i = FirstPictureSlot; i < SpriteSlotCount; ++i) {
    EXPECT_EQ(zoDraw::ObjectPixels(i, nullptr, nullptr), nullptr);
    EXPECT_STREQ(zoDraw::ObjectName(i), "");
  }
  // The present copies the whole 640 by 480 back buffer.
  EXPECT_EQ(PresentSource.right, 640);
  EXPECT_EQ(PresentSource.bottom, 480);
}

TEST_F(ScreenTest, DisplayModeDepthFollowsTheDesktopInFullScreenOnly) {
  // In full screen one mode is asked for, at the desktop's depth. Release restores that mode once
  // and minimises the window; windowed mode does neither.
  plat::headless::SetDesktopDepth(24);
  Start(PresentationFullscreen);
  ASSERT_EQ(plat::headless::DisplayModes().size(), 1u);
  EXPECT_EQ(plat::headless::DisplayModes()[0].width, 640);
  EXPECT_EQ(plat::headless::DisplayModes()[0].height, 480);
  EXPECT_EQ(plat::headless::DisplayModes()[0].depth, 24);
  zoDraw::Release();
  EXPECT_EQ(plat::headless::DisplayModeRestores(), 1);
  EXPECT_TRUE(plat::headless::WindowMinimized());

  // Reset between the two halves so that the mode counters start again from zero.
  plat::headless::Reset();
  Start(PresentationWindowed);
  EXPECT_TRUE(plat::headless::DisplayModes().empty());
  zoDraw::Release();
  EXPECT_EQ(plat::headless::DisplayModeRestores(), 0);
  EXPECT_FALSE(plat::headless::WindowMinimized());
}

TEST_F(ScreenTest, ReleaseInFullScreenMinimisesEvenWithoutADevice) {
  plat::headless::AddFailure("display");
  PresentationMode = PresentationFullscreen;
  // With the display step failing no mode was ever set, so Release restores none but still
  // minimises.
  EXPECT_EQ(zoDraw::Screen(640, 480, 1), 0);
  zoDraw::Release();
  EXPECT_TRUE(plat::headless::WindowMinimized());
  EXPECT_EQ(plat::headless::DisplayModeRestores(), 0);
}

TEST_F(ScreenTest, SixteenBitDisplayQuantisesPicturesAndKeysNearBlack) {
  // A 16-bit desktop: colours keep their top 5-6-5 bits, and a colour too dark
  // for them becomes black and therefore transparent.
  plat::headless::SetDesktopDepth(16);
  // The first colour, 0x040204, keeps 0x04>>3, 0x02>>2 and 0x04>>3, all 0. It becomes black and is
  // therefore skipped when drawn.
  WritePicture("IMAGE/DARK.BMP", drawtest::Rgb24Picture(3, 1, {0x040204, 0xFFFFFF, 0x123456}));
  Start();
  EXPECT_EQ(zoDraw::SurfaceDepth(), 16);
  const int32_t h = zoDraw::LoadObject("IMAGE/DARK.BMP", 2);
  // The first picture loaded takes the first picture slot.
  ASSERT_EQ(h, FirstPictureSlot);
  FillBackBuffer(0x00AA00);
  zoDraw::DrawObject(200, 10, h, 0, 0, 3, 1);
  EXPECT_EQ(Pixel(200, 10), 0x00AA00u);
  EXPECT_EQ(Pixel(201, 10), 0xFFFFFFu);
  EXPECT_EQ(Pixel(202, 10), 0x103452u);  // 0x12>>3, 0x34>>2, 0x56>>3 widened again
}

}  // namespace
