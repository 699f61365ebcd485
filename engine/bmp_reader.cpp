/*
 * Parses a bitmap file image held in memory. ReadBmpInfo checks the file header, info header,
 * masks, palette and pixel area against the buffer size and fills a BmpInfo. DecodeBmpPixels then
 * reads only through those checked offsets, stride and masks, turning each stored row into
 * 0x00RRGGBB pixels with row 0 at the top. It must be given the same data that ReadBmpInfo
 * accepted. Each channel mask becomes a shift and width once per decode, and is then applied to
 * every pixel.
 */
#include "engine/bmp_reader.h"

namespace {

enum : uint32_t {
  FileHeaderSize = 14,
  CoreHeaderSize = 12,
  CompressionRgb = 0,
  CompressionBitfields = 3,
  CompressionAlphaBitfields = 6,
};

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Once the trailing zeros are shifted out, a single run of ones shares no bit with itself plus
// one. For example, 0x3E0 becomes 0x1F, and 0x1F & 0x20 is 0, so it is accepted. A gapped 0x5
// gives 0x5 & 0x6 = 4, so it is refused. A zero mask is accepted and decodes that channel as 0.
bool MaskIsContiguous(uint32_t mask) {
  if (mask == 0) return true;
  while ((mask & 1u) == 0) mask >>= 1;
  return (mask & (mask + 1u)) == 0;
}

struct Channel {
  uint32_t mask;
  int32_t shift;
  int32_t bits;
};

// shift is the lowest set bit and bits is the length of the run above it. For example, 0x03E0
// gives shift 5 and bits 5. The bound of 32 stops the count at the top bit for a mask such as
// 0xFF000000.
Channel MakeChannel(uint32_t mask) {
  Channel c{mask, 0, 0};
  if (mask == 0) return c;
  while (((mask >> c.shift) & 1u) == 0) ++c.shift;
  while (c.shift + c.bits < 32 && ((mask >> (c.shift + c.bits)) & 1u) != 0) ++c.bits;
  return c;
}

// Widens an n-bit channel to 8 bits by repeating its bit pattern, so the
// brightest value stays 255 and black stays 0.
uint32_t Expand(uint32_t value, int32_t bits) {
  if (bits <= 0) return 0;
  // Channels wider than 8 bits keep only their top 8 bits.
  if (bits >= 8) return (value >> (bits - 8)) & 0xFFu;
  uint32_t out = 0;
  int32_t filled = 0;
  // For example, a 5-bit 0x10 becomes 0x210 over 10 bits, and the top 8 bits give 0x84. A 5-bit
  // 0x1F gives 0xFF.
  while (filled < 8) {
    out = (out << bits) | value;
    filled += bits;
  }
  return (out >> (filled - 8)) & 0xFFu;
}

uint32_t Extract(uint32_t raw, const Channel& c) {
  return Expand((raw & c.mask) >> c.shift, c.bits);
}

}  // namespace

bool ReadBmpInfo(const uint8_t* data, size_t size, BmpInfo* info) {
  if (data == nullptr || info == nullptr) return false;
  // The 14-byte file header is needed, plus the 4 bytes that give the info header's size.
  if (size < FileHeaderSize + 4) return false;
  if (data[0] != 'B' || data[1] != 'M') return false;
  *info = BmpInfo{};
  const uint32_t offset = Read32(data + 10);
  const uint32_t headerSize = Read32(data + FileHeaderSize);
  // Each later read through h falls within headerSize, so all of them stay inside the buffer.
  if (headerSize > size - FileHeaderSize) return false;
  const uint8_t* h = data + FileHeaderSize;

  int64_t width = 0;
  int64_t height = 0;
  uint32_t bits = 0;
  uint32_t compression = CompressionRgb;
  uint32_t colorsUsed = 0;
  uint32_t extraMaskBytes = 0;
  if (headerSize == CoreHeaderSize) {
    width = Read16(h + 4);
    height = Read16(h + 6);
    bits = Read16(h + 10);
    info->paletteEntrySize = 3;
  } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 ||
             headerSize == 124) {
    // Both fields are read as signed 32-bit values, so a negative height can mark rows stored top
    // row first.
    width = static_cast<int32_t>(Read32(h + 4));
    height = static_cast<int32_t>(Read32(h + 8));
    bits = Read16(h + 14);
    compression = Read32(h + 16);
    colorsUsed = Read32(h + 32);
    info->paletteEntrySize = 4;
  } else {
    return false;
  }

  if (height < 0) {
    info->topDown = true;
    height = -height;
  }
  if (width <= 0 || height <= 0 || width > BmpMaxDimension || height > BmpMaxDimension) return false;
  if (width * height > BmpMaxPixels) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;

  if (compression == CompressionRgb) {
    if (bits == 16) {
      info->masks[0] = 0x7C00;
      info->masks[1] = 0x03E0;
      info->masks[2] = 0x001F;
    } else if (bits == 32) {
      info->masks[0] = 0xFF0000;
      info->masks[1] = 0x00FF00;
      info->masks[2] = 0x0000FF;
    }
  } else if (compression == CompressionBitfields || compression == CompressionAlphaBitfields) {
    if (bits != 16 && bits != 32) return false;
    const uint8_t* m = nullptr;
    if (headerSize >= 52) {
      m = h + 40;
    } else {
      // Info headers shorter than 52 bytes keep their masks right after the header: three masks in
      // 12 bytes, or 16 bytes when alpha is included.
      extraMaskBytes = compression == CompressionBitfields ? 12 : 16;
      if (static_cast<uint64_t>(FileHeaderSize) + headerSize + extraMaskBytes > size) return false;
      m = h + headerSize;
    }
    for (int i = 0; i < 3; ++i) {
      const uint32_t mask = Read32(m + 4 * i);
      if (bits == 16 && (mask & 0xFFFF0000u) != 0) return false;
      if (!MaskIsContiguous(mask)) return false;
      info->masks[i] = mask;
    }
  } else {
    return false;  // run-length and embedded JPEG/PNG forms are not read
  }

  const uint64_t headersEnd = static_cast<uint64_t>(FileHeaderSize) + headerSize + extraMaskBytes;
  if (bits <= 8) {
    const uint32_t full = 1u << bits;
    // A count of 0, or one above 2^bits, means a full palette. For example, 8 bits with colorsUsed
    // 300 gives 256 entries.
    uint32_t count = (colorsUsed == 0 || colorsUsed > full) ? full : colorsUsed;
    const uint64_t paletteEnd = headersEnd + static_cast<uint64_t>(count) * info->paletteEntrySize;
    if (paletteEnd > size) return false;
    info->paletteOffset = static_cast<uint32_t>(headersEnd);
    info->paletteCount = count;
  }

  // Rows are padded to 4 bytes. For example, width 5 at 24 bits is 120 bits, (120 + 31) / 32 = 4
  // words, so 16 bytes.
  const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
  if (offset < headersEnd || offset > size) return false;
  if (stride * static_cast<uint64_t>(height) > size - offset) return false;

  info->width = static_cast<int32_t>(width);
  info->height = static_cast<int32_t>(height);
  info->bitsPerPixel = static_cast<int32_t>(bits);
  info->dataOffset = offset;
  info->stride = static_cast<uint32_t>(stride);
  return true;
}

void DecodeBmpPixels(const uint8_t* data, size_t size, const BmpInfo& info, uint32_t* out) {
  (void)size;
  uint32_t palette[256] = {};
  for (uint32_t i = 0; i < info.paletteCount && i < 256; ++i) {
    const uint8_t* e = data + info.paletteOffset + i * info.paletteEntrySize;
    // Palette entries are stored blue, green, red.
    palette[i] = (static_cast<uint32_t>(e[2]) << 16) | (static_cast<uint32_t>(e[1]) << 8) | e[0];
  }
  // Indices past a short palette read as black, like the unused entries of a
  // full one.
  const Channel red = MakeChannel(info.masks[0]);
  const Channel green = MakeChannel(info.masks[1]);
  const Channel blue = MakeChannel(info.masks[2]);

  const int32_t w = info.width;
  for (int32_t row = 0; row < info.height; ++row) {
    // Bottom-up files store the bottom row first, so output row 0 reads the file's last row.
    const int32_t fileRow = info.topDown ? row : info.height - 1 - row;
    const uint8_t* src = data + info.dataOffset + static_cast<size_t>(fileRow) * info.stride;
    uint32_t* dst = out + static_cast<size_t>(row) * w;
    switch (info.bitsPerPixel) {
      case 1:
        // Pixels are packed most significant bit first.
        for (int32_t x = 0; x < w; ++x) dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
        break;
      case 4:
        // The high nibble is the left pixel.
        for (int32_t x = 0; x < w; ++x) dst[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
        break;
      case 8:
        for (int32_t x = 0; x < w; ++x) dst[x] = palette[src[x]];
        break;
      case 16:
        for (int32_t x = 0; x < w; ++x) {
          const uint32_t v = Read16(src + 2 * x);
          dst[x] = (Extract(v, red) << 16) | (Extract(v, green) << 8) | Extract(v, blue);
        }
        break;
      case 24: {
        // Four pixels from three words at a time: byte by byte, the start-up's
        // 5 million pixels took longer to decode than to read.
        int32_t x = 0;
        for (; x + 4 <= w; x += 4) {
          const uint8_t* p = src + 3 * x;
          // The bytes arrive little-endian. a holds B0 G0 R0 B1, b holds G1 R1 B2 G2 and c holds
          // R2 B3 G3 R3. The shifts rejoin each pixel's three bytes. The 12 bytes read are exactly
          // those of the four pixels.
          const uint32_t a = Read32(p);
          const uint32_t b = Read32(p + 4);
          const uint32_t c = Read32(p + 8);
          dst[x] = a & 0xFFFFFFu;
          dst[x + 1] = (a >> 24) | ((b & 0xFFFFu) << 8);
          dst[x + 2] = (b >> 16) | ((c & 0xFFu) << 16);
          dst[x + 3] = c >> 8;
        }
        for (; x < w; ++x) {
          const uint8_t* p = src + 3 * x;
          dst[x] = (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
        }
        break;
      }
      case 32:
        for (int32_t x = 0; x < w; ++x) {
          const uint32_t v = Read32(src + 4 * x);
          dst[x] = (Extract(v, red) << 16) | (Extract(v, green) << 8) | Extract(v, blue);
        }
        break;
      default:
        // Never from an accepted header; the row is still defined.
        for (int32_t x = 0; x < w; ++x) dst[x] = 0;
        break;
    }
  }
}
