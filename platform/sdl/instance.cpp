// Single running copy: an flock'ed file, so a crashed copy leaves no stale
// lock, and a datagram socket beside it on which a second copy asks the first
// to raise its window. Both live in a folder only this user can write.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/plat_system.h"
#include "platform/sdl/lock_folder.h"
#include "platform/sdl/sdl_internal.h"

namespace {

int g_lockFd = -1;
int g_socketFd = -1;
std::string g_socketPath;

std::string FileName(const std::string& name) {
  std::string safe = name;
  for (char& c : safe) {
    if (c == '/') c = '_';
  }
  return safe;
}

// Better a second copy than none: the game starts, and says why it could not
// make sure it is the only one.
int32_t RunUnchecked(const std::string& why) {
  std::fprintf(stderr, "shooter: %s; running without the single-instance check\n", why.c_str());
  return 1;
}

bool FillAddress(const std::string& path, sockaddr_un* addr) {
  *addr = sockaddr_un{};
  addr->sun_family = AF_UNIX;
  if (path.size() >= sizeof addr->sun_path) return false;
  path.copy(addr->sun_path, path.size());
  return true;
}

void AskHolderToRaise(const std::string& path) {
  sockaddr_un addr;
  if (!FillAddress(path, &addr)) return;
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  const char request = 'R';
  (void)sendto(fd, &request, 1, 0, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  close(fd);
}

// Without the socket the game still runs as the only copy; a second copy then
// leaves as before but cannot bring this window to the front.
void CannotListen(const std::string& path, const char* why) {
  std::fprintf(stderr, "shooter: cannot listen for other copies at %s: %s; a second copy will not raise this window\n",
               path.c_str(), why);
}

void Listen(const std::string& path) {
  sockaddr_un addr;
  if (!FillAddress(path, &addr)) return CannotListen(path, "the path is too long for a socket");
  // We hold the lock, so a socket left at this path is a dead copy's; never
  // remove anything that is not a socket of ours.
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode) || st.st_uid != geteuid()) {
      return CannotListen(path, "something else stands under that name");
    }
    unlink(path.c_str());
  }
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return CannotListen(path, std::strerror(errno));
  if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    const int bindError = errno;
    close(fd);
    return CannotListen(path, std::strerror(bindError));
  }
  g_socketFd = fd;
  g_socketPath = path;
}

}  // namespace

void SdlPollInstanceRequests() {
  if (g_socketFd < 0) return;
  bool raise = false;
  char buf[16];
  while (recv(g_socketFd, buf, sizeof buf, 0) >= 0) raise = true;
  if (raise && SdlMainWindow()) SDL_RaiseWindow(SdlMainWindow());
}

namespace plat {

int32_t AcquireInstanceLock(const std::string& name) {
  if (g_lockFd >= 0) return 1;
  std::string folder, why, note;
  const int folderFd = OpenLockFolder(&folder, &why, &note);
  if (!note.empty()) {
    std::fprintf(stderr, "shooter: %s\n", note.c_str());
    if (folderFd >= 0) {
      std::fprintf(stderr, "shooter: the single-instance lock is kept in %s\n", folder.c_str());
    }
  }
  if (folderFd < 0) return RunUnchecked(why);

  const std::string fileName = FileName(name);
  const std::string base = folder + "/" + fileName;
  const std::string lockPath = base + ".lock";
  // Never through a link, and never waiting on a FIFO that stands in its place.
  const int fd = openat(folderFd, (fileName + ".lock").c_str(),
                        O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
  const int openError = errno;
  close(folderFd);
  if (fd < 0) {
    return RunUnchecked(openError == ELOOP ? lockPath + " is a link"
                                           : "cannot open " + lockPath + ": " + std::strerror(openError));
  }
  struct stat st;
  std::string refused;
  if (fstat(fd, &st) != 0) {
    refused = lockPath + ": " + std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    refused = lockPath + " is not a regular file";
  } else if (st.st_uid != geteuid()) {
    refused = lockPath + " belongs to another user (uid " + std::to_string(st.st_uid) + ")";
  }
  if (!refused.empty()) {
    close(fd);
    return RunUnchecked(refused);
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int lockError = errno;
    close(fd);
    if (lockError != EWOULDBLOCK) {
      return RunUnchecked("cannot lock " + lockPath + ": " + std::strerror(lockError));
    }
    AskHolderToRaise(base + ".sock");
    return 0;
  }
  g_lockFd = fd;
  Listen(base + ".sock");
  return 1;
}

void ReleaseInstanceLock() {
  if (g_socketFd >= 0) {
    close(g_socketFd);
    g_socketFd = -1;
    unlink(g_socketPath.c_str());
    g_socketPath.clear();
  }
  if (g_lockFd >= 0) {
    flock(g_lockFd, LOCK_UN);
    close(g_lockFd);
    g_lockFd = -1;
  }
}

bool InstanceLockHeld() { return g_lockFd >= 0; }

}  // namespace plat
