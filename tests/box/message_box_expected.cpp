// For tests/scripts/e2e_error_box.sh: composes the error box as the game does
// and compares it with what an X server's screen shows at the box's place.
// Usage: message_box_expected SCREEN.xwd X Y WIDTH HEIGHT ROOM_W ROOM_H TITLE TEXT SUBJECT [EXPECTED.ppm]
// SCREEN.xwd is the screen as Xvfb keeps it in its -fbdir. Prints the button's
// centre in the box ("button X Y") and exits 0 when every pixel matches.
// With --find in place of X Y WIDTH HEIGHT (for e2e_error_box_wayland.sh,
// where no window's place can be asked for), looks for the box anywhere on
// the screen: prints "box X Y WIDTH HEIGHT" and the button, and exits 0 when
// the box shows whole.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/common/message_box_picture.h"
#include "tests/box/xwd_screen.h"

namespace {

// The box of the given words and room, found anywhere on the screen.
int Find(const char* screenFile, char** words) {
  auto box = std::make_unique<plat::MessageBoxPicture>();
  if (!plat::ComposeMessageBox(words[2], words[3], words[4], std::atoi(words[0]), std::atoi(words[1]), box.get())) {
    std::printf("the box cannot be composed here (no font?)\n");
    return 1;
  }
  XwdScreen screen;
  if (!LoadXwdScreen(screenFile, &screen)) return 1;
  const plat::MessageBoxPicture& b = *box;
  int32_t x = 0, y = 0;
  if (!XwdFind(screen, b.width, b.height, [&b](int32_t col, int32_t row) { return b.pixels[row * b.width + col]; },
               &x, &y)) {
    std::printf("the %dx%d box is nowhere on the screen\n", b.width, b.height);
    return 1;
  }
  std::printf("box %d %d %d %d\n", x, y, b.width, b.height);
  std::printf("button %d %d\n", b.buttonX + b.buttonWidth / 2, b.buttonY + b.buttonHeight / 2);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 8 && std::string(argv[1]) == "--find") return Find(argv[2], argv + 3);
  if (argc < 11) {
    std::fprintf(stderr,
                 "usage: %s SCREEN.xwd X Y WIDTH HEIGHT ROOM_W ROOM_H TITLE TEXT SUBJECT [EXPECTED.ppm]\n"
                 "       %s --find SCREEN.xwd ROOM_W ROOM_H TITLE TEXT SUBJECT\n",
                 argv[0], argv[0]);
    return 2;
  }
  const int32_t x = std::atoi(argv[2]), y = std::atoi(argv[3]);
  const int32_t width = std::atoi(argv[4]), height = std::atoi(argv[5]);
  auto box = std::make_unique<plat::MessageBoxPicture>();
  if (!plat::ComposeMessageBox(argv[8], argv[9], argv[10], std::atoi(argv[6]), std::atoi(argv[7]), box.get())) {
    std::printf("the box cannot be composed here (no font?)\n");
    return 1;
  }
  std::printf("button %d %d\n", box->buttonX + box->buttonWidth / 2, box->buttonY + box->buttonHeight / 2);
  if (argc > 11) {
    std::FILE* out = std::fopen(argv[11], "wb");
    if (out != nullptr) {
      std::fprintf(out, "P6\n%d %d\n255\n", box->width, box->height);
      for (int32_t i = 0; i < box->width * box->height; ++i) {
        const uint32_t p = box->pixels[i];
        const uint8_t rgb[3] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
        std::fwrite(rgb, 1, 3, out);
      }
      std::fclose(out);
    }
  }
  if (box->width != width || box->height != height) {
    std::printf("the window is %dx%d, the box composed here %dx%d\n", width, height, box->width, box->height);
    return 1;
  }

  XwdScreen screen;
  if (!LoadXwdScreen(argv[1], &screen)) return 1;
  if (!XwdHolds(screen, x, y, width, height)) {
    std::printf("the box at %d,%d %dx%d is not whole on the %ux%u screen\n", x, y, width, height, screen.width,
                screen.height);
    return 1;
  }
  int32_t wrong = 0;
  for (int32_t row = 0; row < height; ++row) {
    for (int32_t col = 0; col < width; ++col) {
      const uint32_t seen = XwdPixel(screen, x + col, y + row);
      const uint32_t want = box->pixels[row * width + col];
      if (seen != want) {
        if (wrong < 5) std::printf("pixel %d,%d: the screen shows %06x, the box is %06x\n", col, row, seen, want);
        ++wrong;
      }
    }
  }
  std::printf("%d of %d pixels differ\n", wrong, width * height);
  return wrong == 0 ? 0 : 1;
}
