// The headless error box keeps the box text only; what a box is about goes to
// stderr in the real program.
#include "platform/plat_system.h"

namespace plat {

void MessageBoxAbout(const char* title, const char* text, const char*) { MessageBox(title, text); }

}  // namespace plat
