// Writes a frame of 0x00RRGGBB pixels as a 24-bit bottom-up BMP.
#pragma once
#include <cstdint>
#include <string>

bool WriteBmp24(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height);
