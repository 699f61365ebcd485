// Whether a file is a soundfont the synthesizer can be given.
#pragma once

namespace plat {

// Opens path once and checks that open file: a regular file that starts as a
// soundfont does (a RIFF file of form "sfbk", which the compressed kind
// shares) and is as long as its header says. Its descriptor, close-on-exec,
// when it is one; otherwise -1 and `why` says what is wrong. Never waits on a
// FIFO or a device in its place. Only the header is read: a soundfont broken
// further in is the synthesizer's to refuse.
int OpenSoundFont(const char* path, const char** why);

// The same check of a file already open, as it is now: what is wrong, or
// nullptr.
const char* SoundFontRefusal(int fd);

}  // namespace plat
