// The synthesizer's messages, said through the game.
#pragma once

// Routes the synthesizer's log here, with nothing said yet: each kind of
// message (its text with the numbers left out) is said a few times, the last
// time with a note that it repeats, and then no more. An overloaded
// synthesizer warns once per note, many times a second. GLib's log, which the
// synthesizer's DLS loader writes to, comes here too. Called when the mixer
// device opens, before its audio thread runs.
void SdlSynthLogThroughGame();

// While held, nothing is said: the first error is kept instead, for the game
// to say in its own words. Held only around a load on the game's thread, when
// no tune plays.
void SdlSynthLogHold();
// Ends the hold; the first error said while it lasted (kept until the next
// hold), or nullptr.
const char* SdlSynthLogResume();
