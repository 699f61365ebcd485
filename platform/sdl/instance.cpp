// Single running copy: an flock'ed file, so a crashed copy leaves no stale
// lock, and a datagram socket beside it on which a second copy asks the first
// to raise its window.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/plat_system.h"
#include "platform/sdl/sdl_internal.h"

namespace {

int g_lockFd = -1;
int g_socketFd = -1;
std::string g_socketPath;

// The lock directory is private to the user when XDG_RUNTIME_DIR is set; in
// the shared /tmp the user id keeps other users from blocking us.
std::string LockBase(const std::string& name) {
  std::string safe = name;
  for (char& c : safe) {
    if (c == '/') c = '_';
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return std::string(runtime) + "/" + safe;
  return "/tmp/" + safe + "-" + std::to_string(static_cast<long>(getuid()));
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

void Listen(const std::string& path) {
  sockaddr_un addr;
  if (!FillAddress(path, &addr)) return;
  // We hold the lock, so a socket left at this path is a dead copy's; never
  // remove anything that is not a socket of ours.
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode) || st.st_uid != getuid()) return;
    unlink(path.c_str());
  }
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return;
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
  const std::string base = LockBase(name);
  const std::string lockPath = base + ".lock";
  int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  struct stat st;
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd);
    fd = -1;
  }
  // No usable lock file: run rather than refuse to start.
  if (fd < 0) return 1;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    if (!held) return 1;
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
