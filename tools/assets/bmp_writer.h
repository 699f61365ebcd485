#pragma once
#include "tools/assets/byte_writer.h"

// 24-bit uncompressed Windows bitmap (BITMAPINFOHEADER, bottom-up rows padded to 4 bytes)
// from top-down rows of RGB bytes.
Bytes encodeBmp(int width, int height, const Bytes& topDownRgb);
