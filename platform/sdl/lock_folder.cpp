#include "platform/sdl/lock_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string Octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// Why path could not be opened as a folder, in the user's words.
std::string WhyNotOpened(const std::string& path, int error) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) {
    return error == ENOENT ? path + " does not exist" : path + ": " + std::strerror(error);
  }
  if (S_ISLNK(st.st_mode)) return path + " is a link";
  if (!S_ISDIR(st.st_mode)) return path + " is not a folder";
  return path + ": " + std::strerror(error);
}

// The folder at path, found without following a link, when it belongs to
// this user and neither its group nor anybody else may write in it: a
// descriptor that only stands for it (O_PATH), which no mode of its own can
// refuse; its mode in *mode.
int FindPrivateFolder(const std::string& path, mode_t* mode, std::string* why) {
  const int fd = open(path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    *why = WhyNotOpened(path, errno);
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    *why = path + ": " + std::strerror(errno);
  } else if (st.st_uid != geteuid()) {
    *why = path + " belongs to another user (uid " + std::to_string(st.st_uid) + ")";
  } else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    *why = path + " may be written by others (mode " + Octal(st.st_mode) + ")";
  } else {
    *mode = st.st_mode & 07777;
    return fd;
  }
  close(fd);
  return -1;
}

// The found folder opened for reading: "." from its descriptor is that very
// folder, whatever its path has been made to name since.
int OpenFound(int found, const std::string& path, std::string* why) {
  const int fd = openat(found, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) *why = path + ": " + std::strerror(errno);
  return fd;
}

// Mode 0700 on the found folder. An O_PATH descriptor cannot change a mode,
// and without its owner's read or search bit the folder cannot be opened
// otherwise; the kernel follows /proc/self/fd/N to the folder itself.
bool MakePrivate(int found) {
  const std::string self = "/proc/self/fd/" + std::to_string(found);
  return chmod(self.c_str(), 0700) == 0;
}

std::string TempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base;
}

}  // namespace

int OpenLockFolder(std::string* path, std::string* why, std::string* note) {
  note->clear();
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] != '\0') {
    std::string reason;
    mode_t mode = 0;
    if (runtime[0] == '/') {
      const int found = FindPrivateFolder(runtime, &mode, &reason);
      const bool usable = found >= 0 && (mode & S_IRWXU) == S_IRWXU;
      // Not the game's folder to change: one shut to its owner is passed over.
      if (found >= 0 && !usable) reason = std::string(runtime) + " is not open to its owner (mode " + Octal(mode) + ")";
      const int fd = usable ? OpenFound(found, runtime, &reason) : -1;
      if (found >= 0) close(found);
      if (fd >= 0) {
        *path = runtime;
        return fd;
      }
    } else {
      reason = std::string(runtime) + " is not an absolute path";
    }
    *note = "XDG_RUNTIME_DIR: " + reason;
  }

  // The name is easy to guess, so someone else may have put anything there
  // first: it is used only when it passes the same test.
  *path = TempFolder() + "/shooter-" + std::to_string(geteuid());
  const bool made = mkdir(path->c_str(), 0700) == 0;
  if (!made && errno != EEXIST) {
    *why = "cannot make " + *path + ": " + std::strerror(errno);
    return -1;
  }
  mode_t mode = 0;
  const int found = FindPrivateFolder(*path, &mode, why);
  if (found < 0) return -1;
  // A umask such as 0277 or 0477 leaves the folder without some of its
  // owner's bits, and every later start would find it shut; one an earlier
  // start left so is opened up again.
  int fd = -1;
  if (((made && mode != 0700) || (mode & S_IRWXU) != S_IRWXU) && !MakePrivate(found)) {
    *why = "cannot set the mode of " + *path + ": " + std::strerror(errno);
  } else {
    fd = OpenFound(found, *path, why);
  }
  close(found);
  return fd;
}
