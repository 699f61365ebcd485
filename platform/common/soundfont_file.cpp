#include "platform/common/soundfont_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/plat_file.h"

namespace plat {

const char* SoundFontRefusal(int fd) {
  unsigned char header[12];
  if (pread(fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) ||
      std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "sfbk", 4) != 0) {
    return "not a soundfont";
  }
  // A file cut short (or grown) no longer holds what its header says.
  const uint64_t riffLength = static_cast<uint64_t>(header[4]) | static_cast<uint64_t>(header[5]) << 8 |
                              static_cast<uint64_t>(header[6]) << 16 | static_cast<uint64_t>(header[7]) << 24;
  struct stat st;
  if (fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_size) != riffLength + 8) {
    return "a soundfont of another length than its header says";
  }
  return nullptr;
}

int OpenSoundFont(const char* path, const char** why) {
  std::FILE* file = OpenDataFile(path);
  if (file == nullptr) {
    *why = "no readable regular file";
    return -1;
  }
  *why = SoundFontRefusal(fileno(file));
  // The caller may keep it all the run: a plain dup would lose close-on-exec.
  const int fd = *why == nullptr ? fcntl(fileno(file), F_DUPFD_CLOEXEC, 0) : -1;
  if (*why == nullptr && fd < 0) *why = std::strerror(errno);
  std::fclose(file);
  return fd;
}

}  // namespace plat
