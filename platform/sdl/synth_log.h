// The synthesizer's messages, said through the game.
#pragma once

// Routes the synthesizer's log here, with nothing said yet: each kind of
// message (its text with the numbers left out) is said a few times, the last
// time with a note that it repeats, and then no more. An overloaded
// synthesizer warns once per note, many times a second. Called when the
// mixer device opens, before its audio thread runs.
void SdlSynthLogThroughGame();
