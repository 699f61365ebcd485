// The sequencer on SDL2_mixer and FluidSynth. The synthesizer keeps sounding
// release tails for seconds after the last note, so the end of a tune is taken
// from the file's own length (at least the shortest play), counted in frames
// the device has mixed since the play began; the main loop's poll turns it
// into the notify message.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

#include "platform/common/mci_command.h"
#include "platform/common/midi_length.h"
#include "platform/common/tune_report.h"
#include "platform/plat_music.h"
#include "platform/plat_system.h"
#include "platform/plat_window.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_mixer_device.h"
#include "platform/sdl/soundfont_choice.h"

namespace {

struct Sequencer {
  bool open;
  bool playing;
  bool notifyPending;
  Mix_Music* music;
  uint64_t playMicros;
  uint64_t startFrame;
  uint64_t lengthFrames;
};

Sequencer Seq = {};
char PathBuffer[plat::MaxPathLength + 1];

void Halt() {
  if (Seq.playing || Mix_PlayingMusic()) Mix_HaltMusic();
  Seq.playing = false;
  Seq.notifyPending = false;
}

// Frames of the device in `micros`; a tune measured in years must not wrap
// round to a short one.
uint64_t FramesIn(uint64_t micros, int32_t rate) {
  const unsigned __int128 frames = static_cast<unsigned __int128>(micros) * static_cast<uint32_t>(rate) / 1000000u;
  return frames > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(frames);
}

int32_t Open(const plat::MciCommand& cmd) {
  if (Seq.open) return plat::MciErrAlreadyOpen;
  std::snprintf(PathBuffer, sizeof PathBuffer, "%.*s", static_cast<int>(cmd.pathLength), cmd.path);
  plat::MidiTune tune{};
  if (!plat::ReadMidiFile(PathBuffer, &tune)) return plat::MciErrCannotOpen;
  if (!SdlMixerAcquire()) {
    plat::SayTuneNotOpened(PathBuffer, cmd.pathLength, "no sound output");
    return plat::MciErrCannotOpen;
  }
  SdlCheckSoundFontAgain();
  // From the bytes just read and checked, never from the path again. The
  // reader keeps them until its next read, which only the next open makes.
  SDL_RWops* bytes = SDL_RWFromConstMem(tune.bytes, static_cast<int>(tune.size));
  Mix_Music* music = bytes == nullptr ? nullptr : Mix_LoadMUS_RW(bytes, 1);
  if (music == nullptr) {
    plat::SayTuneNotOpened(PathBuffer, cmd.pathLength, Mix_GetError());
    SdlMixerRelease();
    return plat::MciErrCannotOpen;
  }
  Seq = Sequencer{true, false, false, music, tune.playMicros, 0, 0};
  return plat::MciOk;
}

int32_t Play(bool notify) {
  Halt();
  if (Mix_PlayMusic(Seq.music, 0) != 0) return plat::MciErrCannotOpen;
  // The mixer starts the tune at the next mix it does, which is the first one
  // counted after the play returns.
  Seq.startFrame = SdlMixerFramesMixed();
  Seq.lengthFrames = FramesIn(Seq.playMicros, SdlMixerRate());
  Seq.playing = true;
  Seq.notifyPending = notify;
  return plat::MciOk;
}

void Close() {
  Halt();
  Mix_FreeMusic(Seq.music);
  Seq = Sequencer{};
  SdlMixerRelease();
}

int32_t Execute(const plat::MciCommand& cmd, char* reply, int32_t replyLength, bool notify) {
  if (cmd.verb == plat::MciOpen) return Open(cmd);
  if (!Seq.open) return plat::MciErrNotOpen;
  switch (cmd.verb) {
    case plat::MciSeekStart:
    case plat::MciStop:
      Halt();
      return plat::MciOk;
    case plat::MciPlay:
      return Play(cmd.notify && notify);
    case plat::MciClose:
      Close();
      return plat::MciOk;
    case plat::MciStatusMode:
      SdlMusicPoll();
      if (reply != nullptr && replyLength > 0) {
        std::snprintf(reply, static_cast<size_t>(replyLength), "%s",
                      Seq.playing ? "playing" : "stopped");
      }
      return plat::MciOk;
    default:
      return plat::MciErrUnrecognized;
  }
}

}  // namespace

void SdlMusicPoll() {
  if (!Seq.playing) return;
  // Due once the next mix reaches the end: a restart now takes effect in that
  // mix, never before the end and at most one period after it.
  const uint64_t played = SdlMixerFramesMixed() - Seq.startFrame;
  if (played + SdlMixerPeriodFrames() < Seq.lengthFrames) return;
  // The tail may still sound; it is cut by the restart or the stop that follows.
  Seq.playing = false;
  if (Seq.notifyPending) {
    Seq.notifyPending = false;
    plat::PostMessage({plat::MsgMciNotify, plat::MciNotifySuccessful, 0, 0});
  }
}

namespace plat {

void PollMusicEnd() { SdlMusicPoll(); }

int32_t MciSendString(const char* command, char* reply, int32_t replyLength, bool notify) {
  if (reply != nullptr && replyLength > 0) reply[0] = '\0';
  MciCommand cmd{};
  const int32_t parsed = ParseMciCommand(command, &cmd);
  if (parsed == MciErrBadPath) SayTuneNotOpened(cmd.path, cmd.pathLength, BadPathReason);
  if (parsed != MciOk) return parsed;
  return Execute(cmd, reply, replyLength, notify);
}

}  // namespace plat
