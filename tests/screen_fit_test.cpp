// Full-screen scaling: the picture fills the screen's height with its aspect
// kept, at a whole factor only when that fills at least nine tenths of the
// height (the bound itself included).
#include <gtest/gtest.h>

#include "platform/common/screen_fit.h"

namespace {

TEST(ScreenFit, WholeFactorsOnlyWhenCloseToTheScreensHeight) {
  const struct {
    const char* name;
    int32_t pw, ph, sw, sh;
    plat::ScreenFit fit;  // factor, x, y, width, height
  } cases[] = {
      {"640x480 on 1080p: 2x would leave a ninth", 640, 480, 1920, 1080, {0, 240, 0, 1440, 1080}},
      {"800x600 on 1080p: no longer 1:1", 800, 600, 1920, 1080, {0, 240, 0, 1440, 1080}},
      {"800x600 on 1600x1200: exactly 2x", 800, 600, 1600, 1200, {2, 0, 0, 1600, 1200}},
      {"640x480 on 1440p: 3x fills it", 640, 480, 2560, 1440, {3, 320, 0, 1920, 1440}},
      {"640x480 on 1280x1024: 2x within a tenth", 640, 480, 1280, 1024, {2, 0, 32, 1280, 960}},
      {"800x600 on 1280x1024: the width limits", 800, 600, 1280, 1024, {0, 0, 32, 1280, 960}},
      {"same size", 640, 480, 640, 480, {1, 0, 0, 640, 480}},
      {"800x600 on 1366x768", 800, 600, 1366, 768, {0, 171, 0, 1024, 768}},
      {"640x480 on 1024x600", 640, 480, 1024, 600, {0, 112, 0, 800, 600}},
      {"a screen smaller than the picture", 800, 600, 640, 480, {0, 0, 0, 640, 480}},
      {"a portrait screen", 640, 480, 1080, 1920, {0, 0, 555, 1080, 810}},
      // The bound itself: 3x of 480 is 1440, exactly nine tenths of 1600.
      {"3x at exactly nine tenths", 640, 480, 2560, 1600, {3, 320, 80, 1920, 1440}},
      {"3x just over nine tenths (1440 of 1599)", 640, 480, 2560, 1599, {3, 320, 79, 1920, 1440}},
      {"3x just under nine tenths (1440 of 1601)", 640, 480, 2560, 1601, {0, 212, 0, 2135, 1601}},
      {"800x600 at 3x, exactly nine tenths (1800 of 2000)", 800, 600, 3200, 2000, {3, 400, 100, 2400, 1800}},
      {"800x600 at 3x, just under (1800 of 2001)", 800, 600, 3200, 2001, {0, 266, 0, 2668, 2001}},
      {"2x at 0.9006 of the height (960 of 1066)", 640, 480, 1920, 1066, {2, 320, 53, 1280, 960}},
      {"2x at 0.8997 of the height (960 of 1067)", 640, 480, 1920, 1067, {0, 248, 0, 1423, 1067}},
      {"the narrow layouts", 360, 480, 1920, 1080, {0, 555, 0, 810, 1080}},
      // Where the width limits, the height is rounded to the nearest pixel.
      {"the width limits, 750.75 rounds up", 640, 480, 1001, 1000, {0, 0, 124, 1001, 751}},
      {"the width limits, 752.25 rounds down", 640, 480, 1003, 1000, {0, 0, 124, 1003, 752}},
      {"the width limits, 751.5 rounds up", 640, 480, 1002, 1000, {0, 0, 124, 1002, 752}},
      {"a narrow layout on a portrait screen, 1334.67", 360, 480, 1001, 1920, {0, 0, 292, 1001, 1335}},
      {"no screen size known", 640, 480, 0, 0, {1, 0, 0, 640, 480}},
      {"no picture", 0, 480, 1920, 1080, {1, 0, 0, 0, 480}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const plat::ScreenFit fit = plat::FitToScreen(c.pw, c.ph, c.sw, c.sh);
    EXPECT_EQ(fit.factor, c.fit.factor);
    EXPECT_EQ(fit.x, c.fit.x);
    EXPECT_EQ(fit.y, c.fit.y);
    EXPECT_EQ(fit.width, c.fit.width);
    EXPECT_EQ(fit.height, c.fit.height);
  }
}

}  // namespace
