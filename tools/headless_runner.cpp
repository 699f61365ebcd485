// shooter-headless: runs the whole game on the headless backend with scripted
// input and a virtual clock, writing a trace of every frame and event.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <sys/stat.h>

#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "game/game_state.h"
#include "game/shell.h"
#include "game/units.h"
#include "game/weapons.h"
#include "patterns/pool_table.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_display.h"
#include "platform/plat_clock.h"
#include "platform/plat_file.h"
#include "platform/plat_window.h"
#include "tools/bmp_file.h"
#include "world/tables_bosses.h"
#include "world/tables_powerup.h"
#include "world/tables_ship.h"

namespace plat::headless {
// Provided by the headless music backend when it is linked in.
__attribute__((weak)) void DeliverMusicEnd();
}  // namespace plat::headless

namespace {

FILE* Trace = nullptr;
std::string TracePath;  // as given: "-" is the standard output
std::string DumpDir;
int32_t DumpEvery = 1;
// Set when the trace or a frame picture could not be written: the run stops
// and ends with the usage-error status.
bool OutputFailed = false;

// Script events that are not window messages, run before their frame.
enum ActionKind { ActionMusicEnd, ActionSetState };
struct ScriptAction {
  int32_t frame;
  ActionKind kind;
  int32_t value;
};
std::vector<ScriptAction> Actions;  // ascending by frame
size_t NextAction = 0;
// Window messages of the script, handed to the backend once the whole file is read.
struct ScriptInput {
  int32_t frame;
  plat::Message msg;
};
std::vector<ScriptInput> Inputs;

void FailOutput(const std::string& what, int error) {
  if (OutputFailed) return;
  OutputFailed = true;
  std::fprintf(stderr, "shooter-headless: cannot write %s: %s\n", what.c_str(),
               std::strerror(error));
  plat::PostQuitMessage(0);
}

std::string TraceName() {
  return TracePath == "-" ? "the trace to standard output" : "the trace " + TracePath;
}

void CheckTrace() {
  if (!OutputFailed && std::ferror(Trace)) FailOutput(TraceName(), errno ? errno : EIO);
}

void TraceLine(const std::string& line) {
  if (Trace && !OutputFailed) {
    std::fputs(line.c_str(), Trace);
    std::fputc('\n', Trace);
    CheckTrace();
  }
}

// The last buffered lines are written only now, so a full disk may show here.
bool FinishTrace() {
  if (!Trace) return true;
  errno = 0;
  const bool flushed = std::fflush(Trace) == 0 && !std::ferror(Trace);
  const int flushError = errno;
  const bool closed = Trace == stdout || std::fclose(Trace) == 0;
  const int closeError = errno;
  Trace = nullptr;
  if (!flushed) FailOutput(TraceName(), flushError ? flushError : EIO);
  else if (!closed) FailOutput(TraceName(), closeError ? closeError : EIO);
  return !OutputFailed;
}

void RunDueActions() {
  while (NextAction < Actions.size() && Actions[NextAction].frame <= plat::headless::FramesRun()) {
    const ScriptAction& a = Actions[NextAction++];
    if (a.kind == ActionMusicEnd && plat::headless::DeliverMusicEnd) plat::headless::DeliverMusicEnd();
    if (a.kind == ActionSetState) SetGameState(a.value);
  }
}

// The frame line, one row per field: a new field is one more row.
int32_t TraceFrame = 0;
using FieldWriter = int (*)(char* out, size_t size);
struct TraceField {
  const char* name;
  FieldWriter write;
};

// The boss of the stage being played (stage 1's outside the stages).
const BossRecord& CurrentBoss() { return GameState == StateStage2 ? Stage2Boss : Stage1Boss; }

const TraceField FrameFields[] = {
    {"frame", [](char* o, size_t n) { return std::snprintf(o, n, "%d", TraceFrame); }},
    {"ms", [](char* o, size_t n) { return std::snprintf(o, n, "%u", plat::TimeGetTime()); }},
    {"state", [](char* o, size_t n) { return std::snprintf(o, n, "%d", GameState); }},
    {"entered", [](char* o, size_t n) { return std::snprintf(o, n, "%d", StateEntered); }},
    {"score", [](char* o, size_t n) { return std::snprintf(o, n, "%d", Score); }},
    {"hiscore", [](char* o, size_t n) { return std::snprintf(o, n, "%d", HighScore); }},
    {"energy", [](char* o, size_t n) { return std::snprintf(o, n, "%d", Energy); }},
    {"clock",
     [](char* o, size_t n) { return std::snprintf(o, n, "%.3f", static_cast<double>(StageClock)); }},
    {"pause", [](char* o, size_t n) { return std::snprintf(o, n, "%d", PauseFlag); }},
    {"prompt", [](char* o, size_t n) { return std::snprintf(o, n, "%d", ContinuePrompt); }},
    {"ship",
     [](char* o, size_t n) {
       return std::snprintf(o, n, "%.2f,%.2f", static_cast<double>(Ship.x), static_cast<double>(Ship.y));
     }},
    {"alive", [](char* o, size_t n) { return std::snprintf(o, n, "%d", ShipAlive); }},
    {"recovering", [](char* o, size_t n) { return std::snprintf(o, n, "%d", ShipRecovering); }},
    {"shots", [](char* o, size_t n) { return std::snprintf(o, n, "%d", CountActivePlayerShots()); }},
    {"boss",
     [](char* o, size_t n) {
       return std::snprintf(o, n, "%.1f", static_cast<double>(CurrentBoss().energy));
     }},
    {"attack", [](char* o, size_t n) { return std::snprintf(o, n, "%d", CurrentBoss().AttackCounter); }},
    {"defeat",
     [](char* o, size_t n) {
       return std::snprintf(o, n, "%.1f", static_cast<double>(CurrentBoss().defeatClock));
     }},
    {"bullets", [](char* o, size_t n) { return std::snprintf(o, n, "%d", CountActiveEnemyBullets()); }},
    {"units", [](char* o, size_t n) { return std::snprintf(o, n, "%d", CountActiveFormationUnits()); }},
    {"power", [](char* o, size_t n) { return std::snprintf(o, n, "%d", PoweredShotsFlag); }},
};

void WriteFrameLine() {
  char line[1024];
  size_t used = 0;
  for (const TraceField& field : FrameFields) {
    int w = std::snprintf(line + used, sizeof line - used, "%s%s=", used ? " " : "", field.name);
    if (w < 0 || static_cast<size_t>(w) >= sizeof line - used) break;
    used += static_cast<size_t>(w);
    w = field.write(line + used, sizeof line - used);
    if (w < 0 || static_cast<size_t>(w) >= sizeof line - used) break;
    used += static_cast<size_t>(w);
  }
  std::fputs(line, Trace);
  std::fputc('\n', Trace);
  CheckTrace();
}

void OnFrame() {
  int32_t frame = plat::headless::FramesRun() - 1;
  TraceFrame = frame;
  if (Trace && !OutputFailed) WriteFrameLine();
  if (!DumpDir.empty() && !OutputFailed && frame % DumpEvery == 0 && zoDraw::BackBufferPixels()) {
    char name[64];
    std::snprintf(name, sizeof name, "/frame_%06d.bmp", frame);
    const std::string path = DumpDir + name;
    errno = 0;
    if (!WriteBmp24(path, zoDraw::BackBufferPixels(), zoDraw::ScreenWidth, zoDraw::ScreenHeight))
      FailOutput("the frame " + path, errno ? errno : EIO);
  }
  RunDueActions();
}

void OnStateChange(int32_t from, int32_t to) {
  if (!Trace) return;
  TraceLine("event=state from=" + std::to_string(from) + " to=" + std::to_string(to));
}

bool ParseInt(const std::string& s, long lo, long hi, int32_t* out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

// A virtual-key code by number or by name.
bool ParseVk(const std::string& s, int32_t* vk) {
  static const struct {
    const char* name;
    int32_t vk;
  } names[] = {{"ENTER", 13}, {"RETURN", 13}, {"SHIFT", 16}, {"CTRL", 17},  {"ALT", 18},
               {"ESC", 27},   {"ESCAPE", 27}, {"SPACE", 32}, {"LEFT", 37},  {"UP", 38},
               {"RIGHT", 39}, {"DOWN", 40},   {"F10", 121}};
  for (const auto& n : names) {
    if (s == n.name) {
      *vk = n.vk;
      return true;
    }
  }
  if (s.size() == 1 && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= '0' && s[0] <= '9'))) {
    *vk = s[0];
    return true;
  }
  return ParseInt(s, 1, 255, vk);
}

bool ParseButton(const std::string& arg, plat::MessageKind down, plat::MessageKind up,
                 plat::MessageKind dbl, plat::Message* m) {
  if (arg == "down") m->kind = down;
  else if (arg == "up") m->kind = up;
  else if (arg == "dblclk") m->kind = dbl;
  else return false;
  return true;
}

// One script line: FRAME EVENT ARGS. Returns false when malformed.
bool ParseScriptLine(const std::string& line) {
  std::istringstream in(line);
  std::string frameText, event, a, b, extra;
  in >> frameText >> event;
  int32_t frame = 0;
  if (!ParseInt(frameText, 0, 0x7FFFFFFF, &frame) || event.empty()) return false;
  plat::Message m{plat::MsgNone, 0, 0, 0};
  in >> a >> b >> extra;
  if (!extra.empty()) return false;
  if (event == "key-down" || event == "key-repeat" || event == "key-up") {
    if (!b.empty() || !ParseVk(a, &m.wparam)) return false;
    m.kind = event == "key-up" ? plat::MsgKeyUp : plat::MsgKeyDown;
  } else if (event == "mouse-move") {
    if (!ParseInt(a, 0, 0xFFFF, &m.x) || !ParseInt(b, 0, 0xFFFF, &m.y)) return false;
    m.kind = plat::MsgMouseMove;
  } else if (event == "lbutton" || event == "rbutton") {
    bool left = event == "lbutton";
    if (!b.empty() ||
        !ParseButton(a, left ? plat::MsgLButtonDown : plat::MsgRButtonDown,
                     left ? plat::MsgLButtonUp : plat::MsgRButtonUp,
                     left ? plat::MsgLButtonDblClk : plat::MsgRButtonDblClk, &m))
      return false;
  } else if (event == "activate") {
    if (!b.empty() || !ParseInt(a, 0, 1, &m.wparam)) return false;
    m.kind = plat::MsgActivateApp;
  } else if (event == "close") {
    if (!a.empty()) return false;
    m.kind = plat::MsgClose;
  } else if (event == "music-end") {
    if (!a.empty()) return false;
    Actions.push_back(ScriptAction{frame, ActionMusicEnd, 0});
    return true;
  } else if (event == "set-state") {
    // A test hook: jump straight to a game state (1 title .. 4 ending). Before
    // frame 0 the start-up would overwrite it, so it starts at frame 1.
    int32_t state = 0;
    if (frame < 1 || !b.empty() || !ParseInt(a, 1, 4, &state)) return false;
    Actions.push_back(ScriptAction{frame, ActionSetState, state});
    return true;
  } else {
    return false;
  }
  Inputs.push_back(ScriptInput{frame, m});
  return true;
}

// Events of one frame keep the file's order. A script written in frame order,
// the usual case, is taken as it is, so reading it takes time in proportion
// to its length.
template <typename Event>
void SortByFrame(std::vector<Event>& events) {
  const auto earlier = [](const Event& a, const Event& b) { return a.frame < b.frame; };
  if (!std::is_sorted(events.begin(), events.end(), earlier))
    std::stable_sort(events.begin(), events.end(), earlier);
}

// Why a script was refused: what is in its place, or the system's reason.
const char* ScriptRefusal(const std::string& path, int openError) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "it is a folder";
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  return std::strerror(openError ? openError : EIO);
}

// Reads the script's lines into Inputs and Actions; false, said on stderr,
// when a line is malformed or the file cannot be read to its end.
bool ParseScriptFile(const std::string& path, std::FILE* file) {
  char* buffer = nullptr;
  size_t capacity = 0;
  ssize_t length = 0;
  int number = 0;
  bool parsed = true;
  while (parsed && (length = getline(&buffer, &capacity, file)) >= 0) {
    ++number;
    std::string line(buffer, static_cast<size_t>(length));
    size_t cut = line.find_first_of("#\n");
    if (cut != std::string::npos) line.erase(cut);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (!ParseScriptLine(line)) {
      std::fprintf(stderr, "shooter-headless: %s:%d: malformed script line\n", path.c_str(), number);
      parsed = false;
    }
  }
  std::free(buffer);
  if (parsed && std::ferror(file)) {
    std::fprintf(stderr, "shooter-headless: cannot read script %s: %s\n", path.c_str(),
                 std::strerror(errno ? errno : EIO));
    parsed = false;
  }
  return parsed;
}

bool LoadScript(const std::string& path) {
  // Only a regular file, as the game's data files: a FIFO would block, and a
  // device such as /dev/zero would be read without end.
  errno = 0;
  std::FILE* file = plat::OpenDataFile(path.c_str());
  if (file == nullptr) {
    const int openError = errno;
    std::fprintf(stderr, "shooter-headless: cannot read script %s: %s\n", path.c_str(),
                 ScriptRefusal(path, openError));
    return false;
  }
  const bool parsed = ParseScriptFile(path, file);
  std::fclose(file);
  if (!parsed) return false;
  SortByFrame(Inputs);
  SortByFrame(Actions);
  // In frame order, so the backend appends each one without searching.
  for (const ScriptInput& input : Inputs) plat::headless::ScriptMessage(input.frame, input.msg);
  Inputs = std::vector<ScriptInput>();
  return true;
}

// mkdir -p: the dump folder and any missing folders above it.
bool MakeFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (std::filesystem::is_directory(path)) return true;
  std::fprintf(stderr, "shooter-headless: cannot make the dump folder %s%s%s\n", path.c_str(),
               error ? ": " : "", error ? error.message().c_str() : "");
  return false;
}

// A value the option cannot take, named with what the option needs.
int RefuseValue(const std::string& opt, const char* needs, const std::string& val) {
  std::fprintf(stderr, "shooter-headless: %s needs %s, not \"%s\"\n", opt.c_str(), needs, val.c_str());
  return 2;
}

// The run reads the game's files from here; a folder that is not there would
// only show an error box for every file.
bool CheckAssetsFolder(const std::string& path) {
  struct stat st;
  errno = 0;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  std::fprintf(stderr, "shooter-headless: --assets names no folder: %s: %s\n", path.c_str(),
               std::strerror(errno ? errno : ENOTDIR));
  return false;
}

int Usage() {
  std::fputs(
      "usage: shooter-headless [--script FILE] [--frames N] [--seed SECONDS] [--refresh HZ]\n"
      "                        [--assets DIR] [--fail WHAT]... [--trace FILE|-]\n"
      "                        [--dump DIR [--every N]]\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  plat::headless::Reset();
  std::string script;
  for (int i = 1; i < argc; ++i) {
    std::string opt = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "shooter-headless: no value after \"%s\"\n", opt.c_str());
      return Usage();
    }
    std::string val = argv[++i];
    int32_t n = 0;
    if (opt == "--script") {
      script = val;
    } else if (opt == "--frames") {
      // The limit is looked at after each frame, so 0 would still run one.
      if (!ParseInt(val, 1, 0x7FFFFFFF, &n)) return RefuseValue(opt, "a count of 1 or more", val);
      plat::headless::SetFrameLimit(n);
    } else if (opt == "--seed") {
      long long seed = 0;
      char* end = nullptr;
      errno = 0;
      seed = std::strtoll(val.c_str(), &end, 10);
      if (errno != 0 || *end != '\0') return RefuseValue(opt, "a number of seconds", val);
      plat::headless::SetCalendarTime(seed);
    } else if (opt == "--refresh") {
      if (!ParseInt(val, 1, 1000, &n)) return RefuseValue(opt, "a rate of 1 to 1000 Hz", val);
      plat::headless::SetRefreshHz(n);
    } else if (opt == "--assets") {
      if (!CheckAssetsFolder(val)) return 2;
      plat::headless::SetProgramDir(val);
    } else if (opt == "--fail") {
      if (!plat::headless::AddFailure(val)) {
        std::fprintf(stderr, "shooter-headless: unknown failure \"%s\" (known: %s)\n", val.c_str(),
                     plat::headless::KnownFailureNames().c_str());
        return 2;
      }
    } else if (opt == "--trace") {
      TracePath = val;
    } else if (opt == "--dump") {
      DumpDir = val;
    } else if (opt == "--every") {
      if (!ParseInt(val, 1, 0x7FFFFFFF, &DumpEvery)) return RefuseValue(opt, "a count of 1 or more", val);
    } else {
      std::fprintf(stderr, "shooter-headless: unknown option \"%s\"\n", opt.c_str());
      return Usage();
    }
  }
  if (!script.empty() && !LoadScript(script)) return 2;
  if (!DumpDir.empty() && !MakeFolder(DumpDir)) return 2;
  if (TracePath == "-") {
    Trace = stdout;
  } else if (!TracePath.empty()) {
    Trace = std::fopen(TracePath.c_str(), "w");
    if (!Trace) {
      std::fprintf(stderr, "shooter-headless: cannot write %s: %s\n", TraceName().c_str(),
                   std::strerror(errno));
      return 2;
    }
  }
  if (Trace) plat::headless::SetEventSink(TraceLine);
  // Nobody reads the in-memory logs here; the trace carries the same events.
  plat::headless::SetRecording(false);
  // Nor a copy of each frame shown: --dump writes the back buffer itself.
  plat::headless::KeepLastFrame(false);
  AfterFrameHook = OnFrame;
  StateChangeHook = OnStateChange;
  RunDueActions();
  int status = WinMain();
  if (!FinishTrace() || OutputFailed) return 2;
  return status;
}
