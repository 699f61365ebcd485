// The loudest mix the game makes: the stage tune with the explosion restarted
// in every frame (a death sequence, a boss defeat) and the shot restarted as
// it fires, all through zoSound on the real mixer. SDL's disk output writes
// the mix to a file as fast as the machine allows; the game's frames are
// counted in mixed samples, 60 to the second.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine/zoSound.h"
#include "engine/zoSystem.h"
#include "platform/plat_music.h"
#include "platform/plat_window.h"
#include "platform/sdl/sdl_mixer_device.h"

namespace {

constexpr const char* StageTune = "MIDI/QTMU1.MID";
constexpr const char* EndingTune = "MIDI/QTMU8.MID";
constexpr const char* Explosion = "SOUND/BOM.WAV";
constexpr const char* Shot = "SOUND/SHOT.WAV";
constexpr int32_t FramesPerSecond = 60;

struct Mix {
  bool ended = false;            // the tune played to its end
  int32_t rate = 0;
  std::vector<int16_t> samples;  // interleaved 16-bit stereo
  double Seconds() const { return rate > 0 ? samples.size() / 2.0 / rate : 0.0; }
};

int32_t Peak(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
  int32_t peak = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(static_cast<int32_t>(s[i])));
  return peak;
}

int64_t FullScale(const std::vector<int16_t>& s) {
  return std::count_if(s.begin(), s.end(), [](int16_t v) { return v == 32767 || v == -32768; });
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  to = std::min(to, s.size());
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

double Dbfs(double level) { return 20.0 * std::log10(std::max(level, 1.0) / 32768.0); }

// Opens the game's sound device on SDL's disk output, loads `effects`, plays
// `tune` once and restarts every effect once per game frame; or, when `tune` is
// null and `restart` off, plays each effect once and renders `seconds`. Keeps
// what was mixed from the first sound to the end: the device writes silence as
// fast as it can before and after.
Mix Render(const char* tune, const std::vector<const char*>& effects, bool restart, double seconds = 0) {
  Mix out;
  uint64_t startFrame = 0;
  uint64_t endFrame = 0;
  const std::string raw = ::testing::TempDir() + "loudest_mix_" + std::to_string(getpid()) + ".raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  const int32_t savedWindow = MainWindow;
  MainWindow = 1;  // the end of the tune is posted as a message
  if (zoSound::Init() == 1) {
    zoSound::ClearTable();
    std::vector<int32_t> handles;
    for (const char* e : effects) handles.push_back(zoSound::LoadObject(e, 1));
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&out.rate, &format, &channels);
    const bool usable = format == AUDIO_S16LSB && channels == 2 && out.rate > 0 &&
                        std::none_of(handles.begin(), handles.end(), [](int32_t h) { return h < 0; });
    if (usable) {
      zoSound::InitMidi();
      startFrame = SdlMixerFramesMixed();
      if (tune != nullptr) zoSound::PlayMidi(tune, 1);
      const uint64_t frame = static_cast<uint64_t>(out.rate / FramesPerSecond);
      const uint64_t length = static_cast<uint64_t>(seconds * out.rate);
      uint64_t nextFrame = startFrame;
      bool once = true;
      const uint32_t start = SDL_GetTicks();
      while (SDL_GetTicks() - start < 120000) {
        endFrame = SdlMixerFramesMixed();
        if (tune == nullptr && endFrame - startFrame >= length) break;
        if (endFrame >= nextFrame && (restart || once)) {
          for (int32_t h : handles) zoSound::Play(h, -1);
          nextFrame = std::max(nextFrame + frame, endFrame);
          once = false;
        }
        plat::PollMusicEnd();  // once a game frame would
        plat::Message m{};
        while (plat::PeekMessage(&m)) out.ended = out.ended || m.kind == plat::MsgMciNotify;
        if (out.ended) break;
      }
      zoSound::StopMidi();
    }
    zoSound::Release();
    if (!usable) out.rate = 0;
  }
  MainWindow = savedWindow;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("SDL_DISKAUDIODELAY");

  if (std::FILE* f = std::fopen(raw.c_str(), "rb")) {
    int16_t buffer[8192];
    size_t got = 0;
    while ((got = std::fread(buffer, sizeof(int16_t), 8192, f)) > 0) out.samples.insert(out.samples.end(), buffer, buffer + got);
    std::fclose(f);
  }
  std::remove(raw.c_str());
  size_t from = std::min<size_t>(startFrame * 2, out.samples.size());
  const size_t to = std::min<size_t>(std::max(endFrame, startFrame) * 2, out.samples.size());
  while (from < to && out.samples[from] == 0) ++from;
  out.samples = std::vector<int16_t>(out.samples.begin() + from, out.samples.begin() + to);
  return out;
}

TEST(LoudestMix, StageTuneUnderEffectsRestartedEveryFrameNeverReachesFullScale) {
  const Mix m = Render(StageTune, {Explosion, Shot}, true);
  ASSERT_GT(m.rate, 0) << "the disk output or the sounds could not be opened";
  ASSERT_TRUE(m.ended) << "the tune did not play to its end (no soundfont for the mixer?)";
  ASSERT_GE(m.Seconds(), 40.0);
  // The loudest second, for the record.
  int32_t loudest = 0;
  int64_t worstSecond = 0;
  const size_t second = static_cast<size_t>(m.rate) * 2;
  for (size_t at = 0; at < m.samples.size(); at += second) {
    const std::vector<int16_t> part(m.samples.begin() + at, m.samples.begin() + std::min(at + second, m.samples.size()));
    loudest = std::max(loudest, Peak(part));
    worstSecond = std::max(worstSecond, FullScale(part));
  }
  std::printf("stage tune, explosion and shot: %.1f s, peak %d (%.1f dBFS), %lld full-scale samples, "
              "at most %lld in one second\n", m.Seconds(), loudest, Dbfs(loudest),
              static_cast<long long>(FullScale(m.samples)), static_cast<long long>(worstSecond));
  EXPECT_EQ(FullScale(m.samples), 0);
}

// The mixer adds without limiting, so the peaks of what can sound at once,
// each measured alone through the mixer, must add up below full scale: then
// no alignment of them clips, whatever the frame rate. The ending has no
// explosions, only the shot. And the headroom is not taken out of the effects
// alone: what one frame of each lets sound stands out over the stage tune.
TEST(LoudestMix, PeaksLeaveRoomForEveryAlignmentAndTheEffectsStandOut) {
  struct Alone {
    int32_t peak;
    double attackDb;  // the first frame of sound after the play
  };
  auto effectAlone = [](const char* effect) {
    const Mix m = Render(nullptr, {effect}, false, 1.5);
    EXPECT_GT(m.rate, 0) << effect;
    EXPECT_FALSE(m.samples.empty()) << effect << " is silent";
    const size_t frame = static_cast<size_t>(m.rate / FramesPerSecond) * 2;
    return Alone{Peak(m.samples), Dbfs(Rms(m.samples, 0, frame))};
  };
  const Alone explosion = effectAlone(Explosion);
  const Alone shot = effectAlone(Shot);

  const struct {
    const char* tune;
    std::vector<const Alone*> effects;
  } together[] = {{StageTune, {&explosion, &shot}}, {EndingTune, {&shot}}};
  double stageDb = 0;
  for (const auto& t : together) {
    SCOPED_TRACE(t.tune);
    const Mix m = Render(t.tune, {}, false);
    ASSERT_TRUE(m.ended) << "the tune did not play to its end (no soundfont for the mixer?)";
    const int32_t tunePeak = Peak(m.samples);
    int32_t sum = tunePeak;
    for (const Alone* e : t.effects) sum += e->peak;
    const double tuneDb = Dbfs(Rms(m.samples, 0, m.samples.size()));
    if (t.tune == StageTune) stageDb = tuneDb;
    std::printf("%s: peak %d, level %.1f dBFS; with its effects' peaks %d (%.1f dBFS)\n", t.tune, tunePeak,
                tuneDb, sum, Dbfs(sum));
    EXPECT_LT(sum, 32767);
  }
  std::printf("explosion: peak %d, first frame %.1f dB over the stage tune; shot: peak %d, %.1f dB over\n",
              explosion.peak, explosion.attackDb - stageDb, shot.peak, shot.attackDb - stageDb);
  EXPECT_GE(explosion.attackDb - stageDb, 6.0);
  EXPECT_GE(shot.attackDb - stageDb, 3.0);
  EXPECT_GT(explosion.attackDb, shot.attackDb);
}

}  // namespace
