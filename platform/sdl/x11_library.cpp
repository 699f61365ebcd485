// The X library SDL's X11 driver has loaded, asked by name: the program links
// no X library of its own, and a display of another kind never needs one.
#include "platform/sdl/sdl_internal.h"

namespace {

struct X11Library {
  bool looked;
  void* handle;
};
X11Library Library = {};

}  // namespace

void* SdlX11Function(const char* name) {
  if (!Library.looked) {
    Library.looked = true;
    Library.handle = SDL_LoadObject("libX11.so.6");
  }
  return Library.handle != nullptr ? SDL_LoadFunction(Library.handle, name) : nullptr;
}
