// What the parts of the SDL backend share with each other and nothing else.
#pragma once
#include <SDL.h>

// The program's one window; null before CreateMainWindow and after DestroyMainWindow.
SDL_Window* SdlMainWindow();

// Lets the music code turn a finished tune into a notify message: through
// PollMusicEnd once a frame, and after each slice of WaitMessage.
void SdlMusicPoll();

// Single instance: called on every PeekMessage / WaitMessage pass, raises the
// window when a second copy has asked for it.
void SdlPollInstanceRequests();

// Brings the window to the front and gives it the focus, minimised or hidden
// as it may be (window_front.cpp).
void SdlBringWindowToFront(SDL_Window* window);

// A function of the X library SDL's X11 driver uses; null where there is none.
void* SdlX11Function(const char* name);

// False for the drivers that show nothing (a box there could never be closed).
bool SdlVideoShowsWindows();

// True for an event that asks the game to end: a quit (SIGTERM, SIGINT, the
// session ending) or the game's window closed. Remembered: from then on
// SdlEndRequested answers true.
bool SdlAsksToEnd(const SDL_Event& event);
bool SdlEndRequested();
// The same after a look at what has arrived (a signal becomes a quit event
// only when the queue is pumped); every event stays queued for the game.
bool SdlLookForEndRequest();

// The window's surface in the window system's own framebuffer rather than a
// GL texture, where the video driver has one (X11; offscreen and dummy);
// elsewhere (Wayland) SDL's texture, the only way there. SDL chooses once, at
// the first surface any window takes, for every window after it; a GL
// context made for a surface can crash the driver when memory is short.
SDL_Surface* SdlPlainWindowSurface(SDL_Window* window);

// Whether each of the keys is down on the keyboard itself
// (keyboard_state.cpp); false when the window system cannot tell (a display
// other than X11's, a key it has no name for).
bool SdlKeysHeld(SDL_Window* window, const SDL_Keycode* keys, int count, bool* held);

// The error box in a window of our own (message_box.cpp); blocks until it is
// closed, or returns true at once, unseen, once the game has been asked to
// end. False when it cannot be shown: with no display that shows windows
// *why is null, otherwise the reason.
bool SdlShowMessageBox(const char* title, const char* text, const char* subject, const char** why);
