// An X server's screen as Xvfb keeps it in its -fbdir (an XWD file), for the
// helpers of tests/scripts/e2e_error_box.sh and e2e_error_box_wayland.sh.
#pragma once
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

struct XwdScreen {
  std::vector<uint8_t> file;
  uint32_t width = 0, height = 0, stride = 0;
  size_t start = 0;  // the first pixel's byte
  bool lsbFirst = false;
};

inline uint32_t XwdWord(const std::vector<uint8_t>& d, size_t i) {
  return uint32_t{d[4 * i]} << 24 | uint32_t{d[4 * i + 1]} << 16 | uint32_t{d[4 * i + 2]} << 8 | d[4 * i + 3];
}

// False, with a line on stdout, for a file that holds no 32-bit screen.
inline bool LoadXwdScreen(const char* path, XwdScreen* screen) {
  std::ifstream in(path, std::ios::binary);
  screen->file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const std::vector<uint8_t>& d = screen->file;
  if (d.size() < 100) {
    std::printf("no screen in %s\n", path);
    return false;
  }
  const uint32_t headerSize = XwdWord(d, 0), bitsPerPixel = XwdWord(d, 11), colors = XwdWord(d, 19);
  screen->width = XwdWord(d, 4);
  screen->height = XwdWord(d, 5);
  screen->lsbFirst = XwdWord(d, 7) == 0;
  screen->stride = XwdWord(d, 12);
  screen->start = size_t{headerSize} + size_t{colors} * 12;
  if (bitsPerPixel != 32 || screen->start + size_t{screen->stride} * screen->height > d.size()) {
    std::printf("%s is not a whole 32-bit screen\n", path);
    return false;
  }
  return true;
}

inline bool XwdHolds(const XwdScreen& s, int32_t x, int32_t y, int32_t width, int32_t height) {
  return x >= 0 && y >= 0 && width >= 0 && height >= 0 && uint32_t(x + width) <= s.width &&
         uint32_t(y + height) <= s.height;
}

// 0xRRGGBB
inline uint32_t XwdPixel(const XwdScreen& s, int32_t x, int32_t y) {
  const uint8_t* p = &s.file[s.start + size_t(y) * s.stride + size_t(x) * 4];
  return s.lsbFirst ? (uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0])
                    : (uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]);
}

// Whether the picture (0xRRGGBB, rows of `width`) stands whole at x,y.
template <typename Pixel>
bool XwdShows(const XwdScreen& s, int32_t x, int32_t y, int32_t width, int32_t height, Pixel picture) {
  for (int32_t row = 0; row < height; ++row) {
    for (int32_t col = 0; col < width; ++col) {
      if (XwdPixel(s, x + col, y + row) != picture(col, row)) return false;
    }
  }
  return true;
}

// Where the picture stands whole on the screen, the topmost first (a
// compositor places windows where it likes); false when nowhere.
template <typename Pixel>
bool XwdFind(const XwdScreen& s, int32_t width, int32_t height, Pixel picture, int32_t* x, int32_t* y) {
  for (int32_t top = 0; top + height <= int32_t(s.height); ++top) {
    for (int32_t left = 0; left + width <= int32_t(s.width); ++left) {
      if (XwdShows(s, left, top, width, height, picture)) {
        *x = left;
        *y = top;
        return true;
      }
    }
  }
  return false;
}
