// Music: one sequence under the alias "midi", played again each time it ends
// while repeat is on.
#include <cstdio>

#include "engine/zoSound.h"
#include "engine/zoSystem.h"
#include "platform/plat_music.h"
#include "platform/plat_system.h"
#include "platform/plat_window.h"

MidiStateRecord MidiState = {0, 1};

namespace zoSound {

namespace {

// Room for the longest path the platform opens plus the command's words; a
// command that does not fit is not sent, so no cut-off path is ever opened,
// and the tune is named instead.
char OpenCommand[plat::MaxPathLength + 64];

void Send(const char* command, bool notify) {
  plat::MciSendString(command, nullptr, 0, notify);
}

}  // namespace

int32_t InitMidi() {
  MidiState.open = 0;
  MidiState.repeat = 1;
  plat::PrepareSequencer();
  return 1;
}

void PlayMidi(const char* file, int32_t repeat) {
  if (file == nullptr) file = "";
  const char* folder = zoSystem::GetProgramDir(0).c_str();
  const int written =
      std::snprintf(OpenCommand, sizeof OpenCommand, "open \"%s%s\" type sequencer alias midi", folder, file);
  if (MidiState.open) StopMidi();
  if (written > 0 && static_cast<size_t>(written) < sizeof OpenCommand) {
    Send(OpenCommand, false);
  } else {
    plat::SayTuneNotOpenedIn(folder, file, "the path is too long for the open command");
  }
  Send("seek midi to start", false);
  Send("play midi notify", MainWindow != 0);
  // Open even when the file did not open (it has been named on stderr, and
  // why): the later commands fail quietly.
  MidiState.open = 1;
  MidiState.repeat = repeat;
}

void StopMidi() {
  if (!MidiState.open) return;
  Send("stop midi", false);
  Send("close midi", false);
  MidiState.open = 0;
}

void OnMidiNotify() {
  if (MidiState.repeat) {
    Send("seek midi to start", false);
    Send("play midi notify", MainWindow != 0);
  } else {
    StopMidi();
  }
}

void HandleMciNotify(int32_t wparam) {
  if (wparam != plat::MciNotifySuccessful || !MidiState.open) return;
  char mode[32] = {};
  plat::MciSendString("status midi mode", mode, sizeof mode, false);
  if (mode[0] == 's' && mode[1] == 't') OnMidiNotify();
}

int32_t MidiOpen() { return MidiState.open; }

}  // namespace zoSound
