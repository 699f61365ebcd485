// A program folder whose path is longer than the platform takes: every file
// operation fails the way a missing file does, with the engine's own box.
#include <gtest/gtest.h>

#include <string>

#include "engine/zoDraw.h"
#include "engine/zoSound.h"
#include "engine/zoSystem.h"
#include "platform/headless/headless.h"

namespace {

TEST(LongPaths, OverLongProgramFolderGivesTheLoadBoxesAndNoCrash) {
  plat::headless::Reset();
  zoSystem::ResetState();
  plat::headless::SetProgramDir("/" + std::string(5000, 'd'));
  MainWindow = 1;
  ASSERT_EQ(zoDraw::Screen(640, 480, 1), 1);
  EXPECT_EQ(zoDraw::LoadObject("IMAGE/TITLEC.BMP", 2), 0);
  EXPECT_EQ(zoSound::LoadObject("SOUND/SHOT.WAV", 1), -1);
  zoSound::PlayMidi("MIDI/QTMU1.MID", 1);  // no box: stderr names the tune
  zoSound::StopMidi();
  const auto& boxes = plat::headless::Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "エラー発生|zoDraw::LoadObject : BMPファイルを読み込めません");
  EXPECT_EQ(boxes[1], "エラー発生|zoSound::LoadObject : WAVEリソースが見つかりません");
  zoSystem::Quit();
  zoSystem::ResetState();
  plat::headless::Reset();
}

}  // namespace
