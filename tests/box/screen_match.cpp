// For tests/scripts/e2e_error_box.sh: whether a rectangle of one X server
// screen shows the same pixels as a rectangle of another (a window that may
// stand elsewhere there). Usage: screen_match A.xwd X Y B.xwd X Y WIDTH HEIGHT
// Exits 0 when every pixel matches.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/box/xwd_screen.h"

int main(int argc, char** argv) {
  if (argc != 9) {
    std::fprintf(stderr, "usage: %s A.xwd X Y B.xwd X Y WIDTH HEIGHT\n", argv[0]);
    return 2;
  }
  const int32_t ax = std::atoi(argv[2]), ay = std::atoi(argv[3]);
  const int32_t bx = std::atoi(argv[5]), by = std::atoi(argv[6]);
  const int32_t width = std::atoi(argv[7]), height = std::atoi(argv[8]);
  XwdScreen a, b;
  if (!LoadXwdScreen(argv[1], &a) || !LoadXwdScreen(argv[4], &b)) return 1;
  if (!XwdHolds(a, ax, ay, width, height) || !XwdHolds(b, bx, by, width, height)) {
    std::printf("%dx%d at %d,%d and at %d,%d is not whole on the screens (%ux%u, %ux%u)\n", width, height, ax, ay,
                bx, by, a.width, a.height, b.width, b.height);
    return 1;
  }
  int32_t differ = 0;
  for (int32_t row = 0; row < height; ++row) {
    for (int32_t col = 0; col < width; ++col) {
      if (XwdPixel(a, ax + col, ay + row) != XwdPixel(b, bx + col, by + row)) ++differ;
    }
  }
  std::printf("%d of %d pixels differ\n", differ, width * height);
  return differ == 0 ? 0 : 1;
}
