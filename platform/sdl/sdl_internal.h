// What the parts of the SDL backend share with each other and nothing else.
#pragma once
#include <SDL.h>

// The program's one window; null before CreateMainWindow and after DestroyMainWindow.
SDL_Window* SdlMainWindow();

// Lets the music code turn a finished tune into a notify message; called on
// every PeekMessage / WaitMessage pass.
void SdlMusicPoll();

// Single instance: called on every message pass, raises the window when a
// second copy has asked for it.
void SdlPollInstanceRequests();
