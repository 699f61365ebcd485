// The real program's single-instance lock: it lives only in a folder of this
// user's that nobody else can write, and whatever someone else has put in its
// place never stops the game, hangs it or lets two copies run unnoticed.
// Files of another user need root, as CI has; anyone else skips those cases,
// and so does root where the machine refuses him another user.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "platform/plat_system.h"
#include "platform/plat_window.h"

namespace {

const char LockName[] = "TEST TITLE:ZoMutex";
const char Unchecked[] = "running without the single-instance check";
constexpr uid_t OtherUser = 4242;
const char NeedsRoot[] = "making a file of another user needs root (CI runs the tests as root)";

// Why this process cannot give a file to another user and become him, or "".
// Root too may be refused (in a user namespace that maps only his own id, as
// many containers have). Tried in a child, which stays who it was otherwise.
std::string NoOtherUser(const std::string& folder) {
  if (geteuid() != 0) return NeedsRoot;
  const std::string probe = folder + "/probe";
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return "cannot make " + probe + ": " + std::strerror(errno);
  close(fd);
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    if (lchown(probe.c_str(), OtherUser, OtherUser) != 0 || setgroups(0, nullptr) != 0 ||
        setresgid(OtherUser, OtherUser, OtherUser) != 0 || setresuid(OtherUser, OtherUser, OtherUser) != 0) {
      _exit(errno);
    }
    _exit(0);
  }
  int status = 0;
  const int error = child < 0 ? errno : waitpid(child, &status, 0) != child ? errno :
                    WIFEXITED(status) ? WEXITSTATUS(status) : ECHILD;
  unlink(probe.c_str());
  if (error == 0) return "";
  return "this machine refuses root another user (uid " + std::to_string(OtherUser) + "): " + std::strerror(error);
}

// What someone else does between the game's check of its folder and its use
// of it: run once, at the next flock, when the folder has been checked and the
// lock file opened.
std::function<void()> g_atNextFlock;
// The same at the next fstat, when the game has just found its folder and not
// yet looked at it.
std::function<void()> g_atNextFstat;

// Requests the game's loop has taken from its socket.
int g_requestsTaken = 0;

void RunOnce(std::function<void()>* hook) {
  if (!*hook) return;
  const std::function<void()> now = std::move(*hook);
  *hook = nullptr;
  now();
}

// Public: the tables' planting steps reach it through a pointer.
class InstanceLockTest : public ::testing::Test {
 public:
  void SetUp() override {
    // A lock that blocks kills the test here instead of hanging it.
    alarm(20);
    char pattern[] = "/tmp/shooter-lock-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    // A shared temporary folder of its own, like /tmp: anyone may write, the
    // sticky bit keeps each one's entries his own.
    tmp_ = root_ + "/tmp";
    ASSERT_EQ(mkdir(tmp_.c_str(), 0700), 0);
    ASSERT_EQ(chmod(tmp_.c_str(), 01777), 0);
    perUser_ = tmp_ + "/shooter-" + std::to_string(geteuid());
    Keep("TMPDIR");
    Keep("XDG_RUNTIME_DIR");
    setenv("TMPDIR", tmp_.c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
  }

  void TearDown() override {
    g_atNextFlock = nullptr;
    g_atNextFstat = nullptr;
    plat::ReleaseInstanceLock();
    if (otherLock_ >= 0) close(otherLock_);
    for (const auto& [name, value] : saved_) {
      if (value.first) setenv(name.c_str(), value.second.c_str(), 1);
      else unsetenv(name.c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    alarm(0);
  }

  void Keep(const char* name) {
    const char* value = std::getenv(name);
    saved_[name] = {value != nullptr, value != nullptr ? value : ""};
  }

  // A folder of this user's with the given mode.
  std::string Folder(const std::string& path, mode_t mode) {
    EXPECT_EQ(mkdir(path.c_str(), 0700), 0) << path;
    EXPECT_EQ(chmod(path.c_str(), mode), 0) << path;
    return path;
  }

  static void MakeFile(const std::string& path, mode_t mode) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << path;
    close(fd);
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
  }

  static void GiveAway(const std::string& path) {
    ASSERT_EQ(lchown(path.c_str(), OtherUser, OtherUser), 0) << NeedsRoot;
  }

  // What another user or a first copy does: holds a lock on the file.
  void HoldLock(const std::string& path) {
    otherLock_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(otherLock_, 0) << path;
    ASSERT_EQ(flock(otherLock_, LOCK_EX | LOCK_NB), 0) << path;
  }

  // One start of the game's check, under the umask given (by default the
  // test's own, which also makes the file stderr is caught in): its result,
  // and what it said on stderr.
  static constexpr mode_t TestsUmask = 07777;  // no umask has these bits
  int32_t Acquire(const std::string& name = LockName, mode_t mask = TestsUmask) {
    ::testing::internal::CaptureStderr();
    const mode_t saved = umask(0);
    umask(mask == TestsUmask ? saved : mask);
    const int32_t result = plat::AcquireInstanceLock(name);
    umask(saved);
    said_ = ::testing::internal::GetCapturedStderr();
    return result;
  }

  static mode_t ModeOf(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
  }

  static ino_t InodeOf(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  }

  // A datagram socket of the user's at path, as a running copy has.
  static int BindSocket(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    EXPECT_LT(path.size(), sizeof addr.sun_path) << path;
    path.copy(addr.sun_path, sizeof addr.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0) << path;
    return fd;
  }

  // Rows of the tables below; a planting step reaches the fixture through t.
  using Runtime = std::function<std::string(InstanceLockTest* t)>;  // "" leaves it unset
  using Plant = std::function<void(InstanceLockTest* t)>;
  struct PerUserCase {
    const char* what;
    Runtime runtime;
    const char* note;  // after XDG_RUNTIME_DIR's value
  };
  struct RefusedCase {
    const char* what;
    Plant plant;
    std::string why;
  };

  // XDG_RUNTIME_DIR unusable: the lock goes to the private folder in TMPDIR,
  // and a second copy finds it there.
  void ExpectLockInPerUserFolder(const PerUserCase& c) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    std::filesystem::remove_all(perUser_, ignored);
    const std::string runtime = c.runtime(this);
    if (runtime.empty()) unsetenv("XDG_RUNTIME_DIR");
    else setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const mode_t runtimeMode = ModeOf(runtime);
    const std::string lock = perUser_ + "/" + LockName + ".lock";

    EXPECT_EQ(Acquire(), 1);
    EXPECT_TRUE(plat::InstanceLockHeld());
    EXPECT_EQ(ModeOf(perUser_), S_IFDIR | 0700);
    EXPECT_EQ(ModeOf(lock), S_IFREG | 0600);
    EXPECT_EQ(ModeOf(runtime), runtimeMode) << "XDG_RUNTIME_DIR is not the game's to change";
    if (runtime.empty()) {
      EXPECT_EQ(said_, "");
    } else {
      EXPECT_EQ(said_, "shooter: XDG_RUNTIME_DIR: " + runtime + c.note +
                           "\nshooter: the single-instance lock is kept in " + perUser_ + "\n");
    }
    plat::ReleaseInstanceLock();

    HoldLock(lock);
    EXPECT_EQ(Acquire(), 0) << "a second copy runs beside the first";
    close(otherLock_);
    otherLock_ = -1;
  }

  // Something planted under the predictable name: the game runs unchecked,
  // says why (c.why follows the name), and leaves what it found alone.
  void ExpectPredictableNamePassedOver(const RefusedCase& c) {
    SCOPED_TRACE(c.what);
    c.plant(this);
    const mode_t planted = ModeOf(perUser_);

    EXPECT_EQ(Acquire(), 1) << "the game starts";
    EXPECT_FALSE(plat::InstanceLockHeld());
    EXPECT_EQ(said_, "shooter: " + perUser_ + c.why + "; " + Unchecked + "\n");
    EXPECT_EQ(ModeOf(perUser_), planted) << "what was found is left as it was";
    EXPECT_FALSE(std::filesystem::exists(root_ + "/real/" + LockName + ".lock"));

    if (otherLock_ >= 0) close(otherLock_);
    otherLock_ = -1;
    std::error_code ignored;
    std::filesystem::remove_all(perUser_, ignored);
    std::filesystem::remove_all(root_ + "/real", ignored);
  }

  // Something planted as the lock file in a private runtime folder: the game
  // runs unchecked and says why (c.why is the whole reason).
  void ExpectLockFileRefused(const RefusedCase& c) {
    SCOPED_TRACE(c.what);
    c.plant(this);
    EXPECT_EQ(Acquire(), 1);
    EXPECT_FALSE(plat::InstanceLockHeld());
    EXPECT_EQ(said_, "shooter: " + c.why + "; " + Unchecked + "\n");
    if (otherLock_ >= 0) close(otherLock_);
    otherLock_ = -1;
    std::error_code ignored;
    std::filesystem::remove_all(RuntimeLock(), ignored);
  }

  // Root may open what a file's mode shuts, so a strict mode shows only to a
  // player who is not root: root runs the body in a child process as another
  // user, to whom the temporary tree is handed; anyone else runs it himself.
  void AsAPlayer(const std::function<void()>& body) {
    if (geteuid() != 0) return body();
    if (const std::string why = NoOtherUser(root_); !why.empty()) {
      GTEST_SKIP() << "run as root, it needs another user: " << why;
    }
    ASSERT_EQ(lchown(root_.c_str(), OtherUser, OtherUser), 0);
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(20);
      if (setgroups(0, nullptr) != 0 || setresgid(OtherUser, OtherUser, OtherUser) != 0 ||
          setresuid(OtherUser, OtherUser, OtherUser) != 0) {
        std::perror("switching to another user");
        _exit(2);
      }
      perUser_ = tmp_ + "/shooter-" + std::to_string(geteuid());
      body();
      std::fflush(stdout);
      _exit(HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "as uid " << OtherUser << " (status " << status << "; its failures are above)";
  }

  // A second copy in a process of its own, started now, so that it holds
  // nothing of this one's; it tries once go() is called and its status is
  // what the check gave it.
  struct SecondCopy {
    pid_t pid = -1;
    int go = -1;
    int said = -1;
  };
  static SecondCopy StartSecondCopy() {
    int go[2], said[2];
    EXPECT_EQ(pipe(go), 0);
    EXPECT_EQ(pipe(said), 0);
    SecondCopy copy;
    copy.pid = fork();
    if (copy.pid == 0) {
      alarm(20);
      char c;
      if (read(go[0], &c, 1) != 1) _exit(9);
      dup2(said[1], 2);
      _exit(static_cast<int>(plat::AcquireInstanceLock(LockName)));
    }
    close(go[0]);
    close(said[1]);
    copy.go = go[1];
    copy.said = said[0];
    return copy;
  }
  // Lets it try; its exit status (-1 unless it exited) and what it said.
  static std::pair<int, std::string> RunSecondCopy(const SecondCopy& copy) {
    EXPECT_EQ(write(copy.go, "g", 1), 1);
    close(copy.go);
    std::string said;
    char buf[256];
    ssize_t got;
    while ((got = read(copy.said, buf, sizeof buf)) > 0) said.append(buf, static_cast<size_t>(got));
    close(copy.said);
    int status = 0;
    EXPECT_EQ(waitpid(copy.pid, &status, 0), copy.pid);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, said};
  }

  // A private XDG_RUNTIME_DIR; its lock file's path.
  std::string UsePrivateRuntime() {
    const std::string runtime = Folder(root_ + "/runtime", 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    return RuntimeLock();
  }
  std::string RuntimeLock() const { return root_ + "/runtime/" + LockName + ".lock"; }

  std::string root_, tmp_, perUser_, said_;
  int otherLock_ = -1;
  std::map<std::string, std::pair<bool, std::string>> saved_;
};

// Without its socket the copy still holds the lock and runs; it says that a
// second copy cannot raise its window.
TEST_F(InstanceLockTest, ASocketThatCannotBeMadeIsSaid) {
  const struct {
    const char* what;
    std::string folder;
    std::string name;
    bool plantFile;
    const char* said;
  } cases[] = {
      {"a name too long for a socket", root_ + "/long", std::string(100, 'n'), false, "too long for a socket"},
      {"a file under the socket's name", root_ + "/planted", LockName, true, "something else stands under that name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setenv("XDG_RUNTIME_DIR", Folder(c.folder, 0700).c_str(), 1);
    if (c.plantFile) MakeFile(c.folder + "/" + c.name + ".sock", 0600);
    EXPECT_EQ(Acquire(c.name), 1);
    EXPECT_TRUE(plat::InstanceLockHeld());
    EXPECT_NE(said_.find(c.said), std::string::npos) << said_;
    EXPECT_NE(said_.find("a second copy will not raise this window"), std::string::npos) << said_;
    plat::ReleaseInstanceLock();
  }
}

// The socket is reached through the open folder, so the folder's own path may
// be longer than a socket's address.
TEST_F(InstanceLockTest, ASocketIsMadeInAFolderOfAnyPathLength) {
  const std::string runtime = Folder(root_ + "/" + std::string(120, 'r'), 0700);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  const std::string socket = runtime + "/" + LockName + ".sock";
  EXPECT_EQ(Acquire(), 1);
  EXPECT_EQ(said_, "");
  EXPECT_TRUE(S_ISSOCK(ModeOf(socket)));
  plat::ReleaseInstanceLock();
  EXPECT_EQ(ModeOf(socket), 0u) << "removed when the lock is let go";
}

// Someone who may write the folder above the lock's folder swaps it for a link
// to another folder of the user's between the game's check and its use: the
// socket is still made, asked and removed in the folder that was checked, and
// what stands in the other folder under the same name is left alone.
TEST_F(InstanceLockTest, TheSocketStaysInTheCheckedFolderWhenItsPathIsSwapped) {
  const std::string socketName = std::string("/") + LockName + ".sock";
  const std::string other = Folder(root_ + "/other", 0700);
  const std::string moved = root_ + "/moved";
  const int planted = BindSocket(other + socketName);
  const ino_t plantedInode = InodeOf(other + socketName);
  int swaps = 0;
  const auto swap = [&] {
    ++swaps;
    EXPECT_EQ(rename(perUser_.c_str(), moved.c_str()), 0);
    EXPECT_EQ(symlink(other.c_str(), perUser_.c_str()), 0);
  };
  const auto swapBack = [&] {
    EXPECT_EQ(unlink(perUser_.c_str()), 0);
    EXPECT_EQ(rename(moved.c_str(), perUser_.c_str()), 0);
  };

  g_atNextFlock = swap;  // the first copy
  EXPECT_EQ(Acquire(), 1);
  EXPECT_EQ(swaps, 1);
  EXPECT_TRUE(plat::InstanceLockHeld());
  EXPECT_TRUE(S_ISSOCK(ModeOf(moved + socketName))) << "made in the checked folder";
  EXPECT_EQ(InodeOf(other + socketName), plantedInode) << "the other folder's socket is left as it was";
  plat::ReleaseInstanceLock();
  EXPECT_EQ(ModeOf(moved + socketName), 0u) << "removed from the checked folder";
  EXPECT_EQ(InodeOf(other + socketName), plantedInode) << "the other folder's socket is left as it was";
  swapBack();

  const int first = BindSocket(perUser_ + socketName);
  HoldLock(perUser_ + "/" + LockName + ".lock");
  g_atNextFlock = swap;  // a second copy
  EXPECT_EQ(Acquire(), 0);
  EXPECT_EQ(swaps, 2);
  char request = 0;
  EXPECT_EQ(recv(first, &request, 1, MSG_DONTWAIT), 1) << "the first copy is asked to raise its window";
  EXPECT_EQ(recv(planted, &request, 1, MSG_DONTWAIT), -1) << "nothing is sent into the other folder";
  close(first);
  close(planted);
}

TEST_F(InstanceLockTest, APrivateRuntimeFolderHoldsTheLockAndASecondCopyFindsIt) {
  const std::string runtime = Folder(root_ + "/runtime", 0700);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  const std::string lock = runtime + "/" + LockName + ".lock";

  EXPECT_EQ(Acquire(), 1);
  EXPECT_TRUE(plat::InstanceLockHeld());
  EXPECT_EQ(said_, "");
  EXPECT_EQ(ModeOf(lock), S_IFREG | 0600);
  EXPECT_FALSE(std::filesystem::exists(perUser_)) << "nothing is made in the shared folder";
  plat::ReleaseInstanceLock();

  HoldLock(lock);  // the first copy, with its socket
  const int first = BindSocket(runtime + "/" + LockName + ".sock");
  EXPECT_EQ(Acquire(), 0);
  EXPECT_FALSE(plat::InstanceLockHeld());
  EXPECT_EQ(said_, "");
  close(first);
}

// Without a usable XDG_RUNTIME_DIR the lock goes to a folder of the user's own
// in TMPDIR, made private; a second copy still finds the first there.
TEST_F(InstanceLockTest, WithoutARuntimeFolderTheLockGoesToAPrivateFolderOfTheUser) {
  const PerUserCase cases[] = {
      {"unset", [](InstanceLockTest*) { return std::string(); }, ""},
      {"missing", [](InstanceLockTest* t) { return t->root_ + "/gone"; }, " does not exist"},
      {"relative", [](InstanceLockTest*) { return std::string("run/user"); }, " is not an absolute path"},
      {"a link", [](InstanceLockTest* t) {
         const std::string real = t->Folder(t->root_ + "/real", 0700);
         EXPECT_EQ(symlink(real.c_str(), (t->root_ + "/link").c_str()), 0);
         return t->root_ + "/link";
       }, " is a link"},
      {"group-writable", [](InstanceLockTest* t) { return t->Folder(t->root_ + "/shared", 0770); },
       " may be written by others (mode 0770)"},
      {"shut to its owner's writing", [](InstanceLockTest* t) { return t->Folder(t->root_ + "/shut", 0500); },
       " is not open to its owner (mode 0500)"},
      {"shut to its owner's reading", [](InstanceLockTest* t) { return t->Folder(t->root_ + "/unread", 0300); },
       " is not open to its owner (mode 0300)"},
      {"shut to its owner's search", [](InstanceLockTest* t) { return t->Folder(t->root_ + "/unsearched", 0600); },
       " is not open to its owner (mode 0600)"},
  };
  for (const auto& c : cases) ExpectLockInPerUserFolder(c);
}

TEST_F(InstanceLockTest, ARuntimeFolderOfAnotherUserIsPassedOver) {
  if (const std::string why = NoOtherUser(root_); !why.empty()) GTEST_SKIP() << why;
  ExpectLockInPerUserFolder({"another user's", [](InstanceLockTest* t) {
                               const std::string other = t->Folder(t->root_ + "/theirs", 0700);
                               GiveAway(other);
                               return other;
                             }, " belongs to another user (uid 4242)"});
}

// A umask that takes some of the owner's own bits away (0477 his read, 0277
// his write) leaves neither the folder the game makes nor its lock file shut
// to later starts, under that umask or a usual one.
TEST_F(InstanceLockTest, AStrictUmaskDoesNotShutLaterStartsOut) {
  const struct {
    const char* what;
    mode_t mask;
  } cases[] = {{"umask 0277", 0277}, {"umask 0400", 0400}, {"umask 0477", 0477}, {"umask 0777", 0777}};
  AsAPlayer([&] {
    const std::string lock = perUser_ + "/" + LockName + ".lock";
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      EXPECT_EQ(Acquire(LockName, c.mask), 1);
      EXPECT_TRUE(plat::InstanceLockHeld());
      EXPECT_EQ(said_, "");
      EXPECT_EQ(ModeOf(perUser_), S_IFDIR | 0700);
      EXPECT_EQ(ModeOf(lock), S_IFREG | 0600);
      plat::ReleaseInstanceLock();

      for (const mode_t later : {c.mask, mode_t{022}}) {
        EXPECT_EQ(Acquire(LockName, later), 1) << "a later start under umask " << std::oct << later;
        EXPECT_TRUE(plat::InstanceLockHeld()) << "a later start under umask " << std::oct << later;
        EXPECT_EQ(said_, "");
        plat::ReleaseInstanceLock();
      }
      std::error_code ignored;
      std::filesystem::remove_all(perUser_, ignored);
    }
  });
}

// Under a umask that takes the owner's write, the socket would be bound shut
// to its owner, and a second copy could not ask the first to raise its window;
// under one that takes his read, the folder would be.
TEST_F(InstanceLockTest, UnderAStrictUmaskASecondCopyStillRaisesTheFirst) {
  const struct {
    const char* what;
    mode_t mask;
  } cases[] = {{"umask 0277", 0277}, {"umask 0477", 0477}};
  AsAPlayer([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      const mode_t saved = umask(c.mask);
      const SecondCopy second = StartSecondCopy();
      umask(saved);
      EXPECT_EQ(Acquire(LockName, c.mask), 1);  // the first copy
      EXPECT_TRUE(plat::InstanceLockHeld());
      EXPECT_EQ(said_, "");
      EXPECT_EQ(ModeOf(perUser_ + "/" + LockName + ".sock"), S_IFSOCK | 0600);

      const auto [status, said] = RunSecondCopy(second);
      EXPECT_EQ(status, 0) << "the second copy leaves";
      EXPECT_EQ(said, "");
      g_requestsTaken = 0;
      plat::Message message;
      plat::PeekMessage(&message);
      EXPECT_EQ(g_requestsTaken, 1) << "the first copy is asked to raise its window";
      plat::ReleaseInstanceLock();
      std::error_code ignored;
      std::filesystem::remove_all(perUser_, ignored);
    }
  });
}

// What an earlier start under a strict umask left, before the game set the
// modes, is the player's own: it is opened up again and the check holds.
TEST_F(InstanceLockTest, LeftoversShutToThePlayerAreOpenedUpAgain) {
  const struct {
    const char* what;
    mode_t folder;
    bool file;
    mode_t fileMode;
  } cases[] = {
      {"a lock file at 0400", 0700, true, 0400},
      {"a lock file at 0000", 0700, true, 0000},
      {"the folder at 0500", 0500, false, 0},
      {"the folder at 0500 and its lock file at 0400", 0500, true, 0400},
      {"the folder at 0300", 0300, false, 0},
      {"the folder at 0600", 0600, false, 0},
      {"the folder at 0000", 0000, false, 0},
      {"the folder at 0300 and its lock file at 0200", 0300, true, 0200},
  };
  AsAPlayer([&] {
    const std::string lock = perUser_ + "/" + LockName + ".lock";
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      Folder(perUser_, 0700);
      if (c.file) MakeFile(lock, c.fileMode);
      ASSERT_EQ(chmod(perUser_.c_str(), c.folder), 0);

      EXPECT_EQ(Acquire(), 1);
      EXPECT_TRUE(plat::InstanceLockHeld());
      EXPECT_EQ(said_, "");
      EXPECT_EQ(ModeOf(perUser_), S_IFDIR | 0700);
      EXPECT_EQ(ModeOf(lock), S_IFREG | 0600);
      plat::ReleaseInstanceLock();

      HoldLock(lock);
      EXPECT_EQ(Acquire(), 0) << "a second copy runs beside the first";
      close(otherLock_);
      otherLock_ = -1;
      std::error_code ignored;
      std::filesystem::remove_all(perUser_, ignored);
    }
  });
}

// Someone who may write the folder above swaps a shut folder of the player's
// for a link to another of his folders just after the game has found it: the
// folder opened up and used is the one found, and the other is left alone.
TEST_F(InstanceLockTest, AShutFolderIsOpenedUpWhereItWasFoundWhenItsPathIsSwapped) {
  AsAPlayer([this] {
    const std::string lock = std::string("/") + LockName + ".lock";
    Folder(perUser_, 0300);
    const std::string other = Folder(tmp_ + "/other", 0500);
    const std::string moved = tmp_ + "/moved";
    g_atNextFstat = [&] {
      EXPECT_EQ(rename(perUser_.c_str(), moved.c_str()), 0);
      EXPECT_EQ(symlink(other.c_str(), perUser_.c_str()), 0);
    };
    EXPECT_EQ(Acquire(), 1);
    EXPECT_FALSE(g_atNextFstat) << "the folder was swapped";
    EXPECT_TRUE(plat::InstanceLockHeld());
    EXPECT_EQ(said_, "");
    EXPECT_EQ(ModeOf(moved), S_IFDIR | 0700) << "the folder found is opened up";
    EXPECT_EQ(ModeOf(moved + lock), S_IFREG | 0600) << "and holds the lock";
    EXPECT_EQ(ModeOf(other), S_IFDIR | 0500) << "the other folder is left as it was";
    EXPECT_EQ(ModeOf(other + lock), 0u);
    plat::ReleaseInstanceLock();
  });
}

// The first copy holds the lock but cannot be reached: the second still
// leaves, and says why the other window stays where it is.
TEST_F(InstanceLockTest, ASecondCopyThatCannotAskTheFirstSaysWhy) {
  const struct {
    const char* what;
    std::function<int(const std::string& socket)> plant;  // a descriptor to close after, or -1
    const char* why;
  } cases[] = {
      {"no socket", [](const std::string&) { return -1; }, "No such file or directory"},
      {"a socket nobody reads", [](const std::string& socket) {
         close(BindSocket(socket));
         return -1;
       }, "Connection refused"},
      {"a socket shut to its owner", [](const std::string& socket) {
         const int fd = BindSocket(socket);
         EXPECT_EQ(chmod(socket.c_str(), 0500), 0);
         return fd;
       }, "Permission denied"},
  };
  AsAPlayer([&] {
    const std::string lock = perUser_ + "/" + LockName + ".lock";
    const std::string socket = perUser_ + "/" + LockName + ".sock";
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      Folder(perUser_, 0700);
      MakeFile(lock, 0600);
      HoldLock(lock);  // the first copy
      const int planted = c.plant(socket);

      EXPECT_EQ(Acquire(), 0) << "the second copy leaves";
      EXPECT_EQ(said_, "shooter: another copy is running; cannot ask it to raise its window at " + socket + ": " +
                           c.why + "\n");
      if (planted >= 0) close(planted);
      close(otherLock_);
      otherLock_ = -1;
      std::error_code ignored;
      std::filesystem::remove_all(perUser_, ignored);
    }
  });
}

// Someone else got to the predictable name first: the game runs, unchecked,
// says why, and leaves what it found alone.
TEST_F(InstanceLockTest, AnythingButAPrivateFolderUnderThePredictableNameIsPassedOver) {
  const RefusedCase cases[] = {
      {"a FIFO", [](InstanceLockTest* t) { ASSERT_EQ(mkfifo(t->perUser_.c_str(), 0666), 0); }, " is not a folder"},
      {"a link to a private folder", [](InstanceLockTest* t) {
         const std::string real = t->Folder(t->root_ + "/real", 0700);
         ASSERT_EQ(symlink(real.c_str(), t->perUser_.c_str()), 0);
       }, " is a link"},
      {"a dangling link", [](InstanceLockTest* t) {
         ASSERT_EQ(symlink((t->root_ + "/nowhere").c_str(), t->perUser_.c_str()), 0);
       }, " is a link"},
      {"a group-writable folder", [](InstanceLockTest* t) { t->Folder(t->perUser_, 0770); },
       " may be written by others (mode 0770)"},
      {"a folder anyone may write", [](InstanceLockTest* t) { t->Folder(t->perUser_, 01777); },
       " may be written by others (mode 1777)"},
      {"a group-writable folder shut to its owner", [](InstanceLockTest* t) { t->Folder(t->perUser_, 0070); },
       " may be written by others (mode 0070)"},
  };
  for (const auto& c : cases) ExpectPredictableNamePassedOver(c);
}

TEST_F(InstanceLockTest, AnotherUsersFileOrFolderUnderThePredictableNameIsPassedOver) {
  if (const std::string why = NoOtherUser(root_); !why.empty()) GTEST_SKIP() << why;
  const RefusedCase cases[] = {
      {"another user's file, locked", [](InstanceLockTest* t) {
         MakeFile(t->perUser_, 0644);
         GiveAway(t->perUser_);
         t->HoldLock(t->perUser_);
       }, " is not a folder"},
      {"another user's folder", [](InstanceLockTest* t) {
         t->Folder(t->perUser_, 0700);
         GiveAway(t->perUser_);
       }, " belongs to another user (uid 4242)"},
      {"another user's folder shut to him", [](InstanceLockTest* t) {
         t->Folder(t->perUser_, 0300);
         GiveAway(t->perUser_);
       }, " belongs to another user (uid 4242)"},
  };
  for (const auto& c : cases) ExpectPredictableNamePassedOver(c);
}

// Inside a private folder only a regular file of the user's is locked; a
// link is never followed and a FIFO never waited on.
TEST_F(InstanceLockTest, TheLockFileMustBeARegularFileOfTheUser) {
  const std::string lock = UsePrivateRuntime();
  const RefusedCase cases[] = {
      {"a FIFO", [&](InstanceLockTest*) { ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0); }, lock + " is not a regular file"},
      {"a link", [&](InstanceLockTest* t) {
         MakeFile(t->root_ + "/target", 0600);
         ASSERT_EQ(symlink((t->root_ + "/target").c_str(), lock.c_str()), 0);
       }, lock + " is a link"},
      {"a link to a device", [&](InstanceLockTest*) { ASSERT_EQ(symlink("/dev/zero", lock.c_str()), 0); },
       lock + " is a link"},
      {"a folder", [&](InstanceLockTest*) { ASSERT_EQ(mkdir(lock.c_str(), 0700), 0); },
       "cannot open " + lock + ": Is a directory"},
  };
  for (const auto& c : cases) ExpectLockFileRefused(c);
}

TEST_F(InstanceLockTest, ALockFileOfAnotherUserIsRefused) {
  if (const std::string why = NoOtherUser(root_); !why.empty()) GTEST_SKIP() << why;
  const std::string lock = UsePrivateRuntime();
  ExpectLockFileRefused({"another user's file, locked", [&](InstanceLockTest* t) {
                           MakeFile(lock, 0644);
                           GiveAway(lock);
                           t->HoldLock(lock);
                         }, lock + " belongs to another user (uid 4242)"});
}

}  // namespace

// Ahead of the C library's for the whole test program: a plain flock unless a
// test has put something in g_atNextFlock.
extern "C" int flock(int fd, int operation) noexcept {
  RunOnce(&g_atNextFlock);
  return static_cast<int>(syscall(SYS_flock, fd, operation));
}

// The same for fstat.
extern "C" int fstat(int fd, struct stat* st) noexcept {
  RunOnce(&g_atNextFstat);
  return static_cast<int>(syscall(SYS_fstat, fd, st));
}

// The same for recv, counting what it takes.
extern "C" ssize_t recv(int fd, void* buf, size_t len, int flags) {
  const ssize_t got = syscall(SYS_recvfrom, fd, buf, len, flags, nullptr, nullptr);
  if (got > 0) ++g_requestsTaken;
  return got;
}
