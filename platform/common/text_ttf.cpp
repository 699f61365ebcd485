// Text rasterising over SDL2_ttf. Each face is looked up and opened once, at
// OpenFonts or on first use, and kept until CloseFonts; each line is rendered
// once and kept. Font files are opened as every data file is (plat_file.h)
// and read by offset through a window of their bytes: the font engine reads
// a glyph in many small pieces, and through a stdio stream each piece cost a
// seek and a read. Not mapped: a font file cut short while the game runs
// must give the font engine short reads, not a fault.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/plat_file.h"
#include "platform/plat_text.h"

namespace plat {

namespace {

// What the font engine reads a font file through; a read outside the window
// fills it anew from the file.
struct FontFile {
  int fd;  // closed with the stream
  Sint64 size;
  Sint64 at;           // the stream's position
  Sint64 windowStart;  // the file offset of window[0]
  size_t windowLength;
  uint8_t window[4096];
};

struct FaceState {
  TTF_Font* font;
  FontFile file;  // the font's, until it is closed (the font closes it)
  bool tried;          // looked up already, whether or not a font was found
  int32_t sizedForCell;  // the cell height the font is sized for; 0 none yet
};

FaceState Faces[2] = {};
bool FontconfigStarted = false;
bool OwnFontRefusalTold = false;  // each said once, until CloseFonts
bool NoFontTold = false;

FontFile* FileOf(SDL_RWops* stream) { return static_cast<FontFile*>(stream->hidden.unknown.data1); }

Sint64 FontFileSize(SDL_RWops* stream) { return FileOf(stream)->size; }

Sint64 FontFileSeek(SDL_RWops* stream, Sint64 offset, int whence) {
  FontFile* file = FileOf(stream);
  const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? file->at : file->size;
  if (offset < -base) return SDL_SetError("seek before the start of a font file");
  file->at = base + offset;
  return file->at;
}

size_t FontFileRead(SDL_RWops* stream, void* out, size_t size, size_t count) {
  FontFile* file = FileOf(stream);
  if (size == 0 || count > SIZE_MAX / size) return 0;
  uint8_t* to = static_cast<uint8_t*>(out);
  size_t done = 0;
  const size_t wanted = size * count;
  while (done < wanted) {
    const Sint64 inWindow = file->at - file->windowStart;
    if (inWindow < 0 || inWindow >= static_cast<Sint64>(file->windowLength)) {
      const ssize_t got = pread(file->fd, file->window, sizeof file->window, file->at);
      file->windowStart = file->at;
      file->windowLength = got > 0 ? static_cast<size_t>(got) : 0;
      if (got <= 0) break;  // the end, or a file cut short: a short read
      continue;
    }
    const size_t part = std::min(wanted - done, file->windowLength - static_cast<size_t>(inWindow));
    std::memcpy(to + done, file->window + inWindow, part);
    done += part;
    file->at += static_cast<Sint64>(part);
  }
  return done / size;
}

size_t FontFileWrite(SDL_RWops*, const void*, size_t, size_t) { return 0; }

int FontFileClose(SDL_RWops* stream) {
  FontFile* file = FileOf(stream);
  if (file->fd >= 0) close(file->fd);
  file->fd = -1;
  SDL_FreeRW(stream);
  return 0;
}

// Opened as every data file is: only a regular file, never waiting on a FIFO
// or a device in its place. False, with the reason in *why, when it is no
// font; otherwise the font and its file are the state's.
bool OpenFontFile(const char* path, FaceState* state, std::string* why) {
  std::FILE* opened = OpenDataFile(path);
  if (opened == nullptr) {
    *why = "no readable regular file";
    return false;
  }
  // A plain dup would lose close-on-exec; the font stays open all the run.
  const int fd = fcntl(fileno(opened), F_DUPFD_CLOEXEC, 0);
  std::fclose(opened);
  struct stat st;
  SDL_RWops* stream = fd >= 0 && fstat(fd, &st) == 0 ? SDL_AllocRW() : nullptr;
  if (stream == nullptr) {
    if (fd >= 0) close(fd);
    *why = std::strerror(errno);
    return false;
  }
  FontFile& file = state->file;
  file = FontFile{fd, static_cast<Sint64>(st.st_size), 0, 0, 0, {}};
  stream->size = FontFileSize;
  stream->seek = FontFileSeek;
  stream->read = FontFileRead;
  stream->write = FontFileWrite;
  stream->close = FontFileClose;
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->hidden.unknown.data1 = &file;
  // The font closes the stream, also when it refuses the file.
  TTF_Font* font = TTF_OpenFontRW(stream, 1, 12);
  if (font == nullptr) {
    *why = st.st_size == 0 ? std::string("not a font (an empty file)")
                           : std::string("not a font (") + TTF_GetError() + ")";
    return false;
  }
  state->font = font;
  return true;
}

// Asks fontconfig for the family, and takes its answer only when that font
// really carries Japanese kana (fontconfig always answers something).
std::string FontconfigPath(const char* family) {
  std::string found;
  if (!FcInit()) return found;
  FontconfigStarted = true;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return found;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match != nullptr) {
    FcChar8* file = nullptr;
    FcCharSet* chars = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
        FcCharSetHasChar(chars, 0x3042) && FcCharSetHasChar(chars, 0x6A19)) {
      found = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return found;
}

void OpenInstalledFont(int32_t face, FaceState* state) {
  static const char* const GothicPaths[] = {
      "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
      "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
      "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf",
  };
  static const char* const MinchoPaths[] = {
      "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf",
      "/usr/share/fonts/truetype/fonts-japanese-mincho.ttf",
      "/usr/share/fonts/opentype/ipaexfont-mincho/ipaexm.ttf",
  };
  if (!InstalledFontsVisible()) return;
  const bool mincho = face == TextFaceMincho;
  std::string why;
  const std::string path = FontconfigPath(mincho ? "IPAMincho" : "IPAGothic");
  if (!path.empty() && OpenFontFile(path.c_str(), state, &why)) return;
  for (const char* candidate : mincho ? MinchoPaths : GothicPaths) {
    if (OpenFontFile(candidate, state, &why)) return;
  }
}

// The user's own font first; one that will not open is named, and the
// installed fonts stand in for it.
TTF_Font* OpenFace(int32_t face) {
  FaceState& state = Faces[face];
  if (state.tried) return state.font;
  state.tried = true;
  if (TTF_WasInit() == 0 && TTF_Init() != 0) return nullptr;
  const char* own = std::getenv("SHOOTER_FONT");
  if (own != nullptr && own[0] != '\0') {
    std::string why;
    if (!OpenFontFile(own, &state, &why) && !OwnFontRefusalTold) {
      OwnFontRefusalTold = true;
      std::fprintf(stderr, "shooter: SHOOTER_FONT=%s: %s; the installed fonts are used instead\n", own,
                   why.c_str());
    }
  }
  if (state.font == nullptr) OpenInstalledFont(face, &state);
  return state.font;
}

// Either face stands in for the other; with neither the credit lines stay
// blank, which is said once.
int32_t UsableFace(int32_t face) {
  if (OpenFace(face) != nullptr) return face;
  const int32_t other = face == TextFaceMincho ? TextFaceGothic : TextFaceMincho;
  if (OpenFace(other) != nullptr) return other;
  if (!NoFontTold) {
    NoFontTold = true;
    std::fprintf(stderr,
                 "shooter: no font for the credit lines, which stay blank (install fonts-ipafont-gothic, "
                 "or name a font file in SHOOTER_FONT)\n");
  }
  return -1;
}

// The largest size whose line height still fits the cell. Setting a size
// empties the font's glyph cache, so only when the cell changes.
void FitCell(FaceState& state, int32_t cellHeight) {
  if (state.font == nullptr || state.sizedForCell == cellHeight) return;
  int32_t size = cellHeight;
  while (size > 1) {
    if (TTF_SetFontSize(state.font, size) == 0 && TTF_FontHeight(state.font) <= cellHeight) break;
    --size;
  }
  if (size == 1) TTF_SetFontSize(state.font, 1);
  state.sizedForCell = cellHeight;
}

const SDL_Color White = {255, 255, 255, 255};

}  // namespace

void OpenFonts(int32_t cellHeight) {
  if (cellHeight <= 0) return;
  for (int32_t face : {TextFaceGothic, TextFaceMincho}) {
    if (UsableFace(face) != face) continue;
    TTF_Font* font = Faces[face].font;
    FitCell(Faces[face], cellHeight);
    TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
    // Loading a glyph the first time is what costs; plain ASCII is then cached.
    SDL_Surface* warm = TTF_RenderUTF8_Blended(
        font, " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
        White);
    if (warm != nullptr) SDL_FreeSurface(warm);
  }
}

namespace {

// Lines already rendered, so a line printed every frame (the credits) costs
// the font engine's allocations only the first time.
struct RenderedLine {
  int32_t face, cellHeight, style;
  std::string text;
  int32_t width, height;
  std::vector<uint8_t> coverage;  // width x height
};
enum : size_t { RenderedLineMax = 32 };
std::vector<RenderedLine> RenderedLines;

bool RenderLine(int32_t face, int32_t cellHeight, int32_t style, const char* utf8, RenderedLine* out) {
  face = UsableFace(face);
  if (face < 0 || cellHeight <= 0) return false;
  TTF_Font* font = Faces[face].font;
  FitCell(Faces[face], cellHeight);
  int ttfStyle = TTF_STYLE_NORMAL;
  if (style & TextBold) ttfStyle |= TTF_STYLE_BOLD;
  if (style & TextItalic) ttfStyle |= TTF_STYLE_ITALIC;
  if (style & TextUnderline) ttfStyle |= TTF_STYLE_UNDERLINE;
  TTF_SetFontStyle(font, ttfStyle);

  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8, White);
  if (rendered == nullptr) return false;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (argb == nullptr) return false;
  bool ok = false;
  if (argb->w > 0 && argb->h > 0 && SDL_LockSurface(argb) == 0) {
    out->width = argb->w;
    out->height = argb->h;
    out->coverage.assign(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h), 0);
    for (int32_t row = 0; row < argb->h; ++row) {
      const uint32_t* src =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + row * argb->pitch);
      uint8_t* dst = out->coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(argb->w);
      for (int32_t col = 0; col < argb->w; ++col) dst[col] = static_cast<uint8_t>(src[col] >> 24);
    }
    SDL_UnlockSurface(argb);
    ok = true;
  }
  SDL_FreeSurface(argb);
  return ok;
}

const RenderedLine* FindLine(int32_t face, int32_t cellHeight, int32_t style, const char* utf8) {
  for (const RenderedLine& line : RenderedLines) {
    if (line.face == face && line.cellHeight == cellHeight && line.style == style && line.text == utf8) {
      return &line;
    }
  }
  return nullptr;
}

}  // namespace

uint32_t BlendTextPixel(uint32_t background, uint32_t ink, uint8_t coverage) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t b = (background >> shift) & 0xFF;
    const uint32_t i = (ink >> shift) & 0xFF;
    out |= ((b * (255u - coverage) + i * coverage + 127) / 255) << shift;
  }
  return out;
}

bool RenderText(int32_t face, int32_t cellHeight, int32_t style, const char* utf8, TextMask* mask) {
  if (mask == nullptr) return false;
  mask->width = 0;
  mask->height = 0;
  if (utf8 == nullptr || utf8[0] == '\0' || mask->coverage == nullptr) return false;
  if (face != TextFaceMincho && face != TextFaceGothic) face = TextFaceGothic;

  const RenderedLine* line = FindLine(face, cellHeight, style, utf8);
  RenderedLine fresh;
  if (line == nullptr) {
    fresh = RenderedLine{face, cellHeight, style, utf8, 0, 0, {}};
    if (!RenderLine(face, cellHeight, style, utf8, &fresh)) return false;
    if ((style & TextNotKept) == 0 && RenderedLines.size() < RenderedLineMax) {
      if (RenderedLines.capacity() < RenderedLineMax) RenderedLines.reserve(RenderedLineMax);
      RenderedLines.push_back(std::move(fresh));
      line = &RenderedLines.back();
    } else {
      line = &fresh;
    }
  }

  const int32_t w = line->width < mask->capacityWidth ? line->width : mask->capacityWidth;
  const int32_t h = line->height < mask->capacityHeight ? line->height : mask->capacityHeight;
  for (int32_t row = 0; row < h; ++row) {
    std::memcpy(mask->coverage + static_cast<size_t>(row) * static_cast<size_t>(mask->capacityWidth),
                line->coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(line->width),
                static_cast<size_t>(w));
  }
  mask->width = w;
  mask->height = h;
  return w > 0 && h > 0;
}

void CloseFonts() {
  RenderedLines.clear();
  RenderedLines.shrink_to_fit();
  for (FaceState& state : Faces) {
    if (state.font != nullptr) TTF_CloseFont(state.font);
    state = FaceState{};
  }
  if (TTF_WasInit() != 0) TTF_Quit();
  // Fontconfig keeps its parsed configuration until told to let it go.
  if (FontconfigStarted) FcFini();
  FontconfigStarted = false;
  OwnFontRefusalTold = false;
  NoFontTold = false;
}

}  // namespace plat
