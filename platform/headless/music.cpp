// Headless sequencer: follows the commands' state without sound. A sequence
// ends when the virtual clock has run its length (at least the shortest
// play), read from the file as the real sequencer reads it, or earlier when a
// test or the runner's script delivers the end.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/common/mci_command.h"
#include "platform/common/midi_length.h"
#include "platform/common/tune_report.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_internal.h"
#include "platform/plat_clock.h"
#include "platform/plat_music.h"
#include "platform/plat_system.h"
#include "platform/plat_window.h"

namespace plat {

namespace {

bool Open = false;
bool Playing = false;
bool NotifyPending = false;
uint64_t PlayMicros = 0;
uint32_t PlayStart = 0;  // virtual clock at the play
std::vector<headless::MusicCommand> Commands;

// Does nothing when neither recording nor tracing is on. A null command is logged as empty text.
void Record(const char* command, int32_t result) {
  if (!headless::Recording() && !headless::Tracing()) return;
  const std::string text = command == nullptr ? std::string() : std::string(command);
  if (headless::Recording()) Commands.push_back({headless::FramesRun(), text, result});
  if (!headless::Tracing()) return;
  std::string escaped;
  for (char c : text) {
    // Escapes quotes and backslashes so the command fits inside the quoted cmd field; for example
    // play "a" becomes cmd="play \"a\"".
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  headless::Emit("event=music cmd=\"" + escaped + "\"");
}

bool ReadTune(const MciCommand& cmd, MidiTune* tune) {
  // The parser keeps a path within MaxPathLength.
  char path[MaxPathLength + 1];
  // Copies the counted path into a terminated buffer for ReadMidiFile. A longer path returns
  // false, which Execute reports as MciErrCannotOpen.
  if (cmd.pathLength > MaxPathLength) return false;
  std::memcpy(path, cmd.path, cmd.pathLength);
  path[cmd.pathLength] = '\0';
  return ReadMidiFile(path, tune);
}

int32_t Execute(const MciCommand& cmd, char* reply, int32_t replyLength, bool notify) {
  // Open is handled before the not-open check. A second open is refused, and a failed read leaves
  // the earlier state unchanged.
  if (cmd.verb == MciOpen) {
    if (Open) return MciErrAlreadyOpen;
    MidiTune tune{};
    if (!ReadTune(cmd, &tune)) return MciErrCannotOpen;
    Open = true;
    Playing = false;
    NotifyPending = false;
    PlayMicros = tune.playMicros;
    return MciOk;
  }
  // Every verb other than open needs an open sequence.
  if (!Open) return MciErrNotOpen;
  switch (cmd.verb) {
    case MciSeekStart:
    case MciStop:
      Playing = false;
      NotifyPending = false;
      return MciOk;
    case MciPlay:
      Playing = true;
      // A notification is expected only when both the command and the caller ask for one.
      NotifyPending = cmd.notify && notify;
      // Playing again restarts the timing from the current virtual clock.
      PlayStart = TimeGetTime();
      return MciOk;
    case MciClose:
      Open = Playing = NotifyPending = false;
      return MciOk;
    case MciStatusMode:
      // Checks for the end first, so the reply says stopped once the tune's length has run.
      PollMusicEnd();
      if (reply != nullptr && replyLength > 0) {
        // snprintf cuts the word to fit within replyLength, including the terminator.
        std::snprintf(reply, static_cast<size_t>(replyLength), "%s", Playing ? "playing" : "stopped");
      }
      return MciOk;
    default:
      return MciErrUnrecognized;
  }
}

}  // namespace

void PollMusicEnd() {
  if (!Playing) return;
  // Unsigned subtraction keeps the elapsed time right across clock wraparound. For example, with
  // PlayMicros 2,500,000 and a play at 1000 ms, the end comes once the clock reaches 3500.
  const uint64_t elapsedMicros = static_cast<uint64_t>(TimeGetTime() - PlayStart) * 1000u;
  if (elapsedMicros >= PlayMicros) headless::DeliverMusicEnd();
}

int32_t MciSendString(const char* command, char* reply, int32_t replyLength, bool notify) {
  // The reply starts empty, so a command that fails leaves an empty string.
  if (reply != nullptr && replyLength > 0) reply[0] = '\0';
  MciCommand cmd{};
  int32_t result = ParseMciCommand(command, &cmd);
  if (result == MciErrBadPath) SayTuneNotOpened(cmd.path, cmd.pathLength, BadPathReason);
  // Only a parsed command runs, but every command is recorded with its result, failures included.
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
  // Has no effect unless a sequence is open and playing. The notify message is posted at most once
  // per play.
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
  PlayMicros = 0;
  PlayStart = 0;
  Commands.clear();
  // Also clears the tune reports, so a fresh run starts with none.
  ResetTuneReports();
}

}  // namespace detail

void ResetAudio() {
  detail::ResetAudioState();
  detail::ResetMusicState();
}

}  // namespace headless

}  // namespace plat
