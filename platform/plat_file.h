// Opening the game's data files (pictures, sounds, tunes, fonts).
#pragma once
#include <cstdio>

namespace plat {

// Opens path for binary reading, but only a regular file, and without ever
// blocking: a FIFO, a device or a folder in its place is refused at once, as
// a missing file is. nullptr when refused; close with std::fclose.
std::FILE* OpenDataFile(const char* path);

}  // namespace plat
