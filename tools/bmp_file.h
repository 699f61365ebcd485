// 24-bit uncompressed Windows bitmaps (bottom-up rows padded to 4 bytes) from
// top-down 0x00RRGGBB pixels: the runner's frame dumps, the asset maker's
// pictures and the tests' fixtures all come out of here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

std::vector<uint8_t> EncodeBmp24(const uint32_t* pixels, int32_t width, int32_t height);
bool WriteBmp24(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height);
