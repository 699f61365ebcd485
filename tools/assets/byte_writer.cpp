/*
 * Appends integers in little- or big-endian byte order and raw text to a byte buffer, and writes a
 * buffer to a file.
 */
#include "tools/assets/byte_writer.h"

#include <cstring>
#include <fstream>

void putLe16(Bytes& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}

// putLe32(0x12345678) appends 78 56 34 12.
void putLe32(Bytes& b, std::uint32_t v) {
  putLe16(b, v & 0xFFFF);
  putLe16(b, v >> 16);
}

void putBe16(Bytes& b, std::uint32_t v) {
  b.push_back((v >> 8) & 0xFF);
  b.push_back(v & 0xFF);
}

void putBe32(Bytes& b, std::uint32_t v) {
  putBe16(b, v >> 16);
  putBe16(b, v & 0xFFFF);
}

// Copies every character up to the terminating zero, which is not copied; the text is not limited
// to four characters.
void putText(Bytes& b, const char* fourcc) { b.insert(b.end(), fourcc, fourcc + std::strlen(fourcc)); }

bool writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Returns false if opening or writing failed; trunc replaces any earlier content.
  return static_cast<bool>(out);
}
