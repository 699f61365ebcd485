// A busy frame of drawing: clear, 300 colour-keyed 32x32 sprites, three
// full-field 360x480 layers, one present; beside it the same rows copied with
// plain memcpy, the floor any blitter can reach.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/zoDraw.h"
#include "engine/keyed_copy.h"
#include "engine/zoSound.h"
#include "engine/zoSystem.h"
#include "layout/layout.h"
#include "platform/headless/headless.h"
#include "tools/bmp_file.h"

namespace {

constexpr int32_t W = 640, H = 480, FieldLeft = 140, FieldWidth = 360;
constexpr int32_t Sprites = 300, SpriteSize = 32, Layers = 3;

// A picture: a ring of colour with black (transparent) around and inside it,
// so the keyed loop meets both kinds of pixel.
void WritePicture(const std::string& path, int32_t w, int32_t h) {
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const int32_t dx = 2 * x - w, dy = 2 * y - h;
      const int32_t d = dx * dx + dy * dy;
      const bool ring = d < w * w && d > w * w / 4;
      pixels[static_cast<size_t>(y * w + x)] = ring ? 0x3070B0u + static_cast<uint32_t>(x) : 0u;
    }
  }
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  WriteBmp24(path, pixels.data(), w, h);
}

struct Scene {
  std::string dir;
  int32_t sprite = 0;
  int32_t layer = 0;
  int32_t x[Sprites];
  int32_t y[Sprites];

  Scene() {
    char pattern[] = "/tmp/shooter-bench-XXXXXX";
    dir = mkdtemp(pattern);
    WritePicture(dir + "/IMAGE/SPRITE.BMP", SpriteSize, SpriteSize);
    WritePicture(dir + "/IMAGE/LAYER.BMP", FieldWidth, H);
    plat::headless::Reset();
    zoSystem::ResetState();
    plat::headless::SetProgramDir(dir);
    PresentationMode = PresentationFullscreen;
    zoDraw::Screen(W, H, 1);
    zoDraw::SetClipRect(FieldLeft, 0, FieldLeft + FieldWidth, H);
    sprite = zoDraw::LoadObject("IMAGE/SPRITE.BMP", 2);
    layer = zoDraw::LoadObject("IMAGE/LAYER.BMP", 2);
    uint32_t r = 12345;
    for (int32_t i = 0; i < Sprites; ++i) {
      r = r * 1103515245u + 12345u;
      x[i] = FieldLeft + static_cast<int32_t>((r >> 8) % (FieldWidth - SpriteSize));
      r = r * 1103515245u + 12345u;
      y[i] = static_cast<int32_t>((r >> 8) % (H - SpriteSize));
    }
  }
  ~Scene() {
    zoSound::Release();
    zoDraw::Release();
    plat::headless::Reset();
    zoSystem::ResetState();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

// Pixels moved in one frame: the clear, every drawn pixel, the present's copy.
constexpr int64_t DrawnPixels = int64_t{Sprites} * SpriteSize * SpriteSize + int64_t{Layers} * FieldWidth * H;
constexpr int64_t FramePixels = int64_t{W} * H + DrawnPixels + int64_t{W} * H;

void BM_DrawFrame(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    zoDraw::ClearBackBuffer();
    for (int32_t i = 0; i < Layers; ++i) zoDraw::DrawObject(FieldLeft, 0, scene.layer, 0, 0, FieldWidth, H);
    for (int32_t i = 0; i < Sprites; ++i)
      zoDraw::DrawObject(scene.x[i], scene.y[i], scene.sprite, 0, 0, SpriteSize, SpriteSize);
    zoDraw::SetVSync(1);
    zoDraw::Present();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * FramePixels);
  state.SetBytesProcessed(state.iterations() * FramePixels * 4);
}
BENCHMARK(BM_DrawFrame);

// The rows the scene's draws cover, copied with memcpy: the limit a blit can reach.
void CopyRows(const Scene& scene, std::vector<uint32_t>& back, const std::vector<uint32_t>& layer,
              const std::vector<uint32_t>& sprite) {
  for (int32_t i = 0; i < Layers; ++i)
    for (int32_t row = 0; row < H; ++row)
      std::memcpy(&back[row * W + FieldLeft], &layer[row * FieldWidth], FieldWidth * 4);
  for (int32_t i = 0; i < Sprites; ++i)
    for (int32_t row = 0; row < SpriteSize; ++row)
      std::memcpy(&back[(scene.y[i] + row) * W + scene.x[i]], &sprite[row * SpriteSize], SpriteSize * 4);
}

// The same frame's bytes with memset and row memcpy only.
void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<uint32_t> back(W * H), frame(W * H), layer(FieldWidth * H, 0x123456), sprite(SpriteSize * SpriteSize, 7);
  Scene scene;
  for (auto _ : state) {
    std::memset(back.data(), 0, back.size() * 4);
    CopyRows(scene, back, layer, sprite);
    std::memcpy(frame.data(), back.data(), back.size() * 4);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * FramePixels);
  state.SetBytesProcessed(state.iterations() * FramePixels * 4);
}
BENCHMARK(BM_MemcpyFrame);

// Only the drawing: the colour-keyed blits against memcpy of the same rows.
void BM_KeyedBlitsOnly(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    for (int32_t i = 0; i < Layers; ++i) zoDraw::DrawObject(FieldLeft, 0, scene.layer, 0, 0, FieldWidth, H);
    for (int32_t i = 0; i < Sprites; ++i)
      zoDraw::DrawObject(scene.x[i], scene.y[i], scene.sprite, 0, 0, SpriteSize, SpriteSize);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * DrawnPixels);
}
BENCHMARK(BM_KeyedBlitsOnly);

// The scene's keyed rows through each form of the keyed copy directly: the
// one the processor gets (AVX2 where it has it) and the SSE2 one for the rest.
void KeyedRows(benchmark::State& state, bool avx2) {
  std::vector<uint32_t> back(W * H), layer(FieldWidth * H), sprite(SpriteSize * SpriteSize);
  // The scene's ring pattern: black around and inside, colour between.
  for (size_t i = 0; i < layer.size(); ++i) layer[i] = (i / 7) % 3 == 0 ? 0u : 0x3070B0u;
  for (size_t i = 0; i < sprite.size(); ++i) sprite[i] = (i / 5) % 3 == 0 ? 0u : 0x3070B0u;
  Scene scene;
  if (avx2 && !zoDraw::ProcessorHasAvx2()) {
    state.SkipWithError("no AVX2 on this processor");
    return;
  }
  const auto copy = avx2 ? zoDraw::KeyedCopyAvx2 : zoDraw::KeyedCopySse2;
  for (auto _ : state) {
    for (int32_t i = 0; i < Layers; ++i) copy(&back[FieldLeft], W, layer.data(), FieldWidth, FieldWidth, H, 0);
    for (int32_t i = 0; i < Sprites; ++i)
      copy(&back[scene.y[i] * W + scene.x[i]], W, sprite.data(), SpriteSize, SpriteSize, SpriteSize, 0);
    benchmark::DoNotOptimize(back.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * DrawnPixels);
}
void BM_KeyedRowsAvx2(benchmark::State& state) { KeyedRows(state, true); }
void BM_KeyedRowsSse2(benchmark::State& state) { KeyedRows(state, false); }
BENCHMARK(BM_KeyedRowsAvx2);
BENCHMARK(BM_KeyedRowsSse2);

void BM_MemcpyRowsOnly(benchmark::State& state) {
  std::vector<uint32_t> back(W * H), layer(FieldWidth * H, 0x123456), sprite(SpriteSize * SpriteSize, 7);
  Scene scene;
  for (auto _ : state) {
    CopyRows(scene, back, layer, sprite);
    benchmark::DoNotOptimize(back.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * DrawnPixels);
}
BENCHMARK(BM_MemcpyRowsOnly);

}  // namespace
