/*
 * Computes the fit in 64-bit arithmetic, so products of two 32-bit sizes cannot overflow, then
 * centres the result on the screen.
 */
#include "platform/common/screen_fit.h"

namespace plat {

ScreenFit FitToScreen(int32_t pictureWidth, int32_t pictureHeight, int32_t screenWidth, int32_t screenHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) {
    return ScreenFit{1, 0, 0, pictureWidth, pictureHeight};
  }
  const int64_t pw = pictureWidth, ph = pictureHeight, sw = screenWidth, sh = screenHeight;
  const int64_t whole = sw / pw < sh / ph ? sw / pw : sh / ph;
  int64_t width = 0, height = 0;
  int32_t factor = 0;
  // For example, 320x240 on 1920x1080 gives whole 4, but 4*240*10 = 9600 is below 1080*9 = 9720,
  // so the height limits instead: 1080 high and (345600+160)/240 = 1440 wide.
  if (whole >= 1 && whole * ph * 10 >= sh * 9) {
    factor = static_cast<int32_t>(whole);
    width = whole * pw;
    height = whole * ph;
  } else if (sw * ph < sh * pw) {
    // The screen's width is what limits.
    width = sw;
    height = (sw * ph + pw / 2) / pw;
  } else {
    height = sh;
    width = (sh * pw + ph / 2) / ph;
  }
  return ScreenFit{factor, static_cast<int32_t>((sw - width) / 2), static_cast<int32_t>((sh - height) / 2),
                   static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

}  // namespace plat
