// For tests/scripts/e2e_error_box.sh: whether a rectangle of one X server
// screen shows the same pixels as a rectangle of another (a window that may
// stand elsewhere there). Usage: screen_match A.xwd X Y B.xwd X Y WIDTH HEIGHT
// Exits 0 when every pixel matches. With "find" in place of B's X Y (for
// e2e_error_box_wayland.sh, where no window's place can be asked for), looks
// for the rectangle anywhere on B: prints "at X Y" and exits 0 when found.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/box/xwd_screen.h"

int main(int argc, char** argv) {
  const bool find = argc == 8 && std::strcmp(argv[5], "find") == 0;
  if (argc != 9 && !find) {
    std::fprintf(stderr, "usage: %s A.xwd X Y B.xwd X Y WIDTH HEIGHT\n       %s A.xwd X Y B.xwd find WIDTH HEIGHT\n",
                 argv[0], argv[0]);
    return 2;
  }
  const int32_t ax = std::atoi(argv[2]), ay = std::atoi(argv[3]);
  int32_t bx = find ? 0 : std::atoi(argv[5]), by = find ? 0 : std::atoi(argv[6]);
  const int32_t width = std::atoi(argv[argc - 2]), height = std::atoi(argv[argc - 1]);
  XwdScreen a, b;
  if (!LoadXwdScreen(argv[1], &a) || !LoadXwdScreen(argv[4], &b)) return 1;
  if (find) {
    if (!XwdHolds(a, ax, ay, width, height)) {
      std::printf("%dx%d at %d,%d is not whole on the %ux%u screen\n", width, height, ax, ay, a.width, a.height);
      return 1;
    }
    if (!XwdFind(b, width, height, [&](int32_t col, int32_t row) { return XwdPixel(a, ax + col, ay + row); }, &bx,
                 &by)) {
      std::printf("the %dx%d picture is nowhere on the screen\n", width, height);
      return 1;
    }
    std::printf("at %d %d\n", bx, by);
    return 0;
  }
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
