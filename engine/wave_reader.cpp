/*
 * Reads the format and sample bytes of a RIFF WAVE from an open file or from memory, with every
 * access going through ReadAt, which checks it against the source's size. ReadWave clears both
 * outputs and calls ReadChunks. ReadChunks checks the 12-byte RIFF header, then uses FindChunk to
 * locate "fmt " and "data" within the length the header states. ReadFormat rebuilds the format as
 * an 18-byte header plus any extra bytes. On failure both vectors are swapped with empty ones, so
 * their capacity is released as well.
 */
#include "engine/wave_reader.h"

#include <climits>
#include <cstring>

#include "platform/plat_file.h"

namespace {

bool ReadAt(const WaveSource& src, uint64_t offset, void* out, uint64_t count) {
  if (count == 0) return true;
  // Written as count > size - offset so that offset + count cannot wrap.
  if (offset > src.size || count > src.size - offset) return false;
  if (src.file == nullptr) {
    std::memcpy(out, src.bytes + offset, static_cast<size_t>(count));
    return true;
  }
  // fseek takes a long, so offsets beyond LONG_MAX are refused rather than truncated.
  if (offset > static_cast<uint64_t>(LONG_MAX)) return false;
  if (std::fseek(src.file, static_cast<long>(offset), SEEK_SET) != 0) return false;
  return std::fread(out, 1, static_cast<size_t>(count), src.file) == count;
}

struct Chunk {
  uint64_t dataOffset;
  uint32_t size;
};

// Walks the sub-chunks between from and end, stepping over odd sizes' pad byte.
// The chunk found must lie wholly before end.
bool FindChunk(const WaveSource& src, uint64_t from, uint64_t end, const char* id, Chunk* found) {
  uint64_t at = from;
  // Sizes are 32-bit and at is 64-bit, so stepping cannot wrap; a chunk of size 5 advances at by 8
  // + 5 + 1 = 14.
  while (at + 8 <= end) {
    uint8_t header[8];
    if (!ReadAt(src, at, header, 8)) return false;
    const uint32_t size = WaveU32(header + 4);
    if (std::memcmp(header, id, 4) == 0) {
      // A matching chunk that runs past end fails the search instead of letting it continue.
      if (at + 8 + size > end) return false;
      found->dataOffset = at + 8;
      found->size = size;
      return true;
    }
    at += 8 + static_cast<uint64_t>(size) + (size & 1u);
  }
  return false;
}

bool ReadFormat(const WaveSource& src, const Chunk& fmt, std::vector<uint8_t>& format) {
  if (fmt.size < WaveFormatBaseSize) return false;
  uint8_t base[WaveFormatBaseSize];
  if (!ReadAt(src, fmt.dataOffset, base, sizeof base)) return false;
  uint16_t extra = 0;
  // For tag 1 any extra count in the file is ignored, and the output still gets 18 bytes with a
  // count of 0.
  if (WaveU16(base) != 1) {
    // The count and the bytes it announces belong to this chunk; anything
    // behind it is the next chunk's header, not format.
    uint8_t count[2];
    if (fmt.size < WaveFormatHeaderSize) return false;
    if (!ReadAt(src, fmt.dataOffset + WaveFormatBaseSize, count, 2)) return false;
    extra = WaveU16(count);
    // For example, fmt.size 18 with a count of 22 gives 40 > 18, so the format is rejected.
    if (WaveFormatHeaderSize + static_cast<uint32_t>(extra) > fmt.size) return false;
  }
  format.assign(WaveFormatHeaderSize + static_cast<size_t>(extra), 0);
  std::memcpy(format.data(), base, sizeof base);
  format[16] = static_cast<uint8_t>(extra & 0xFF);
  format[17] = static_cast<uint8_t>(extra >> 8);
  // When extra is 0, ReadAt returns true without reading.
  return ReadAt(src, fmt.dataOffset + WaveFormatHeaderSize, format.data() + WaveFormatHeaderSize, extra);
}

bool ReadChunks(const WaveSource& src, std::vector<uint8_t>& format, std::vector<uint8_t>& data) {
  uint8_t riff[12];
  if (!ReadAt(src, 0, riff, sizeof riff)) return false;
  if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return false;
  const uint64_t riffEnd = 8 + static_cast<uint64_t>(WaveU32(riff + 4));
  // Both searches and every read stay within riffEnd, which in turn lies within the source.
  if (riffEnd < 12 || riffEnd > src.size) return false;

  Chunk fmt{};
  if (!FindChunk(src, 12, riffEnd, "fmt ", &fmt)) return false;
  if (!ReadFormat(src, fmt, format)) return false;

  Chunk samples{};
  // The search restarts at 12, so "data" may come before or after "fmt ".
  if (!FindChunk(src, 12, riffEnd, "data", &samples)) return false;
  // samples.size has already been bounded by riffEnd, which is at most src.size, so the allocation
  // never exceeds the bytes that exist.
  data.resize(samples.size);
  return ReadAt(src, samples.dataOffset, data.data(), samples.size);
}

}  // namespace

bool ReadWave(const WaveSource& source, std::vector<uint8_t>& format, std::vector<uint8_t>& data) {
  format.clear();
  data.clear();
  // A memory source with no bytes is accepted only at size 0; it then fails at the header read.
  if (source.file == nullptr && source.bytes == nullptr && source.size != 0) return false;
  if (ReadChunks(source, format, data)) return true;
  std::vector<uint8_t>().swap(format);
  std::vector<uint8_t>().swap(data);
  return false;
}

bool ReadWavePath(const char* path, std::vector<uint8_t>& format, std::vector<uint8_t>& data) {
  format.clear();
  data.clear();
  if (path == nullptr) return false;
  std::FILE* file = plat::OpenDataFile(path);
  if (file == nullptr) return false;
  bool ok = false;
  // The length comes from seeking to the end; whatever happens afterwards, the file is closed
  // before returning.
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long length = std::ftell(file);
    if (length >= 0) {
      const WaveSource source{file, nullptr, static_cast<uint64_t>(length)};
      ok = ReadWave(source, format, data);
    }
  }
  std::fclose(file);
  return ok;
}
