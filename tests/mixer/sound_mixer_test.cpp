// The sound effects and the music on the real SDL2_mixer, with SDL's dummy
// output (real-time pacing, nothing heard) and its disk output (the mixed
// samples in a file, rendered as fast as the machine allows).
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/zoSound.h"
#include "engine/zoSystem.h"
#include "platform/common/midi_length.h"
#include "platform/plat_audio.h"
#include "platform/plat_music.h"
#include "platform/plat_system.h"
#include "platform/plat_window.h"
#include "platform/sdl/sdl_mixer_device.h"
#include "tests/sound_midi_fixtures.h"
#include "tests/sound_wave_fixtures.h"

namespace {

void UseDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }

// Takes messages until a notify arrives or `ms` of real time pass; the shell's
// share of the notice goes to zoSound when `handle` is set.
int32_t PumpFor(uint32_t ms, bool handle, uint32_t* arrivedAfter = nullptr) {
  const uint32_t start = SDL_GetTicks();
  int32_t notices = 0;
  while (SDL_GetTicks() - start < ms) {
    plat::Message m{};
    plat::PollMusicEnd();
    while (plat::PeekMessage(&m)) {
      if (m.kind != plat::MsgMciNotify || m.wparam != plat::MciNotifySuccessful) continue;
      ++notices;
      if (arrivedAfter != nullptr && notices == 1) *arrivedAfter = SDL_GetTicks() - start;
      if (handle) zoSound::HandleMciNotify(m.wparam);
    }
    if (!handle && notices > 0) break;
    SDL_Delay(1);
  }
  return notices;
}

std::string Status() {
  char mode[32] = {};
  plat::MciSendString("status midi mode", mode, sizeof mode, false);
  return mode;
}

// zoSound reads a tune from the program's folder, which a developer's build
// may not let the tests write into: a tune written elsewhere, named from there.
std::string FromProgramDir(const std::string& path) {
  std::string up;
  const std::string& dir = plat::ProgramDir();
  for (size_t i = 1; i < dir.size(); ++i) {
    if (dir[i] == '/') up += "../";
  }
  return up + path.substr(1);
}

std::string OpenCommand(const std::string& path) {
  return "open \"" + path + "\" type sequencer alias midi";
}

TEST(SoundMixer, EffectBuffersConvertPlayAndStop) {
  UseDriver("dummy");
  ASSERT_TRUE(plat::OpenAudio()) << SDL_GetError();
  using wavefix::Fmt;
  const std::vector<uint8_t> samples = wavefix::Samples(4000);
  const struct {
    const char* what;
    plat::AudioFormat format;
    bool ok;
  } cases[] = {
      {"8-bit mono 11 kHz", {1, 1, 11025, 11025, 1, 8}, true},
      {"16-bit stereo 44 kHz", {1, 2, 44100, 176400, 4, 16}, true},
      {"16-bit mono 22 kHz", {1, 1, 22050, 44100, 2, 16}, true},
      {"32-bit float stereo", {3, 2, 48000, 384000, 8, 32}, true},
      {"ADPCM", {2, 1, 22050, 11100, 512, 4}, false},
      {"24-bit", {1, 2, 44100, 264600, 6, 24}, false},
      {"block align that lies", {1, 2, 44100, 176400, 2, 16}, false},
      {"no channels", {1, 0, 44100, 0, 0, 16}, false},
  };
  int32_t copy = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(plat::CreateSoundBuffer(0, copy, c.format, samples.data(),
                                      static_cast<uint32_t>(samples.size())), c.ok);
    if (c.ok) ++copy;
  }
  EXPECT_FALSE(plat::CreateSoundBuffer(1, 0, cases[1].format, samples.data(), 3));
  EXPECT_EQ(Mix_AllocateChannels(-1), copy);

  plat::PlaySoundBuffer(0, 0);
  plat::PlaySoundBuffer(0, 1);
  EXPECT_EQ(Mix_Playing(-1), 2);
  plat::StopSoundBuffer(0, 1);
  EXPECT_EQ(Mix_Playing(-1), 1);
  // Stop, rewind, play on a sounding copy restarts it on its own channel.
  plat::StopSoundBuffer(0, 0);
  plat::RewindSoundBuffer(0, 0);
  plat::PlaySoundBuffer(0, 0);
  EXPECT_EQ(Mix_Playing(-1), 1);
  // Operations on buffers that do not exist do nothing.
  plat::PlaySoundBuffer(5, 5);
  plat::PlaySoundBuffer(-1, 0);
  plat::ReleaseSoundBuffer(0, 9);
  EXPECT_EQ(Mix_Playing(-1), 1);
  plat::CloseAudio();
  EXPECT_FALSE(plat::SoundBufferExists(0, 0));
}

TEST(SoundMixer, TuneEndsAtItsOwnLengthAndStopCancelsTheNotice) {
  UseDriver("dummy");
  const std::string path = ::testing::TempDir() + "sound_mixer_short_" + std::to_string(getpid()) + ".mid";
  ASSERT_TRUE(midifix::WriteFile(path, midifix::ShortTune(1.2)));
  ASSERT_EQ(plat::MciSendString(OpenCommand(path).c_str(), nullptr, 0, false), plat::MciOk)
      << "no soundfont for the mixer?";
  EXPECT_EQ(Status(), "stopped");
  EXPECT_EQ(plat::MciSendString("seek midi to start", nullptr, 0, false), plat::MciOk);
  EXPECT_EQ(plat::MciSendString("play midi notify", nullptr, 0, true), plat::MciOk);
  EXPECT_EQ(Status(), "playing");
  EXPECT_TRUE(Mix_PlayingMusic());
  uint32_t after = 0;
  // The synthesizer's own end would come seconds later.
  EXPECT_EQ(PumpFor(3000, false, &after), 1);
  // Its own 1.2 s, not the shortest play's second; SDL's dummy device mixes a
  // 512-frame period every 11 ms, about 5% faster than the clock.
  EXPECT_GE(after, 1100u);
  EXPECT_LT(after, 2000u);
  EXPECT_EQ(Status(), "stopped");

  // A play that is stopped, or replaced by another play, gives no notice.
  EXPECT_EQ(plat::MciSendString("play midi notify", nullptr, 0, true), plat::MciOk);
  EXPECT_EQ(plat::MciSendString("stop midi", nullptr, 0, false), plat::MciOk);
  EXPECT_FALSE(Mix_PlayingMusic());
  EXPECT_EQ(plat::MciSendString("play midi", nullptr, 0, true), plat::MciOk);
  EXPECT_EQ(PumpFor(2000, false), 0);
  EXPECT_EQ(Status(), "stopped");
  EXPECT_EQ(plat::MciSendString("close midi", nullptr, 0, false), plat::MciOk);
  EXPECT_EQ(plat::MciSendString("status midi mode", nullptr, 0, false), plat::MciErrNotOpen);
  std::remove(path.c_str());
}

TEST(SoundMixer, UnreadableTunesOpenNothing) {
  UseDriver("dummy");
  const std::string path = ::testing::TempDir() + "sound_mixer_bad_" + std::to_string(getpid()) + ".mid";
  ASSERT_TRUE(midifix::WriteFile(path, {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0}));
  EXPECT_EQ(plat::MciSendString(OpenCommand(path).c_str(), nullptr, 0, false), plat::MciErrCannotOpen);
  EXPECT_EQ(plat::MciSendString(OpenCommand(path + ".none").c_str(), nullptr, 0, false),
            plat::MciErrCannotOpen);
  EXPECT_EQ(plat::MciSendString("play midi notify", nullptr, 0, true), plat::MciErrNotOpen);
  // A quotation mark is the path's own: the file `a" b` is looked for.
  EXPECT_EQ(plat::MciSendString("open \"a\" b\" type sequencer alias midi", nullptr, 0, false),
            plat::MciErrCannotOpen);
  EXPECT_EQ(plat::MciSendString("open \"\" type sequencer alias midi", nullptr, 0, false), plat::MciErrBadPath);
  std::remove(path.c_str());
}

// Everything written to stderr between Start and Stop, in a file.
class StderrCapture {
 public:
  void Start() {
    path_ = ::testing::TempDir() + "sound_mixer_stderr_" + std::to_string(getpid()) + ".txt";
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    if (f != nullptr) {
      dup2(fileno(f), STDERR_FILENO);
      std::fclose(f);
    }
  }
  std::string Stop() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
      saved_ = -1;
    }
    std::string text;
    if (std::FILE* f = std::fopen(path_.c_str(), "rb")) {
      char buffer[4096];
      size_t got = 0;
      while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
      std::fclose(f);
    }
    std::remove(path_.c_str());
    return text;
  }

 private:
  std::string path_;
  int saved_ = -1;
};

// Lines of `text` by kind: the line without its digits, and without the note
// of its last saying that it repeats (that saying is one of the message's
// own), and how often.
std::map<std::string, int32_t> MessageKinds(const std::string& text) {
  static const std::string repeatNote = " (repeated; not said again)";
  std::map<std::string, int32_t> kinds;
  std::string line;
  const auto count = [&] {
    if (line.size() >= repeatNote.size() && line.compare(line.size() - repeatNote.size(), std::string::npos,
                                                         repeatNote) == 0) {
      line.resize(line.size() - repeatNote.size());
    }
    ++kinds[line];
    line.clear();
  };
  for (char c : text) {
    if (c == '\n') {
      count();
    } else if (c < '0' || c > '9') {
      line += c;
    }
  }
  if (!line.empty()) count();
  return kinds;
}

// An audio output that cannot be had is named once, though the sound effects
// ask for it at start-up and the stage's tune again; the tune is named too.
TEST(SoundMixer, AnOutputThatCannotBeHadIsNamedOnce) {
  const std::string path = ::testing::TempDir() + "sound_mixer_nooutput_" + std::to_string(getpid()) + ".mid";
  ASSERT_TRUE(midifix::WriteFile(path, midifix::ShortTune(1.0)));
  UseDriver("bogus");
  StderrCapture err;
  err.Start();
  const bool effects = plat::OpenAudio();
  int32_t opened[3] = {};
  for (int32_t& o : opened) o = plat::MciSendString(OpenCommand(path).c_str(), nullptr, 0, false);
  const bool effectsAgain = plat::OpenAudio();
  const std::string written = err.Stop();
  UseDriver("dummy");
  std::remove(path.c_str());
  EXPECT_FALSE(effects);
  EXPECT_FALSE(effectsAgain);
  for (int32_t o : opened) EXPECT_EQ(o, plat::MciErrCannotOpen);
  EXPECT_EQ(written, "SDL audio: Audio target 'bogus' not available\n"
                     "music " + path + ": not opened: no sound output\n");
}

Uint32 WakeWaitMessage(Uint32, void*) {
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
  return 0;
}

TEST(SoundMixer, TunesThatEndAtOnceLeaveTheLoopItsFrames) {
  UseDriver("dummy");
  const int32_t savedWindow = MainWindow;
  MainWindow = 1;
  zoSound::InitMidi();
  for (const midifix::NamedTune& c : midifix::TunesThatEndAtOnce()) {
    SCOPED_TRACE(c.what);
    const std::string path = ::testing::TempDir() + "sound_mixer_instant_" + std::to_string(getpid()) + ".mid";
    ASSERT_TRUE(midifix::WriteFile(path, c.tune));
    StderrCapture err;
    err.Start();
    zoSound::PlayMidi(FromProgramDir(path).c_str(), 1);
    const bool playing = Mix_PlayingMusic() != 0;
    // Passes of the main loop, one a frame for two and a half seconds: the
    // poll, then the queue taken until it is empty, where the frame would run.
    int32_t notices = 0, mostInAPass = 0, passesNeverEmptied = 0;
    for (int32_t pass = 0; pass < 150; ++pass) {
      plat::PollMusicEnd();
      int32_t taken = 0, inThisPass = 0;
      plat::Message m{};
      while (taken < 64 && plat::PeekMessage(&m)) {
        ++taken;
        if (m.kind != plat::MsgMciNotify) continue;
        ++inThisPass;
        zoSound::HandleMciNotify(m.wparam);
      }
      if (taken == 64) ++passesNeverEmptied;
      notices += inThisPass;
      mostInAPass = std::max(mostInAPass, inThisPass);
      SDL_Delay(16);
    }
    // Waiting, no frame runs; the tune's end still wakes the wait. The timer
    // only keeps a wait that nothing ends from hanging the test.
    const SDL_TimerID watchdog = SDL_AddTimer(3000, WakeWaitMessage, nullptr);
    const uint32_t waitStart = SDL_GetTicks();
    plat::WaitMessage();
    const uint32_t waited = SDL_GetTicks() - waitStart;
    SDL_RemoveTimer(watchdog);
    plat::Message m{};
    const bool noticeAfterWait = plat::PeekMessage(&m) && m.kind == plat::MsgMciNotify;
    zoSound::StopMidi();
    while (plat::PeekMessage(&m)) {
    }
    const std::string written = err.Stop();
    std::remove(path.c_str());

    ASSERT_TRUE(playing) << "no soundfont for the mixer?";
    EXPECT_EQ(passesNeverEmptied, 0);
    EXPECT_EQ(mostInAPass, 1);
    // It lasts the shortest play: restarted once a second, not every pass.
    EXPECT_GE(notices, 1);
    EXPECT_LE(notices, 3);
    EXPECT_TRUE(noticeAfterWait);
    EXPECT_LT(waited, plat::MidiShortestPlayMicros / 1000 + 500);
    // The synthesizer, out of voices, warns for every note it cannot start;
    // each kind of message is said a few times only.
    EXPECT_LT(written.size(), 2048u) << written.substr(0, 300);
    for (const auto& kind : MessageKinds(written)) EXPECT_LE(kind.second, 3) << kind.first;
  }
  MainWindow = savedWindow;
}

// However many kinds of message the synthesizer has, a few lines each, and
// a bounded number of lines in all.
TEST(SoundMixer, SynthesizerMessagesAreSaidAFewTimesEach) {
  UseDriver("dummy");
  StderrCapture err;
  err.Start();
  const bool opened = SdlMixerAcquire();
  for (int32_t round = 0; round < 10; ++round) {
    for (int32_t kind = 0; kind < 100; ++kind) {
      fluid_log(FLUID_WARN, "kind %c%c, round %d", 'a' + kind / 26, 'a' + kind % 26, round);
    }
  }
  if (opened) SdlMixerRelease();
  const std::string written = err.Stop();
  ASSERT_TRUE(opened);
  const std::map<std::string, int32_t> kinds = MessageKinds(written);
  int32_t lines = 0;
  for (const auto& kind : kinds) {
    EXPECT_LE(kind.second, 3) << kind.first;
    lines += kind.second;
  }
  EXPECT_GE(kinds.size(), 10u);
  EXPECT_LE(lines, 120) << written.substr(0, 300);
  EXPECT_NE(written.find("fluidsynth: warning: kind aa, round 0\n"), std::string::npos) << written.substr(0, 300);
  EXPECT_NE(written.find("fluidsynth: warning: kind aa, round 2 (repeated; not said again)\n"), std::string::npos)
      << written.substr(0, 300);
}

// A tune measured in years plays on: its length in sample frames saturates
// rather than wrapping round to nothing.
TEST(SoundMixer, TuneMeasuredInYearsPlaysOn) {
  UseDriver("dummy");
  const std::string path = ::testing::TempDir() + "sound_mixer_years_" + std::to_string(getpid()) + ".mid";
  ASSERT_TRUE(midifix::WriteFile(path, midifix::YearsLongTune()));
  ASSERT_EQ(plat::MciSendString(OpenCommand(path).c_str(), nullptr, 0, false), plat::MciOk);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  EXPECT_EQ(plat::MciSendString("play midi notify", nullptr, 0, true), plat::MciOk);
  EXPECT_EQ(PumpFor(1500, false), 0);
  EXPECT_EQ(Status(), "playing");
  EXPECT_EQ(plat::MciSendString("close midi", nullptr, 0, false), plat::MciOk);
  std::remove(path.c_str());
  EXPECT_EQ(rate, 44100) << "the tune wraps at 44,100 frames a second";
}

// Frames where a loud sound begins after a quiet stretch.
std::vector<size_t> Onsets(const std::vector<int16_t>& stereo, int32_t rate) {
  int32_t peak = 1;
  for (int16_t s : stereo) peak = std::max(peak, std::abs(static_cast<int32_t>(s)));
  const int32_t loud = peak / 4;
  const int32_t quiet = peak / 50;
  const size_t quietNeeded = static_cast<size_t>(rate) / 20;  // 50 ms
  std::vector<size_t> onsets;
  size_t quietRun = quietNeeded;
  bool armed = true;
  for (size_t f = 0; f * 2 + 1 < stereo.size(); ++f) {
    const int32_t a = std::max(std::abs(static_cast<int32_t>(stereo[2 * f])),
                               std::abs(static_cast<int32_t>(stereo[2 * f + 1])));
    quietRun = a <= quiet ? quietRun + 1 : 0;
    if (quietRun >= quietNeeded) armed = true;
    if (a >= loud && armed) {
      onsets.push_back(f);
      armed = false;
    }
  }
  return onsets;
}

TEST(SoundMixer, RepeatRestartsWithoutAGap) {
  const std::string raw = ::testing::TempDir() + "sound_mixer_loop_" + std::to_string(getpid()) + ".raw";
  UseDriver("disk");
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  // Paced like a sound card, so that the main loop's reaction is measured in
  // the same time as the samples.
  unsetenv("SDL_DISKAUDIODELAY");
  const std::string tune = ::testing::TempDir() + "sound_mixer_loop_" + std::to_string(getpid()) + ".mid";
  const double length = 1.0;
  ASSERT_TRUE(midifix::WriteFile(tune, midifix::ShortTune(length, 115)));

  const int32_t savedWindow = MainWindow;
  MainWindow = 1;
  zoSound::InitMidi();
  zoSound::PlayMidi(FromProgramDir(tune).c_str(), 1);
  ASSERT_TRUE(Mix_PlayingMusic());
  int32_t rate = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  ASSERT_EQ(format, AUDIO_S16LSB);
  ASSERT_EQ(channels, 2);
  // The disk output runs far ahead of real time: take notices as they come.
  int32_t laps = 0;
  const uint32_t start = SDL_GetTicks();
  while (laps < 3 && SDL_GetTicks() - start < 20000) {
    plat::Message m{};
    plat::PollMusicEnd();
    while (plat::PeekMessage(&m)) {
      if (m.kind == plat::MsgMciNotify) {
        zoSound::HandleMciNotify(m.wparam);
        ++laps;
      }
    }
  }
  SDL_Delay(50);
  zoSound::StopMidi();
  MainWindow = savedWindow;
  std::remove(tune.c_str());
  ASSERT_EQ(laps, 3);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  std::FILE* f = std::fopen(raw.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::vector<int16_t> samples;
  int16_t buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, sizeof(int16_t), 4096, f)) > 0) samples.insert(samples.end(), buffer, buffer + got);
  std::fclose(f);
  std::remove(raw.c_str());

  const std::vector<size_t> onsets = Onsets(samples, rate);
  ASSERT_GE(onsets.size(), 4u);
  for (size_t i = 1; i < 4; ++i) {
    const double lap = static_cast<double>(onsets[i] - onsets[i - 1]) / rate;
    const double gapMs = (lap - length) * 1000.0;
    std::printf("lap %zu: %.1f ms late\n", i, gapMs);
    EXPECT_GE(gapMs, -1.0);
    EXPECT_LT(gapMs, 50.0);
  }
}

}  // namespace
