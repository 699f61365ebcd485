#include "platform/common/soundfont_file.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/plat_file.h"

namespace plat {

bool LooksLikeSoundFont(const char* path, const char** why) {
  std::FILE* file = OpenDataFile(path);
  if (file == nullptr) {
    *why = "no readable regular file";
    return false;
  }
  unsigned char header[12];
  const size_t got = std::fread(header, 1, sizeof header, file);
  struct stat st;
  const bool sized = fstat(fileno(file), &st) == 0;
  std::fclose(file);
  if (got != sizeof header || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "sfbk", 4) != 0) {
    *why = "not a soundfont";
    return false;
  }
  // A file cut short (or grown) no longer holds what its header says.
  const uint64_t riffLength = static_cast<uint64_t>(header[4]) | static_cast<uint64_t>(header[5]) << 8 |
                              static_cast<uint64_t>(header[6]) << 16 | static_cast<uint64_t>(header[7]) << 24;
  if (!sized || static_cast<uint64_t>(st.st_size) != riffLength + 8) {
    *why = "a soundfont of another length than its header says";
    return false;
  }
  return true;
}

}  // namespace plat
