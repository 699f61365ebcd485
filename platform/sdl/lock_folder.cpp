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

// The folder at path, opened without following a link, when it belongs to
// this user and neither its group nor anybody else may write in it; its mode
// in *mode.
int OpenPrivateFolder(const std::string& path, mode_t* mode, std::string* why) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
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
      const int fd = OpenPrivateFolder(runtime, &mode, &reason);
      // Not the game's folder to change: one shut to its owner is passed over.
      if (fd >= 0 && (mode & S_IRWXU) == S_IRWXU) {
        *path = runtime;
        return fd;
      }
      if (fd >= 0) {
        reason = std::string(runtime) + " may not be written by its owner (mode " + Octal(mode) + ")";
        close(fd);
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
  const int fd = OpenPrivateFolder(*path, &mode, why);
  // A umask such as 0277 leaves the folder without the owner's write, and
  // every later start would find it shut; one an earlier start left so is
  // opened up again.
  if (fd >= 0 && (made || (mode & S_IRWXU) != S_IRWXU) && fchmod(fd, 0700) != 0) {
    *why = "cannot set the mode of " + *path + ": " + std::strerror(errno);
    close(fd);
    return -1;
  }
  return fd;
}
