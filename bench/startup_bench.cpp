// Start-up cost: the headless game from its start to the end of its first
// frame (shooter_startup_game) against a bare program that only starts SDL,
// SDL_ttf and fontconfig and opens one font (shooter_startup_bare). The two
// run alternately, after one pair that warms the caches; each child stamps
// the monotonic clock when it is ready and leaves. Reports the medians of
// wall time, CPU time, peak resident memory and minor page faults, and the
// ratio of the wall-time medians.
//
//   shooter_startup_bench [--pairs N]     (default 9)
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

// Runs one child to its mark; false (with a message) when it never got there.
bool RunOnce(const std::string& program, Run* run) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  const long long start = MonotonicNs();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    std::fprintf(stderr, "shooter_startup_bench: cannot start %s: %s\n", program.c_str(), std::strerror(spawned));
    return false;
  }
  std::string out;
  char buffer[128];
  ssize_t got = 0;
  while ((got = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(got));
  close(fds[0]);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.empty()) {
    std::fprintf(stderr, "shooter_startup_bench: %s did not reach its mark (status %d)\n", program.c_str(), status);
    return false;
  }
  const long long mark = std::atoll(out.c_str());
  run->wallMs = static_cast<double>(mark - start) * 1e-6;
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
  const std::string game = folder + "/shooter_startup_game";
  const std::string bare = folder + "/shooter_startup_bare";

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
  std::printf("start-up to the first frame, medians of %d alternating runs each\n", pairs);
  Print("game", g);
  Print("bare", b);
  std::printf("ratio game / bare (wall): %.2f\n", g.wallMs / b.wallMs);
  return 0;
}
