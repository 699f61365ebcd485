// Headless sequencer: follows the commands' state without sound; the end of a
// sequence comes only when a test or the runner's script delivers it.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/common/mci_command.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_internal.h"
#include "platform/plat_file.h"
#include "platform/plat_music.h"
#include "platform/plat_system.h"
#include "platform/plat_window.h"

namespace plat {

namespace {

bool Open = false;
bool Playing = false;
bool NotifyPending = false;
std::vector<headless::MusicCommand> Commands;

void Record(const char* command, int32_t result) {
  if (!headless::Recording() && !headless::Tracing()) return;
  const std::string text = command == nullptr ? std::string() : std::string(command);
  if (headless::Recording()) Commands.push_back({headless::FramesRun(), text, result});
  if (!headless::Tracing()) return;
  std::string escaped;
  for (char c : text) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  headless::Emit("event=music cmd=\"" + escaped + "\"");
}

bool FileReadable(const MciCommand& cmd) {
  // The parser keeps a path within MaxPathLength.
  char path[MaxPathLength + 1];
  if (cmd.pathLength > MaxPathLength) return false;
  std::memcpy(path, cmd.path, cmd.pathLength);
  path[cmd.pathLength] = '\0';
  std::FILE* file = plat::OpenDataFile(path);
  if (file == nullptr) return false;
  char first[4];
  const bool ok = std::fread(first, 1, 4, file) == 4 && std::memcmp(first, "MThd", 4) == 0;
  std::fclose(file);
  return ok;
}

int32_t Execute(const MciCommand& cmd, char* reply, int32_t replyLength, bool notify) {
  if (cmd.verb == MciOpen) {
    if (Open) return MciErrAlreadyOpen;
    if (!FileReadable(cmd)) return MciErrCannotOpen;
    Open = true;
    Playing = false;
    NotifyPending = false;
    return MciOk;
  }
  if (!Open) return MciErrNotOpen;
  switch (cmd.verb) {
    case MciSeekStart:
    case MciStop:
      Playing = false;
      NotifyPending = false;
      return MciOk;
    case MciPlay:
      Playing = true;
      NotifyPending = cmd.notify && notify;
      return MciOk;
    case MciClose:
      Open = Playing = NotifyPending = false;
      return MciOk;
    case MciStatusMode:
      if (reply != nullptr && replyLength > 0) {
        std::snprintf(reply, static_cast<size_t>(replyLength), "%s", Playing ? "playing" : "stopped");
      }
      return MciOk;
    default:
      return MciErrUnrecognized;
  }
}

}  // namespace

int32_t MciSendString(const char* command, char* reply, int32_t replyLength, bool notify) {
  if (reply != nullptr && replyLength > 0) reply[0] = '\0';
  MciCommand cmd{};
  int32_t result = ParseMciCommand(command, &cmd);
  if (result == MciOk) result = Execute(cmd, reply, replyLength, notify);
  Record(command, result);
  return result;
}

namespace headless {

const std::vector<MusicCommand>& MusicCommands() { return Commands; }

std::string MusicMode() {
  if (!Open) return "";
  return Playing ? "playing" : "stopped";
}

void DeliverMusicEnd() {
  if (!Open || !Playing) return;
  Playing = false;
  if (NotifyPending) {
    NotifyPending = false;
    plat::PostMessage({MsgMciNotify, MciNotifySuccessful, 0, 0});
  }
}

namespace detail {

void ResetMusicState() {
  Open = Playing = NotifyPending = false;
  Commands.clear();
}

}  // namespace detail

void ResetAudio() {
  detail::ResetAudioState();
  detail::ResetMusicState();
}

}  // namespace headless

}  // namespace plat
