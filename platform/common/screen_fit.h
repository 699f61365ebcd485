// Where a full-screen picture goes on the screen: as high as the screen with
// its aspect kept, at a whole factor when one comes close enough.
#pragma once
#include <cstdint>

namespace plat {

struct ScreenFit {
  int32_t factor;  // the whole scaling factor; 0 when the fit is fractional
  int32_t x, y;    // top-left corner on the screen, centred
  int32_t width, height;
};

// A whole factor when it fills at least nine tenths of the screen's height,
// otherwise the largest fractional scale that fits. Sizes that are not
// positive give the picture 1:1 at the corner.
ScreenFit FitToScreen(int32_t pictureWidth, int32_t pictureHeight, int32_t screenWidth, int32_t screenHeight);

}  // namespace plat
