// Whether a file is a soundfont the synthesizer can be given.
#pragma once

namespace plat {

// True for a regular file that starts as a soundfont does (a RIFF file of
// form "sfbk", which the compressed kind shares) and is as long as its header
// says; otherwise false and `why` says what is wrong. Only the header is read:
// a soundfont broken further in is the synthesizer's to refuse.
bool LooksLikeSoundFont(const char* path, const char** why);

}  // namespace plat
