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

// The checked folder stays open while the lock is held: the socket is made,
// asked and removed through it, never through its path, which someone who
// may write the folder above could have pointed elsewhere since the check.
int g_folderFd = -1;
int g_lockFd = -1;
int g_socketFd = -1;
std::string g_socketName;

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

// The name inside the open folder: the kernel follows /proc/self/fd/N to the
// folder itself, and the address stays short however long the folder's path.
bool FillAddress(int folderFd, const std::string& name, sockaddr_un* addr) {
  const std::string path = "/proc/self/fd/" + std::to_string(folderFd) + "/" + name;
  *addr = sockaddr_un{};
  addr->sun_family = AF_UNIX;
  if (path.size() >= sizeof addr->sun_path) return false;
  path.copy(addr->sun_path, path.size());
  return true;
}

// This copy still leaves; the player is told why the other window stays put.
void CannotAsk(const std::string& path, const char* why) {
  std::fprintf(stderr, "shooter: another copy is running; cannot ask it to raise its window at %s: %s\n",
               path.c_str(), why);
}

void AskHolderToRaise(int folderFd, const std::string& name, const std::string& path) {
  sockaddr_un addr;
  if (!FillAddress(folderFd, name, &addr)) return CannotAsk(path, "the name is too long for a socket");
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return CannotAsk(path, std::strerror(errno));
  const char request = 'R';
  if (sendto(fd, &request, 1, 0, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 1) {
    CannotAsk(path, std::strerror(errno));
  }
  close(fd);
}

// Without the socket the game still runs as the only copy; a second copy then
// leaves as before but cannot bring this window to the front.
void CannotListen(const std::string& path, const char* why) {
  std::fprintf(stderr, "shooter: cannot listen for other copies at %s: %s; a second copy will not raise this window\n",
               path.c_str(), why);
}

void Listen(int folderFd, const std::string& name, const std::string& path) {
  sockaddr_un addr;
  if (!FillAddress(folderFd, name, &addr)) return CannotListen(path, "the name is too long for a socket");
  // We hold the lock, so a socket left under this name is a dead copy's;
  // never remove anything that is not a socket of ours.
  struct stat st;
  if (fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (!S_ISSOCK(st.st_mode) || st.st_uid != geteuid()) {
      return CannotListen(path, "something else stands under that name");
    }
    unlinkat(folderFd, name.c_str(), 0);
  }
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return CannotListen(path, std::strerror(errno));
  if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    const int bindError = errno;
    close(fd);
    return CannotListen(path, std::strerror(bindError));
  }
  // Sending needs write permission on the socket, which a umask such as 0277
  // takes from its owner. Its mode is set through the folder, which only this
  // user can write, rather than by changing the umask, which is the whole
  // process's and would race any thread making a file meanwhile.
  if (fchmodat(folderFd, name.c_str(), 0600, AT_SYMLINK_NOFOLLOW) != 0) {
    const int modeError = errno;
    close(fd);
    unlinkat(folderFd, name.c_str(), 0);
    return CannotListen(path, (std::string("cannot set its mode: ") + std::strerror(modeError)).c_str());
  }
  g_socketFd = fd;
  g_socketName = name;
}

// The lock file, opened for reading and writing and made when missing. One of
// this user's that he may not open so (left by a start under a strict umask
// before the game set its mode) gets its owner's read and write back first:
// nobody else can write the folder, so the name still holds what was looked at.
int OpenLockFile(int folderFd, const std::string& name) {
  // Never through a link, and never waiting on a FIFO that stands in its place.
  const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  const int fd = openat(folderFd, name.c_str(), flags, 0600);
  if (fd >= 0 || errno != EACCES) return fd;
  struct stat st;
  if (fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
      st.st_uid != geteuid() || fchmodat(folderFd, name.c_str(), 0600, AT_SYMLINK_NOFOLLOW) != 0) {
    errno = EACCES;
    return -1;
  }
  return openat(folderFd, name.c_str(), flags, 0600);
}

}  // namespace

void SdlPollInstanceRequests() {
  if (g_socketFd < 0) return;
  bool raise = false;
  char buf[16];
  while (recv(g_socketFd, buf, sizeof buf, 0) >= 0) raise = true;
  if (raise && SdlMainWindow()) SdlBringWindowToFront(SdlMainWindow());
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
  const std::string lockPath = folder + "/" + fileName + ".lock";
  const std::string socketName = fileName + ".sock";
  const int fd = OpenLockFile(folderFd, fileName + ".lock");
  const int openError = errno;
  if (fd < 0) {
    close(folderFd);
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
  } else if ((st.st_mode & 07777) != 0600 && fchmod(fd, 0600) != 0) {
    // As for the folder: a umask must not leave later starts unable to open it.
    refused = "cannot set the mode of " + lockPath + ": " + std::strerror(errno);
  }
  if (!refused.empty()) {
    close(fd);
    close(folderFd);
    return RunUnchecked(refused);
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int lockError = errno;
    close(fd);
    if (lockError != EWOULDBLOCK) {
      close(folderFd);
      return RunUnchecked("cannot lock " + lockPath + ": " + std::strerror(lockError));
    }
    AskHolderToRaise(folderFd, socketName, folder + "/" + socketName);
    close(folderFd);
    return 0;
  }
  g_lockFd = fd;
  g_folderFd = folderFd;
  Listen(folderFd, socketName, folder + "/" + socketName);
  return 1;
}

void ReleaseInstanceLock() {
  if (g_socketFd >= 0) {
    close(g_socketFd);
    g_socketFd = -1;
    unlinkat(g_folderFd, g_socketName.c_str(), 0);
    g_socketName.clear();
  }
  if (g_lockFd >= 0) {
    flock(g_lockFd, LOCK_UN);
    close(g_lockFd);
    g_lockFd = -1;
  }
  if (g_folderFd >= 0) {
    close(g_folderFd);
    g_folderFd = -1;
  }
}

bool InstanceLockHeld() { return g_lockFd >= 0; }

}  // namespace plat
