// Which soundfont the synthesizer plays the music with.
#pragma once

// The player's SHOOTER_SOUNDFONT when it is a soundfont the synthesizer
// takes, else the installed one (the mixer's own default, as it stood before
// this first changed it); an override that cannot be used is named on stderr,
// and so is the lack of any soundfont, which leaves the music silent. The
// override is one path, opened and checked once here, and the mixer is given
// that open file, held until the next choice. Called when the mixer device
// opens.
void SdlChooseSoundFont();

// Before each tune: the player's soundfont, when it has changed since it was
// checked (cut short or written over while the game runs), is checked again,
// and named and replaced by the installed one as above when it fails.
void SdlCheckSoundFontAgain();
