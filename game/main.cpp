// The program: one window, no command line, no settings.
#include "game/shell.h"

int main() { return WinMain(); }
