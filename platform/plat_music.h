// The music sequencer, driven by command strings:
//   open "<path>" type sequencer alias midi
//   seek midi to start
//   play midi [notify]
//   stop midi
//   close midi
//   status midi mode          (reply "playing" or "stopped")
// When a "play midi notify" sent with notify true has reached the end of the
// sequence, the next PollMusicEnd (or WaitMessage) posts MsgMciNotify with
// MciNotifySuccessful to the window's queue. A stop or a later play cancels
// that notice.
#pragma once
#include <cstdint>

namespace plat {

enum : int32_t {
  MciOk = 0,
  MciErrUnrecognized = 1,  // not one of the command forms above
  MciErrNotOpen = 2,       // no sequence open under the alias
  MciErrAlreadyOpen = 3,
  MciErrCannotOpen = 4,    // missing or unreadable file, or no output
  MciErrBadPath = 5,       // empty or too long
};

// reply may be null (replyLength 0); it is always left terminated when given.
// A sequence that cannot be opened is named on stderr with the reason, once
// for each file and reason: the game asks for its tune at every start.
int32_t MciSendString(const char* command, char* reply, int32_t replyLength, bool notify);

// Names on stderr a tune at `folder` followed by `file` that was not even
// asked for, with the reason, as MciSendString names one it cannot open (the
// same line, once for each path and reason).
void SayTuneNotOpenedIn(const char* folder, const char* file, const char* why);

// Posts the end notice of a sequence that has played to its end, if any. The
// main loop calls it once per frame, never per message, so a tune that ends at
// once cannot keep the queue full; and a play lasts at least a second, so such
// a tune is not restarted in every frame either. WaitMessage polls by itself
// between its slices of waiting.
void PollMusicEnd();

// Takes the pages a tune of the game's size is read and measured in, once at
// start-up, so that opening the stage's tune does not stop play to be given
// them.
void PrepareSequencer();

}  // namespace plat
