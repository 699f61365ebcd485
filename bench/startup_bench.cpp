// Start-up cost, each program measured as a whole process, from its start to
// its end: the headless runner running one frame (shooter-headless --frames 1:
// display, every picture and sound, fonts, credit lines, one frame, and its
// shutdown) against a bare program that only starts SDL, SDL_ttf and
// fontconfig, opens one font and leaves (shooter_startup_bare). The two run
// alternately, after one pair that warms the caches. Reports the medians of
// wall time, CPU time, peak resident memory and minor page faults, and the
// ratio of the wall-time medians.
//
//   shooter_startup_bench [--pairs N]     (default 9)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double wallMs;
  double cpuMs;
  double peakMb;
  double minorFaults;
};

long long MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

std::string OwnFolder() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  path[n] = '\0';
  std::string s(path);
  const size_t slash = s.rfind('/');
  return slash == std::string::npos ? "." : s.substr(0, slash);
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; }

// Runs one child to its end; false (with a message) when it failed.
bool RunOnce(const std::vector<std::string>& command, Run* run) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const long long start = MonotonicNs();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::fprintf(stderr, "shooter_startup_bench: cannot start %s: %s\n", argv[0], std::strerror(spawned));
    return false;
  }
  int status = 0;
  rusage usage{};
  const bool waited = wait4(pid, &status, 0, &usage) == pid;
  const long long end = MonotonicNs();
  if (!waited || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "shooter_startup_bench: %s failed (status %d)\n", argv[0], status);
    return false;
  }
  run->wallMs = static_cast<double>(end - start) * 1e-6;
  run->cpuMs = (Seconds(usage.ru_utime) + Seconds(usage.ru_stime)) * 1000.0;
  run->peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run->minorFaults = static_cast<double>(usage.ru_minflt);
  return true;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

Run Medians(const std::vector<Run>& runs) {
  std::vector<double> wall, cpu, peak, faults;
  for (const Run& r : runs) {
    wall.push_back(r.wallMs);
    cpu.push_back(r.cpuMs);
    peak.push_back(r.peakMb);
    faults.push_back(r.minorFaults);
  }
  return Run{Median(wall), Median(cpu), Median(peak), Median(faults)};
}

void Print(const char* name, const Run& m) {
  std::printf("%-5s  wall %7.1f ms  cpu %7.1f ms  peak %6.1f MB  minor faults %7.0f\n", name, m.wallMs,
              m.cpuMs, m.peakMb, m.minorFaults);
}

}  // namespace

int main(int argc, char** argv) {
  int pairs = 9;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--pairs")) pairs = std::max(1, std::atoi(argv[i + 1]));
  }
  const std::string folder = OwnFolder();
  const std::vector<std::string> game = {folder + "/shooter-headless", "--frames", "1"};
  const std::vector<std::string> bare = {folder + "/shooter_startup_bare"};

  Run warm{};
  if (!RunOnce(game, &warm) || !RunOnce(bare, &warm)) return 1;
  std::vector<Run> gameRuns, bareRuns;
  for (int i = 0; i < pairs; ++i) {
    Run g{}, b{};
    // Alternate which goes first, so neither always follows the other.
    const bool gameFirst = i % 2 == 0;
    if (gameFirst && !RunOnce(game, &g)) return 1;
    if (!RunOnce(bare, &b)) return 1;
    if (!gameFirst && !RunOnce(game, &g)) return 1;
    gameRuns.push_back(g);
    bareRuns.push_back(b);
  }
  const Run g = Medians(gameRuns);
  const Run b = Medians(bareRuns);
  std::printf("start-up as whole processes (shooter-headless --frames 1 / bare), medians of %d alternating runs\n",
              pairs);
  Print("game", g);
  Print("bare", b);
  std::printf("ratio game / bare (wall): %.2f\n", g.wallMs / b.wallMs);
  return 0;
}
