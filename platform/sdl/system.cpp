// Error box, beep and the program's own folder.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "platform/common/executable_dir.h"
#include "platform/plat_system.h"
#include "platform/sdl/sdl_internal.h"

namespace plat {

void KeepOutputFromEndingProcess() {
  // Libraries write to stderr long before the window stands (the sound
  // library's complaints about a missing card, for one).
  std::signal(SIGPIPE, SIG_IGN);
  // A closed standard stream would hand its number to the next file opened,
  // and the messages would land in the lock file or a font.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) close(null);
  }
}

void MessageBoxAbout(const char* title, const char* text, const char* subject) {
  if (!title) title = "";
  if (!text) text = "";
  // Also on stderr: the box may not be seen (no display, or nobody at it).
  if (subject != nullptr && subject[0] != '\0') {
    std::fprintf(stderr, "%s: %s [%s]\n", title, text, subject);
  } else {
    std::fprintf(stderr, "%s: %s\n", title, text);
  }
  // Once the game has been asked to end, the line above is all: no box holds
  // it up, nor makes a window. A signal that came since the last look is
  // still unread, so look (one asked later, the box finds before it shows).
  if (SdlLookForEndRequest()) return;
  const char* why = nullptr;
  if (SdlShowMessageBox(title, text, subject, &why)) return;
  // SDL's own box, as a last resort: it may lack the glyphs, but says something.
  if (why != nullptr) std::fprintf(stderr, "(the game's own box not shown: %s)\n", why);
  // SDL's box does not give way to a request to end.
  if (SdlLookForEndRequest()) return;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title, text, SdlMainWindow()) != 0) {
    std::fprintf(stderr, "(message box not shown: %s)\n", SDL_GetError());
  }
}

void MessageBox(const char* title, const char* text) { MessageBoxAbout(title, text, nullptr); }

void MessageBeep() {
  // A bell in a log file is only noise.
  if (isatty(STDERR_FILENO)) {
    std::fputc('\a', stderr);
    std::fflush(stderr);
  }
}

const std::string& ProgramDir() {
  static const std::string dir = ExecutableDir();
  return dir;
}

void NoteFrameRun() {}

}  // namespace plat
