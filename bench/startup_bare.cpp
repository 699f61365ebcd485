// Start-up benchmark reference: the least any program of ours pays before
// drawing anything: SDL, SDL_ttf and fontconfig started and one font opened
// (the face the credit lines ask for), then it leaves at once. Run by
// shooter_startup_bench.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <string>

int main() {
  if (SDL_Init(SDL_INIT_EVENTS) != 0) return 2;
  if (TTF_Init() != 0) return 2;
  if (!FcInit()) return 2;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("IPAGothic"));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string path;
  FcChar8* file = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    path = reinterpret_cast<const char*>(file);
  }
  TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), 12);
  if (font == nullptr) return 2;
  _exit(0);
}
