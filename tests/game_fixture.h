// A program folder of small pictures and sounds made for the game tests, and
// a fixture that starts the game on it. The pictures the title, the ending and
// the displays draw get their real sizes and one flat colour per cell, so a
// back-buffer pixel tells which cell was drawn there.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/game_rand.h"
#include "engine/zoDraw.h"
#include "engine/zoSound.h"
#include "engine/zoSystem.h"
#include "game/assets.h"
#include "game/game_state.h"
#include "game/resets.h"
#include "game/shell.h"
#include "patterns/pool_table.h"
#include "platform/headless/headless.h"
#include "platform/plat_text.h"
#include "tools/bmp_file.h"
#include "world/sprite_handles.h"
#include "world/tables_clear.h"

namespace game_test {

// Cell colours (0x00RRGGBB). Distinct enough to survive 16-bit surfaces.
inline uint32_t LargeDigitColor(int d) { return (0x10u + 0x18u * static_cast<uint32_t>(d)) << 16 | 0x00C040u; }
inline uint32_t SmallDigitColor(int d) { return (0x10u + 0x18u * static_cast<uint32_t>(d)) << 8 | 0x4000C0u; }
constexpr uint32_t EnergyLabelColor = 0xF0F000;
constexpr uint32_t TitleColor = 0x0078F0;
constexpr uint32_t BannerColor = 0xC00000;
constexpr uint32_t BoardColor = 0x580058;
constexpr uint32_t PromptColor = 0x00C800;
constexpr uint32_t Closing1Color = 0x80F080;
constexpr uint32_t Closing2Color = 0xF08080;
constexpr uint32_t OtherColor = 0x808080;
constexpr uint32_t NavyColor = 0x000080;

using PixelFn = std::function<uint32_t(int x, int y)>;

inline void WriteLe(std::FILE* f, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f);
}

// A picture of the given size whose pixels the function colours.
inline void WriteBmp(const std::string& path, int w, int h, const PixelFn& pixel) {
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = pixel(x, y);
  ASSERT_TRUE(WriteBmp24(path, pixels.data(), w, h)) << path;
}

// A short 16-bit mono PCM WAVE.
inline void WriteWav(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  const uint32_t samples = 64;
  std::fputs("RIFF", f);
  WriteLe(f, 36 + samples * 2, 4);
  std::fputs("WAVEfmt ", f);
  WriteLe(f, 16, 4);
  WriteLe(f, 1, 2);
  WriteLe(f, 1, 2);
  WriteLe(f, 22050, 4);
  WriteLe(f, 44100, 4);
  WriteLe(f, 2, 2);
  WriteLe(f, 16, 2);
  std::fputs("data", f);
  WriteLe(f, samples * 2, 4);
  for (uint32_t i = 0; i < samples; i++) WriteLe(f, (i & 8) ? 0x2000 : 0xE000, 2);
  std::fclose(f);
}

inline PixelFn Flat(uint32_t color) {
  return [color](int, int) { return color; };
}

inline void WritePicture(const std::string& dir, const std::string& file) {
  const std::string path = dir + file;
  if (file == "IMAGE/SUJI09_2.BMP") {
    WriteBmp(path, 200, 25, [](int x, int) { return LargeDigitColor(x / 20); });
  } else if (file == "IMAGE/MYMY.BMP") {
    WriteBmp(path, 224, 80, [](int x, int y) -> uint32_t {
      if (y < 70) return 0;
      if (x >= 200) return EnergyLabelColor;
      if (x >= 8 && x < 78) return SmallDigitColor((x - 8) / 7);
      return 0;
    });
  } else if (file == "IMAGE/TITLEC.BMP") {
    WriteBmp(path, 360, 480, Flat(TitleColor));
  } else if (file == "IMAGE/MYGOODN.BMP") {
    WriteBmp(path, 300, 100, Flat(BannerColor));
  } else if (file == "IMAGE/RANKING1.BMP") {
    WriteBmp(path, 400, 100, Flat(BoardColor));
  } else if (file == "IMAGE/CONTINU1.BMP") {
    WriteBmp(path, 200, 100, Flat(PromptColor));
  } else if (file == "IMAGE/LRCG1.BMP") {
    WriteBmp(path, 360, 480, Flat(Closing1Color));
  } else if (file == "IMAGE/LRCG2.BMP") {
    WriteBmp(path, 360, 480, Flat(Closing2Color));
  } else {
    WriteBmp(path, 2, 2, Flat(OtherColor));
  }
}

// Every file of the game, except the one named in `leaveOut`.
inline std::string MakeProgramDir(const std::string& leaveOut = "") {
  char pattern[] = "/tmp/shooter-game-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) return "";
  const std::string dir = std::string(made) + "/";
  for (const char* sub : {"IMAGE", "IMAGE/ZAKU", "IMAGE/BOSS", "IMAGE/BACK", "SOUND", "MIDI"}) {
    mkdir((dir + sub).c_str(), 0755);
  }
#define WRITE_PICTURE(handle, file) \
  if (leaveOut != file) WritePicture(dir, file);
  SPRITE_FILES(WRITE_PICTURE)
#undef WRITE_PICTURE
  for (const char* sound : {"SOUND/SHOT.WAV", "SOUND/BOM.WAV"}) {
    if (leaveOut != sound) WriteWav(dir + sound);
  }
  return dir;
}

inline void RemoveProgramDir(const std::string& dir) {
  if (dir.empty() || dir.rfind("/tmp/shooter-game-test-", 0) != 0) return;
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

// The picture's colour at a screen point; 16-bit surfaces round the low bits.
inline bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF);
    const int cb = static_cast<int>((b >> shift) & 0xFF);
    if (ca - cb > 8 || cb - ca > 8) return false;
  }
  return true;
}

inline uint32_t PixelAt(int x, int y) {
  return zoDraw::BackBufferPixels()[y * zoDraw::ScreenWidth + x] & 0xFFFFFF;
}

// Reads a row of large digits back from the screen: '.' where nothing of the
// digit sheet is, '?' for any other colour.
inline std::string ReadLargeDigits(int x, int y, int count) {
  std::string text;
  for (int k = 0; k < count; k++) {
    const uint32_t p = PixelAt(x + 20 * k + 10, y + 12);
    char c = p == 0 ? '.' : '?';
    for (int d = 0; d < 10; d++) {
      if (Near(p, LargeDigitColor(d))) c = static_cast<char>('0' + d);
    }
    text += c;
  }
  return text;
}

inline std::string ReadSmallDigits(int x, int y, int count) {
  std::string text;
  for (int k = 0; k < count; k++) {
    const uint32_t p = PixelAt(x + 10 * k + 3, y + 5);
    char c = p == 0 ? '.' : '?';
    for (int d = 0; d < 10; d++) {
      if (Near(p, SmallDigitColor(d))) c = static_cast<char>('0' + d);
    }
    text += c;
  }
  return text;
}

// Every module back to its state at program start: the headless platform and
// its fonts, the engine, the object tables, the bullet pools and the game's
// own values. Every game test starts with it, so none sees what another left
// behind, whatever order they run in.
inline void ResetEveryModule() {
  plat::headless::Reset();
  plat::CloseFonts();
  zoSystem::ResetState();
  zoDraw::ResetState();
  zoSound::ResetState();
  GameSrand(GameRandStartSeed);
  ClearWorldTables();
  ClearPoolRecords();
  ResetGameValues();
  InitShellState();
  AfterFrameHook = nullptr;
}

// The game started on a made program folder, as WinMain would after the window.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEveryModule();
    Dir = MakeProgramDir();
    ASSERT_FALSE(Dir.empty());
    plat::headless::SetProgramDir(Dir);
    plat::headless::SetCalendarTime(1700000000);
    LoadGameAssets();
    ASSERT_TRUE(plat::headless::Boxes().empty());
  }
  void TearDown() override {
    if (!zoSystem::HasQuit()) zoSystem::Quit();
    zoSystem::ResetState();
    RemoveProgramDir(Dir);
  }
  std::string Dir;
};

// The game as Enter on the title leaves it: every object table in its
// starting state.
class NewGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ResetBackdrop();
    ResetPlayerTables();
    ResetEnemyTables();
  }
};

}  // namespace game_test
