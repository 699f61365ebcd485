// Error box, beep and the program's own folder.
#include <unistd.h>

#include <cstdio>

#include "platform/plat_system.h"
#include "platform/sdl/sdl_internal.h"

namespace plat {

void MessageBox(const char* title, const char* text) {
  if (!title) title = "";
  if (!text) text = "";
  // Also on stderr: the box may not be seen (no display, or nobody at it).
  std::fprintf(stderr, "%s: %s\n", title, text);
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title, text, SdlMainWindow()) != 0) {
    std::fprintf(stderr, "(message box not shown: %s)\n", SDL_GetError());
  }
}

void MessageBeep() {
  // A bell in a log file is only noise.
  if (isatty(STDERR_FILENO)) {
    std::fputc('\a', stderr);
    std::fflush(stderr);
  }
}

const std::string& ProgramDir() {
  static std::string dir;
  if (!dir.empty()) return dir;
  if (char* base = SDL_GetBasePath()) {
    dir = base;
    SDL_free(base);
  } else {
    char path[MaxPathLength + 1];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) {
      path[n] = '\0';
      dir.assign(path, static_cast<size_t>(n));
      dir.erase(dir.rfind('/') + 1);
    }
  }
  if (dir.empty()) dir = "./";
  if (dir.back() != '/') dir += '/';
  return dir;
}

void NoteFrameRun() {}

}  // namespace plat
