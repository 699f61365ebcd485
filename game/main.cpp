// The program: one window, no command line, no settings.
#include "game/shell.h"
#include "platform/plat_system.h"

int main() {
  plat::KeepOutputFromEndingProcess();
  return WinMain();
}
