// The generated tunes played through the real synthesizer (SDL2_mixer with
// FluidSynth and the system's General MIDI soundfont), mixed into a file by
// SDL's disk output as fast as the machine allows: no sample may reach full
// scale, where the mixer clips.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/plat_music.h"
#include "platform/plat_system.h"
#include "platform/plat_window.h"

namespace {

struct Levels {
  bool ended = false;      // the tune's end was reported
  bool stereo16 = false;   // the mix is interleaved 16-bit stereo
  double seconds = 0.0;    // mixed, with the silence after the end
  int32_t peak = 0;
  int64_t fullScale = 0;   // samples at either end of the 16-bit range
};

Levels Render(const std::string& tune) {
  Levels out;
  const std::string raw = ::testing::TempDir() + "music_levels_" + std::to_string(getpid()) + ".raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  const std::string open = "open \"" + tune + "\" type sequencer alias midi";
  if (plat::MciSendString(open.c_str(), nullptr, 0, false) == plat::MciOk) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    out.stereo16 = format == AUDIO_S16LSB && channels == 2 && rate > 0;
    plat::MciSendString("play midi notify", nullptr, 0, true);
    const uint32_t start = SDL_GetTicks();
    while (!out.ended && SDL_GetTicks() - start < 120000) {
      plat::Message m{};
      plat::PollMusicEnd();
      while (plat::PeekMessage(&m)) out.ended = out.ended || m.kind == plat::MsgMciNotify;
      SDL_Delay(1);
    }
    plat::MciSendString("close midi", nullptr, 0, false);

    int64_t count = 0;
    if (std::FILE* f = std::fopen(raw.c_str(), "rb")) {
      int16_t buffer[8192];
      size_t got = 0;
      while ((got = std::fread(buffer, sizeof(int16_t), 8192, f)) > 0) {
        for (size_t i = 0; i < got; ++i) {
          const int32_t a = std::abs(static_cast<int32_t>(buffer[i]));
          if (a > out.peak) out.peak = a;
          if (a >= 32767) ++out.fullScale;
        }
        count += static_cast<int64_t>(got);
      }
      std::fclose(f);
    }
    out.seconds = out.stereo16 ? static_cast<double>(count) / 2 / rate : 0.0;
  }
  std::remove(raw.c_str());
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("SDL_DISKAUDIODELAY");
  return out;
}

TEST(MusicLevels, GeneratedTunesStayBelowFullScale) {
  for (const char* tune : {"MIDI/QTMU1.MID", "MIDI/QTMU8.MID"}) {
    SCOPED_TRACE(tune);
    const Levels l = Render(plat::ProgramDir() + tune);
    ASSERT_TRUE(l.ended) << "the tune did not play to its end (no soundfont for the mixer?)";
    ASSERT_TRUE(l.stereo16);
    EXPECT_GE(l.seconds, 40.0);
    std::printf("%s: peak %d (%.1f dBFS), %lld full-scale samples\n", tune, l.peak,
                20.0 * std::log10(l.peak / 32768.0), static_cast<long long>(l.fullScale));
    EXPECT_EQ(l.fullScale, 0);
  }
}

}  // namespace
