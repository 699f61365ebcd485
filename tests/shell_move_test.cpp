// Moving the window moves the client origin and the rectangle each frame is
// shown in.
#include <gtest/gtest.h>

#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "game/shell.h"
#include "platform/plat_window.h"
#include "tests/draw_fixtures.h"

namespace {

using drawtest::DisplayTest;

class ShellMoveTest : public DisplayTest {};

TEST_F(ShellMoveTest, MoveSetsTheOriginAndThePresentTarget) {
  Start(PresentationWindowed);
  struct Case {
    const char* name;
    int32_t x, y;            // as the message carries them
    int32_t originX, originY;
  };
  const Case cases[] = {
      {"on the desktop", 300, 200, 300, 200},
      {"left of and above the desktop", 0xFFF6, 0xFF38, -10, -200},
      {"bits above the low word are dropped", 0x10064, 0x20032, 100, 50},
      {"back at the corner", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MainWindowProc(plat::Message{plat::MsgMove, 0, c.x, c.y}), 0);
    EXPECT_EQ(ClientOriginX, c.originX);
    EXPECT_EQ(ClientOriginY, c.originY);
    EXPECT_EQ(PresentTarget.left, c.originX);
    EXPECT_EQ(PresentTarget.top, c.originY);
    EXPECT_EQ(PresentTarget.right, c.originX + 640);
    EXPECT_EQ(PresentTarget.bottom, c.originY + 480);
  }
  // The source stays the whole back buffer.
  EXPECT_EQ(PresentSource.right, 640);
  EXPECT_EQ(PresentSource.bottom, 480);
}

}  // namespace
