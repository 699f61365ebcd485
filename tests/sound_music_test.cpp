/*
 * Tests the music path from the game's calls down to the headless sequencer, then the parts under
 * it on their own: the MCI command parser, the MIDI length measure and the tune file reader. Each
 * MusicTest starts a fresh headless backend with a temporary program folder holding a 1 s and a 2
 * s tune, then calls zoSound as the game would. The backend records every command sent, which the
 * tests read back through MusicCommands. End notices are posted to the message queue, and
 * DrainMessages hands them to zoSound the way the shell's loop does. The parser and measure tests
 * build files with the midifix builders and compare verdicts and lengths in microseconds.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/zoSound.h"
#include "engine/zoSystem.h"
#include "platform/common/mci_command.h"
#include "platform/common/midi_length.h"
#include "platform/common/tune_report.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/plat_clock.h"
#include "platform/plat_music.h"
#include "platform/plat_system.h"
#include "platform/plat_window.h"
#include "tests/sound_midi_fixtures.h"

using namespace midifix;
using plat::headless::MusicCommands;

namespace {

// Fixture shared by the zoSound tests; the tests read the backend's command log, the music mode
// and stderr, so each test needs a backend, a folder and a queue of its own.
class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::headless::Reset();
    plat::headless::ResetAudio();
    // The process id in the folder name keeps two test processes that share one temporary
    // directory from writing over each other's tunes.
    dir_ = ::testing::TempDir() + "sound_music_" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(dir_ + "MIDI");
    plat::headless::SetProgramDir(dir_);
    // The timing tests rely on these lengths: QTMU1 ends 1 s after a play starts and QTMU8 ends 2
    // s after, measured from the files themselves.
    ASSERT_TRUE(WriteFile(dir_ + "MIDI/QTMU1.MID", ShortTune(1.0)));
    ASSERT_TRUE(WriteFile(dir_ + "MIDI/QTMU8.MID", ShortTune(2.0)));
    // The window handle is a global of the shell; it is restored in TearDown so later tests see
    // the value they had before.
    savedWindow_ = MainWindow;
    MainWindow = 1;
    // InitMidi runs before any PlayMidi in the tests.
    zoSound::InitMidi();
  }
  void TearDown() override {
    // The tune is stopped and the queue emptied before the backend is reset, so no open tune or
    // posted notice carries over into the next test.
    zoSound::StopMidi();
    MainWindow = savedWindow_;
    DrainMessages();
    plat::headless::ResetAudio();
    plat::headless::Reset();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::filesystem::remove_all(dir_, ignored);
  }
  // The shell's share: every notify taken from the queue goes to zoSound.
  int32_t DrainMessages() {
    int32_t notices = 0;
    plat::Message m{};
    // Every queued message is taken off, but only notices are counted and passed on; the count
    // lets a test check that one end posted exactly one notice.
    while (plat::PeekMessage(&m)) {
      if (m.kind == plat::MsgMciNotify) {
        ++notices;
        zoSound::HandleMciNotify(m.wparam);
      }
    }
    return notices;
  }
  std::string Open(const char* file) const {
    // The exact text zoSound is expected to send: the quoted full path between a fixed head and
    // tail.
    return "open \"" + dir_ + file + "\" type sequencer alias midi";
  }
  // Commands sent from index `from` on, joined by " | ".
  static std::string Sent(size_t from = 0) {
    // Tests take the log size before a step and pass it here, so only the commands of that step
    // are compared.
    std::string out;
    for (size_t i = from; i < MusicCommands().size(); ++i) {
      if (!out.empty()) out += " | ";
      out += MusicCommands()[i].command;
    }
    return out;
  }
  std::string dir_;
  int32_t savedWindow_ = 0;
};

// A repeating play opens, seeks to the start and plays with notify; each end notice makes zoSound
// ask the mode and, finding it stopped, seek and play again.
TEST_F(MusicTest, PlayRepeatsAtEachEndAndStopCloses) {
  zoSound::PlayMidi("MIDI/QTMU1.MID", 1);
  EXPECT_EQ(Sent(), Open("MIDI/QTMU1.MID") + " | seek midi to start | play midi notify");
  for (const auto& c : MusicCommands()) EXPECT_EQ(c.result, plat::MciOk);
  EXPECT_EQ(zoSound::MidiOpen(), 1);
  EXPECT_EQ(plat::headless::MusicMode(), "playing");

  for (int32_t lap = 0; lap < 2; ++lap) {
    const size_t before = MusicCommands().size();
    // Posts one end notice to the queue, as the sequencer would at the end of the tune.
    plat::headless::DeliverMusicEnd();
    EXPECT_EQ(DrainMessages(), 1);
    EXPECT_EQ(Sent(before), "status midi mode | seek midi to start | play midi notify");
    EXPECT_EQ(plat::headless::MusicMode(), "playing");
  }

  // T and ESC stop it through StopMidi; an end after that finds nothing.
  const size_t before = MusicCommands().size();
  // Stop and close are sent once; the end delivered after that posts nothing, and a second
  // StopMidi sends no command, so the log grows by two only.
  zoSound::StopMidi();
  EXPECT_EQ(Sent(before), "stop midi | close midi");
  EXPECT_EQ(zoSound::MidiOpen(), 0);
  plat::headless::DeliverMusicEnd();
  EXPECT_EQ(DrainMessages(), 0);
  zoSound::StopMidi();
  EXPECT_EQ(MusicCommands().size(), before + 2);

  // The next game opens it again.
  zoSound::PlayMidi("MIDI/QTMU1.MID", 1);
  EXPECT_EQ(Sent(before + 2), Open("MIDI/QTMU1.MID") + " | seek midi to start | play midi notify");
}

TEST_F(MusicTest, WithoutRepeatTheEndStopsAndCloses) {
  // Without repeat, the end notice is answered with a stop and a close instead of a restart.
  zoSound::PlayMidi("MIDI/QTMU8.MID", 0);
  const size_t before = MusicCommands().size();
  plat::headless::DeliverMusicEnd();
  EXPECT_EQ(DrainMessages(), 1);
  EXPECT_EQ(Sent(before), "status midi mode | stop midi | close midi");
  EXPECT_EQ(zoSound::MidiOpen(), 0);
}

// The alias is the same for every tune, so the old one is stopped and closed before the new open
// is sent.
TEST_F(MusicTest, NewTuneClosesTheOldOneFirst) {
  zoSound::PlayMidi("MIDI/QTMU1.MID", 1);
  const size_t before = MusicCommands().size();
  zoSound::PlayMidi("MIDI/QTMU8.MID", 1);
  EXPECT_EQ(Sent(before), "stop midi | close midi | " + Open("MIDI/QTMU8.MID") +
                              " | seek midi to start | play midi notify");
  EXPECT_EQ(MusicCommands().back().result, plat::MciOk);
}

TEST_F(MusicTest, NoticesThatAreNotAnEndAreIgnored) {
  // Closed: nothing is asked.
  zoSound::HandleMciNotify(plat::MciNotifySuccessful);
  EXPECT_TRUE(MusicCommands().empty());

  zoSound::PlayMidi("MIDI/QTMU1.MID", 1);
  size_t before = MusicCommands().size();
  // Aborted and superseded notices send no command at all.
  zoSound::HandleMciNotify(plat::MciNotifyAborted);
  zoSound::HandleMciNotify(plat::MciNotifySuperseded);
  EXPECT_EQ(MusicCommands().size(), before);

  // A successful notice while the sequencer still plays is stale.
  zoSound::HandleMciNotify(plat::MciNotifySuccessful);
  EXPECT_EQ(Sent(before), "status midi mode");

  // An end after a stop without close (seek) is no end: the play was cancelled.
  plat::MciSendString("seek midi to start", nullptr, 0, false);
  plat::headless::DeliverMusicEnd();
  EXPECT_EQ(DrainMessages(), 0);
}

// A tune that does not open is named with the reason, once for each reason,
// though the game asks for it at every start.
TEST_F(MusicTest, ATuneThatDoesNotOpenIsNamedOnceForEachReason) {
  const std::string path = dir_ + "MIDI/NONE.MID";
  ::testing::internal::CaptureStderr();
  // The open fails with CannotOpen, the seek and play after it fail with NotOpen, yet zoSound
  // still reports the tune as open.
  zoSound::PlayMidi("MIDI/NONE.MID", 1);
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "music " + path + ": not opened: no readable regular file\n");
  // Three commands: the open, the seek and the play.
  ASSERT_EQ(MusicCommands().size(), 3u);
  EXPECT_EQ(MusicCommands()[0].result, plat::MciErrCannotOpen);
  EXPECT_EQ(MusicCommands()[2].result, plat::MciErrNotOpen);
  EXPECT_EQ(zoSound::MidiOpen(), 1);

  ::testing::internal::CaptureStderr();
  plat::headless::DeliverMusicEnd();
  EXPECT_EQ(DrainMessages(), 0);
  // Only the window procedure's question comes back empty.
  zoSound::HandleMciNotify(plat::MciNotifySuccessful);
  EXPECT_EQ(MusicCommands().back().command, "status midi mode");
  EXPECT_EQ(MusicCommands().back().result, plat::MciErrNotOpen);
  EXPECT_TRUE(plat::headless::Boxes().empty());
  // The next games ask again; the reason is not said again.
  for (int32_t game = 0; game < 3; ++game) {
    zoSound::StopMidi();
    zoSound::PlayMidi("MIDI/NONE.MID", 1);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  // Another reason is said, once.
  ASSERT_TRUE(WriteFile(path, Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0}));
  ::testing::internal::CaptureStderr();
  for (int32_t game = 0; game < 3; ++game) {
    zoSound::StopMidi();
    zoSound::PlayMidi("MIDI/NONE.MID", 1);
  }
  said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "music " + path + ": not opened: not a well-formed standard MIDI file of format 0 or 1\n");

  // A path longer than any the platform opens is named too.
  const std::string longName = "MIDI/" + std::string(plat::MaxPathLength + 1 - dir_.size() - 5, 'm');
  ::testing::internal::CaptureStderr();
  zoSound::StopMidi();
  zoSound::PlayMidi(longName.c_str(), 1);
  said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "music " + dir_ + longName + ": not opened: empty or too long a path\n");
  // The open is third from the end of the log, before the seek and the play; it fails with
  // BadPath.
  EXPECT_EQ(MusicCommands()[MusicCommands().size() - 3].result, plat::MciErrBadPath);
}

// The sequence ends when the clock has run the file's own length, as the real
// sequencer's does; a poll posts at most one notice.
TEST_F(MusicTest, SequenceEndsWhenTheClockHasRunItsLength) {
  // The clock is set before the play, so the 1 s tune's first end falls at 6000 ms.
  plat::headless::SetClock(5000);
  zoSound::PlayMidi("MIDI/QTMU1.MID", 1);  // 1 s
  // Two laps, starting at 5000 and 6000 ms: one millisecond before the end the tune plays on; at
  // the end the first poll posts a notice and the second poll posts none.
  for (uint32_t start = 5000; start <= 6000; start += 1000) {
    SCOPED_TRACE(start);
    plat::headless::SetClock(start + 999);
    plat::PollMusicEnd();
    EXPECT_EQ(plat::headless::MusicMode(), "playing");
    plat::headless::SetClock(start + 1000);
    plat::PollMusicEnd();
    plat::PollMusicEnd();
    // Delivering the notice restarts the tune at this clock, so the next lap's end falls 1000 ms
    // later.
    EXPECT_EQ(DrainMessages(), 1);  // and restarted from here
    EXPECT_EQ(plat::headless::MusicMode(), "playing");
  }
  zoSound::StopMidi();
  // Once stopped, five seconds of clock and a poll post nothing.
  plat::headless::AdvanceClock(5000);
  plat::PollMusicEnd();
  EXPECT_EQ(DrainMessages(), 0);

  // The window procedure's question notices the end by itself.
  zoSound::PlayMidi("MIDI/QTMU8.MID", 0);  // 2 s
  plat::headless::AdvanceClock(2000);
  char mode[32] = {};
  // The status question itself compares the clock with the tune's length: after 2000 ms of the 2 s
  // tune it answers stopped and posts the notice, without a poll.
  EXPECT_EQ(plat::MciSendString("status midi mode", mode, sizeof mode, false), plat::MciOk);
  EXPECT_STREQ(mode, "stopped");
  EXPECT_EQ(DrainMessages(), 1);
  // Repeat was 0, so the delivered notice closed the tune.
  EXPECT_EQ(zoSound::MidiOpen(), 0);

  // A tune that ends at once, or in less than the shortest play, lasts the
  // shortest play: it is not restarted in every frame.
  for (const NamedTune& c : TunesThatEndAtOnce()) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteFile(dir_ + "MIDI/QTMU1.MID", c.tune));
    // The shortest play in milliseconds; by FromAFile below, a 0.5 s tune plays for 1,000,000
    // microseconds, so this is 1000 ms and each lap ends 1000 ms after the one before.
    const uint32_t shortest = static_cast<uint32_t>(plat::MidiShortestPlayMicros / 1000);
    const uint32_t start = plat::TimeGetTime();
    zoSound::PlayMidi("MIDI/QTMU1.MID", 1);
    for (uint32_t lap = 0; lap < 3; ++lap) {
      // One millisecond before the shortest play is over, the tune still plays; at its end one
      // notice is posted and delivering it restarts the tune from that clock.
      plat::headless::SetClock(start + lap * shortest + shortest - 1);
      plat::PollMusicEnd();
      EXPECT_EQ(plat::headless::MusicMode(), "playing");
      plat::headless::SetClock(start + lap * shortest + shortest);
      plat::PollMusicEnd();
      EXPECT_EQ(DrainMessages(), 1);  // and restarted from here
    }
    zoSound::StopMidi();
  }

  // Measured in years, it plays on as long as anyone can wait.
  ASSERT_TRUE(WriteFile(dir_ + "MIDI/QTMU1.MID", YearsLongTune()));
  zoSound::PlayMidi("MIDI/QTMU1.MID", 1);
  plat::headless::AdvanceClock(3600000);
  plat::PollMusicEnd();
  EXPECT_EQ(DrainMessages(), 0);
  EXPECT_EQ(plat::headless::MusicMode(), "playing");
}

// A tune the synthesizer cannot play in real time is refused, and named; one
// at the bounds opens.
TEST_F(MusicTest, TunesTooDenseToPlayAreRefusedAndNamed) {
  // NotesAtOnce(n, d) gives 2n events at tick 0 and an end mark d ticks later; with no tempo
  // event, 480 ticks a quarter at the default 500,000 microseconds a quarter make 960 ticks one
  // second.
  const struct {
    const char* what;
    Bytes tune;
    bool opens;
  } cases[] = {
      {"as many within the shortest play as may be", NotesAtOnce(plat::MidiEventsPerShortestPlayMax / 2, 960), true},
      {"one more", NotesAtOnce(plat::MidiEventsPerShortestPlayMax / 2, 959), false},
      {"300,000 notes at once", NotesAtOnce(300000), false},
  };
  int32_t n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A file of its own: a reason is said once for each file.
    const std::string name = "MIDI/DENSE" + std::to_string(n++) + ".MID";
    ASSERT_TRUE(WriteFile(dir_ + name, c.tune));
    ::testing::internal::CaptureStderr();
    // The open goes straight to the sequencer, not through zoSound.
    const int32_t result = plat::MciSendString(Open(name.c_str()).c_str(), nullptr, 0, false);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // At 960 ticks the end mark lies a full second after the notes and the count within one
    // shortest play stays at the bound; at 959 the end mark falls inside it and the count is one
    // too many.
    EXPECT_EQ(result, c.opens ? plat::MciOk : plat::MciErrCannotOpen);
    if (c.opens) {
      EXPECT_EQ(said, "");
      EXPECT_EQ(plat::MciSendString("close midi", nullptr, 0, false), plat::MciOk);
    } else {
      // The refusal names the file and says the tune cannot be played in real time; nothing is
      // opened, so the mode is empty.
      EXPECT_NE(said.find(dir_ + name), std::string::npos) << said;
      EXPECT_NE(said.find("real time"), std::string::npos) << said;
      EXPECT_EQ(plat::headless::MusicMode(), "");
    }
  }
}

// What the real sequencer cannot read, the headless one does not open either.
TEST_F(MusicTest, UnreadableTunesDoNotOpen) {
  // Dropping the last two bytes leaves the track chunk's length larger than what follows it.
  Bytes truncatedTrack = ShortTune(1.0);
  truncatedTrack.resize(truncatedTrack.size() - 2);
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"header only", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 1, 224}},
      {"track cut short", truncatedTrack},
      {"not MIDI", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteFile(dir_ + "MIDI/BAD.MID", c.file));
    EXPECT_EQ(plat::MciSendString(Open("MIDI/BAD.MID").c_str(), nullptr, 0, false), plat::MciErrCannotOpen);
    EXPECT_EQ(plat::headless::MusicMode(), "");
  }
  // A directory with a tune's name is not a regular file, so it is refused like a bad file.
  std::filesystem::create_directories(dir_ + "MIDI/DIR.MID");
  EXPECT_EQ(plat::MciSendString(Open("MIDI/DIR.MID").c_str(), nullptr, 0, false), plat::MciErrCannotOpen);
}

// The tune plays from any folder the pictures are read from: its path
// reaches the sequencer whole, whatever it holds.
TEST_F(MusicTest, AnyFolderAndFileNameReachTheSequencerWhole) {
  // Quotation marks, spaces, non-ASCII names and the words of the command's own tail; the parser
  // takes all between the fixed head and tail as the path, so each must open as written.
  for (const std::string folder : {"dir with \"quote\"/", "dir with spaces/日本語/", "\"/", "a\" type x/",
                                   "q\" type sequencer alias midi/"}) {
    SCOPED_TRACE(folder);
    std::filesystem::create_directories(dir_ + folder + "MIDI");
    ASSERT_TRUE(WriteFile(dir_ + folder + "MIDI/QTMU1.MID", ShortTune(1.0)));
    plat::headless::SetProgramDir(dir_ + folder);
    ::testing::internal::CaptureStderr();
    const size_t before = MusicCommands().size();
    zoSound::PlayMidi("MIDI/QTMU1.MID", 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(MusicCommands()[before].command,
              "open \"" + dir_ + folder + "MIDI/QTMU1.MID\" type sequencer alias midi");
    EXPECT_EQ(MusicCommands()[before].result, plat::MciOk);
    EXPECT_EQ(plat::headless::MusicMode(), "playing");
    zoSound::StopMidi();
  }
  // The file name itself holds a quotation mark and the words " type x".
  ASSERT_TRUE(WriteFile(dir_ + "MIDI/A\" type x.MID", ShortTune(1.0)));
  plat::headless::SetProgramDir(dir_);
  zoSound::PlayMidi("MIDI/A\" type x.MID", 1);
  EXPECT_EQ(plat::headless::MusicMode(), "playing");
  zoSound::StopMidi();

  // Too long for any path: the open is not sent at all, and the tune is named.
  const std::string longName(plat::MaxPathLength + 100, 'm');
  const size_t before = MusicCommands().size();
  ::testing::internal::CaptureStderr();
  // The path is more than the open command can hold, so zoSound does not send the open; the seek
  // and play are still sent, and the tune is named on stderr.
  zoSound::PlayMidi(longName.c_str(), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "music " + dir_ + longName + ": not opened: the path is too long for the open command\n");
  EXPECT_EQ(Sent(before), "seek midi to start | play midi notify");
  // A null name leaves nothing playing.
  zoSound::PlayMidi(nullptr, 1);
  EXPECT_EQ(plat::headless::MusicMode(), "");
}

// A path longer than the sequencer takes, however much longer (an over-long
// program folder, or file name), is named once with the reason, though the
// stage asks for its tune at every start.
TEST_F(MusicTest, APathTooLongIsNamedOnceWhateverItsLength) {
  const std::string tune = "MIDI/QTMU1.MID";
  // A 5000-character folder makes any file in it too long, whatever the file's name.
  const std::string deep = "/" + std::string(5000, 'd') + "/";
  const struct {
    std::string folder;
    std::string file;
    const char* why;  // "": any
  } cases[] = {
      {deep, tune, "the path is too long for the open command"},
      {dir_, "MIDI/" + std::string(plat::MaxPathLength + 100, 'm'), "the path is too long for the open command"},
      {dir_, "MIDI/" + std::string(plat::MaxPathLength + 1 - dir_.size() - 5, 'm'), ""},
      {dir_, "MIDI/" + std::string(plat::MaxPathLength + 30 - dir_.size() - 5, 'm'), ""},
      {dir_, "MIDI/" + std::string(plat::MaxPathLength + 31 - dir_.size() - 5, 'm'), ""},
      {dir_, "MIDI/" + std::string(plat::MaxPathLength + 32 - dir_.size() - 5, 'm'), ""},
      {dir_, "MIDI/" + std::string(plat::MaxPathLength + 64 - dir_.size() - 5, 'm'), ""},
  };
  for (const auto& c : cases) {
    const std::string path = c.folder + c.file;
    SCOPED_TRACE(path.size());
    plat::headless::SetProgramDir(c.folder);
    const size_t before = MusicCommands().size();
    ::testing::internal::CaptureStderr();
    // Three stage starts ask for the same tune, as the game does at each start.
    for (int32_t stage = 0; stage < 3; ++stage) zoSound::PlayMidi(c.file.c_str(), 1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string head = "music " + path + ": not opened: ";
    EXPECT_EQ(said.compare(0, head.size(), head), 0) << said.substr(0, 80);
    // Exactly one line over the three plays: the reason is said once.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said.substr(head.size());
    if (c.why[0] != '\0') {
      EXPECT_EQ(said.substr(head.size()), std::string(c.why) + "\n");
    }
    // Every command of the three plays fails, the open among them or absent.
    for (size_t i = before; i < MusicCommands().size(); ++i) {
      EXPECT_NE(MusicCommands()[i].result, plat::MciOk) << MusicCommands()[i].command.substr(0, 40);
    }
    EXPECT_TRUE(plat::headless::Boxes().empty());
    zoSound::StopMidi();
  }
}

// The path of an open is all between the head `open "` and the tail `" type sequencer alias midi`,
// which must end the text; so a quotation mark or tail words inside it belong to the path, and
// anything after the tail is refused.
TEST(MciCommandParse, OnlyTheKnownFormsAreAccepted) {
  const struct {
    const char* text;
    int32_t result;
    plat::MciVerb verb;
    bool notify;
    const char* path;  // of an open
  } cases[] = {
      {"open \"/a/b.mid\" type sequencer alias midi", plat::MciOk, plat::MciOpen, false, "/a/b.mid"},
      // The path is all between the fixed head and tail: quotation marks, and
      // the words of the tail, are the path's own.
      {"open \"/a\"b.mid\" type sequencer alias midi", plat::MciOk, plat::MciOpen, false, "/a\"b.mid"},
      {"open \"\"\" type sequencer alias midi", plat::MciOk, plat::MciOpen, false, "\""},
      {"open \"/d\" type sequencer alias midi\" type sequencer alias midi", plat::MciOk, plat::MciOpen, false,
       "/d\" type sequencer alias midi"},
      {"open \"/d\" type waveaudio alias x wait/\" type sequencer alias midi", plat::MciOk, plat::MciOpen, false,
       "/d\" type waveaudio alias x wait/"},
      {"open \"/a/b.mid\" type sequencer alias midi\" wait", plat::MciErrUnrecognized, plat::MciOpen, false, nullptr},
      {"seek midi to start", plat::MciOk, plat::MciSeekStart, false, nullptr},
      {"play midi", plat::MciOk, plat::MciPlay, false, nullptr},
      {"play midi notify", plat::MciOk, plat::MciPlay, true, nullptr},
      {"stop midi", plat::MciOk, plat::MciStop, false, nullptr},
      {"close midi", plat::MciOk, plat::MciClose, false, nullptr},
      {"status midi mode", plat::MciOk, plat::MciStatusMode, false, nullptr},
      {"open \"\" type sequencer alias midi", plat::MciErrBadPath, plat::MciOpen, false, nullptr},
      {"open \"/a/b.mid\" type sequencer alias midi wait", plat::MciErrUnrecognized, plat::MciOpen, false, nullptr},
      {"open \"/a/b.mid\" type waveaudio alias midi", plat::MciErrUnrecognized, plat::MciOpen, false, nullptr},
      {"open /a/b.mid type sequencer alias midi", plat::MciErrUnrecognized, plat::MciOpen, false, nullptr},
      {"open \"/a/b.mid type sequencer alias midi", plat::MciErrUnrecognized, plat::MciOpen, false, nullptr},
      {"open \"", plat::MciErrUnrecognized, plat::MciOpen, false, nullptr},
      {"play midi notify ", plat::MciErrUnrecognized, plat::MciPlay, false, nullptr},
      {"PLAY MIDI", plat::MciErrUnrecognized, plat::MciPlay, false, nullptr},
      {"play midi from 0", plat::MciErrUnrecognized, plat::MciPlay, false, nullptr},
      {"status midi position", plat::MciErrUnrecognized, plat::MciPlay, false, nullptr},
      {"stop other", plat::MciErrUnrecognized, plat::MciPlay, false, nullptr},
      {"", plat::MciErrUnrecognized, plat::MciPlay, false, nullptr},
      {nullptr, plat::MciErrUnrecognized, plat::MciPlay, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    plat::MciCommand cmd{};
    EXPECT_EQ(plat::ParseMciCommand(c.text, &cmd), c.result);
    // A refused command's verb and notify are not compared; those table fields are not read for
    // it.
    if (c.result != plat::MciOk) continue;
    EXPECT_EQ(cmd.verb, c.verb);
    EXPECT_EQ(cmd.notify, c.notify);
    if (c.verb == plat::MciOpen) {
      EXPECT_EQ(std::string(cmd.path, cmd.pathLength), c.path);
    }
  }
  // A path of exactly MaxPathLength is accepted; one more character inserted right after `open "`
  // makes it BadPath.
  std::string atLimit = "open \"" + std::string(plat::MaxPathLength, 'p') + "\" type sequencer alias midi";
  plat::MciCommand cmd{};
  EXPECT_EQ(plat::ParseMciCommand(atLimit.c_str(), &cmd), plat::MciOk);
  atLimit.insert(6, "p");
  EXPECT_EQ(plat::ParseMciCommand(atLimit.c_str(), &cmd), plat::MciErrBadPath);
}

// Lengths run to the last event of the longest track, end marks included; with 480 ticks a quarter
// and no tempo event, each quarter is 500,000 microseconds.
TEST(MidiLength, TempoMapAndLastEvent) {
  Bytes plain;
  Event(plain, 0, {0x90, 60, 100});
  Event(plain, 960, {0x80, 60, 0});
  EndOfTrack(plain, 0);

  // 480 plus 1440 ticks is four quarters: 2 s.
  Bytes endLater;  // the end mark's own delta counts
  Event(endLater, 0, {0x90, 60, 100});
  Event(endLater, 480, {0x80, 60, 0});
  EndOfTrack(endLater, 1440);

  // 480 ticks at 500,000 is 0.5 s, then 960 ticks at 1,000,000 a quarter is 2 s: 2.5 s in all.
  Bytes tempoChange;  // one beat at 120, then two at 60
  Tempo(tempoChange, 0, 500000);
  Event(tempoChange, 0, {0x90, 60, 100});
  Tempo(tempoChange, 480, 1000000);
  Event(tempoChange, 960, {0x80, 60, 0});
  EndOfTrack(tempoChange, 0);

  // 240 plus 1680 ticks is four quarters at the first track's 250,000 microseconds: 1 s; the
  // program change, sysex and text event add no time.
  Bytes conductor;  // format 1: tempo in the first track, notes in the second
  Tempo(conductor, 0, 250000);
  EndOfTrack(conductor, 0);
  Bytes notes;
  Event(notes, 0, {0x90, 60, 100});
  Event(notes, 240, {62, 100});  // running status
  Event(notes, 0, {0xC0, 5});
  Event(notes, 0, {0xF0, 0x02, 0x7E, 0xF7});
  Event(notes, 0, {0xFF, 0x01, 0x03, 'a', 'b', 'c'});
  Event(notes, 1680, {0x80, 60, 0});
  EndOfTrack(notes, 0);

  // With no end mark the track ends at its last event, 480 ticks in: 0.5 s.
  Bytes noEndMark;
  Event(noEndMark, 480, {0x90, 60, 100});

  Bytes truncatedEvent;
  Event(truncatedEvent, 0, {0x90, 60});
  // Five bytes of variable length, one more than the format allows.
  Bytes longVarLen{0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 1};
  Bytes runningWithoutStatus;
  Event(runningWithoutStatus, 0, {60, 100});
  // The meta event declares 0x7F bytes but one follows.
  Bytes metaPastEnd{0x00, 0xFF, 0x01, 0x7F, 'x'};

  // A high byte of 0xE7 is -25, so 25 frames a second of 40 ticks: 1000 ticks a second, and the
  // plain track's 960 ticks are 960,000 microseconds.
  Bytes smpte = Smf(0, static_cast<uint16_t>((0xE7 << 8) | 40), {plain});  // 25 fps x 40

  Bytes withJunkChunk = Smf(0, 480, {plain});
  // Index 14 is just past the header chunk; the inserted chunk holds two bytes and must be skipped
  // by its length.
  withJunkChunk.insert(withJunkChunk.begin() + 14, {'X', 'x', 'x', 'x', 0, 0, 0, 2, 9, 9});

  // Tempo changes of several tracks take effect in time order; of two at one
  // tick, the later track's holds.
  Bytes conductorA;
  // Across the three tracks: 0 to 480 ticks at 500,000 (0.5 s), 480 to 960 at 250,000 (0.25 s),
  // 960 to 1440 at 1,000,000 (1 s): 1.75 s, whatever the order of the tracks.
  Tempo(conductorA, 0, 500000);
  Tempo(conductorA, 960, 1000000);
  EndOfTrack(conductorA, 0);
  Bytes conductorB;
  Tempo(conductorB, 480, 250000);
  EndOfTrack(conductorB, 0);
  Bytes notesTo1440;
  Event(notesTo1440, 0, {0x90, 60, 100});
  Event(notesTo1440, 1440, {0x80, 60, 0});
  EndOfTrack(notesTo1440, 0);
  // 480 ticks at the default 500,000 are 0.5 s; at tick 480 both tracks change tempo and the later
  // track's 250,000 holds, so the last 480 ticks are 0.25 s: 0.75 s.
  Bytes sameTickA;
  Tempo(sameTickA, 480, 1000000);
  EndOfTrack(sameTickA, 0);
  Bytes sameTickB;
  Tempo(sameTickB, 480, 250000);
  Event(sameTickB, 480, {0x80, 60, 0});
  EndOfTrack(sameTickB, 0);

  const struct {
    const char* what;
    Bytes file;
    bool ok;
    uint64_t micros;
  } cases[] = {
      {"tempo changes in three tracks", Smf(1, 480, {conductorA, conductorB, notesTo1440}), true, 1750000},
      {"tempo changes in the other order of tracks", Smf(1, 480, {conductorB, notesTo1440, conductorA}), true,
       1750000},
      {"two tempo changes at one tick", Smf(1, 480, {sameTickA, sameTickB}), true, 750000},
      {"two beats at 120", Smf(0, 480, {plain}), true, 1000000},
      {"end mark later than the last note", Smf(0, 480, {endLater}), true, 2000000},
      {"tempo change", Smf(0, 480, {tempoChange}), true, 2500000},
      {"format 1, running status, sysex, text", Smf(1, 480, {conductor, notes}), true, 1000000},
      {"track without end mark", Smf(0, 480, {noEndMark}), true, 500000},
      {"SMPTE division", smpte, true, 960000},
      {"unknown chunk skipped", withJunkChunk, true, 1000000},
      {"format 2", Smf(2, 480, {plain}), false, 0},
      {"division 0", Smf(0, 0, {plain}), false, 0},
      {"no tracks", Smf(0, 480, {}), false, 0},
      {"truncated event", Smf(0, 480, {truncatedEvent}), false, 0},
      {"variable length over 4 bytes", Smf(0, 480, {longVarLen}), false, 0},
      {"running status with none", Smf(0, 480, {runningWithoutStatus}), false, 0},
      {"meta past the track", Smf(0, 480, {metaPastEnd}), false, 0},
      {"not MIDI", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 1, 224}, false, 0},
      {"header only", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 1, 224}, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The output starts at a value no case expects, so a measure that does not write it is caught.
    uint64_t micros = 12345;
    EXPECT_EQ(plat::MeasureMidi(c.file.data(), c.file.size(), &micros),
              c.ok ? plat::MidiVerdict::Playable : plat::MidiVerdict::Malformed);
    if (c.ok) {
      EXPECT_EQ(micros, c.micros);
    }
  }
  // A track length past the file's end.
  Bytes cut = Smf(0, 480, {plain});
  // Cutting three bytes leaves the track chunk's length past the file's end.
  cut.resize(cut.size() - 3);
  uint64_t micros = 0;
  EXPECT_EQ(plat::MeasureMidi(cut.data(), cut.size(), &micros), plat::MidiVerdict::Malformed);
  EXPECT_EQ(plat::MeasureMidi(nullptr, 0, &micros), plat::MidiVerdict::Malformed);
}

// Every kind of event with its own count of data bytes: a slip in any count
// reads the bytes after it as the next delta time, and the length (or the
// verdict) changes. Each track: the event under test at tick 0, then a note
// off one second later (480 ticks a quarter at 120 a minute), then the end.
TEST(MidiLength, EveryEventKindTakesItsOwnBytes) {
  // Each case is one track: the events under test at tick 0, then a note off 960 ticks later (1
  // s), then the end mark; a miscounted data byte would be read as a delta time and change the
  // length or the verdict.
  const auto track = [](std::initializer_list<std::initializer_list<uint8_t>> events) {
    Bytes t;
    for (const auto& e : events) Event(t, 0, e);
    Event(t, 960, {0x80, 0x3C, 0x00});
    EndOfTrack(t, 0);
    return Smf(0, 480, {t});
  };
  // A sysex of `length` bytes, its length in two bytes of varlen.
  const auto sysex = [](uint8_t status, uint32_t length) {
    Bytes t;
    // The length is written as two bytes of variable length: 130 gives 0x81 0x02, 200 gives 0x81
    // 0x48; length - 1 bytes of 0x11 and the closing 0xF7 make up its data.
    Event(t, 0, {status, static_cast<uint8_t>(0x80 | length >> 7), static_cast<uint8_t>(length & 0x7F)});
    for (uint32_t i = 1; i < length; ++i) t.push_back(0x11);
    t.push_back(0xF7);
    Event(t, 960, {0x80, 0x3C, 0x00});
    EndOfTrack(t, 0);
    return Smf(0, 480, {t});
  };
  // A meta event of `length` bytes of 0x11, its length in two bytes of varlen.
  const auto longMeta = [](uint32_t length) {
    Bytes t;
    // 150 gives the length bytes 0x81 0x16, then 150 data bytes.
    Event(t, 0, {0xFF, 0x01, static_cast<uint8_t>(0x80 | length >> 7), static_cast<uint8_t>(length & 0x7F)});
    t.insert(t.end(), length, 0x11);
    Event(t, 960, {0x80, 0x3C, 0x00});
    EndOfTrack(t, 0);
    return Smf(0, 480, {t});
  };
  const struct {
    const char* what;
    Bytes file;
    uint64_t micros;
  } cases[] = {
      {"note off", track({{0x81, 0x3C, 0x40}}), 1000000},
      {"note on", track({{0x91, 0x3C, 0x64}}), 1000000},
      {"poly pressure", track({{0xA2, 0x3C, 0x20}}), 1000000},
      {"control change", track({{0xB3, 0x07, 0x64}}), 1000000},
      {"program change", track({{0xC4, 0x05}}), 1000000},
      {"channel pressure", track({{0xD5, 0x30}}), 1000000},
      {"pitch bend", track({{0xE6, 0x00, 0x40}}), 1000000},
      {"running status of a note on", track({{0x90, 0x3C, 0x64}, {0x3E, 0x64}, {0x40, 0x64}}), 1000000},
      {"running status of a program change", track({{0xC0, 0x05}, {0x06}, {0x07}}), 1000000},
      {"running status of a channel pressure", track({{0xD0, 0x05}, {0x06}}), 1000000},
      {"running status of a pitch bend", track({{0xE0, 0x00, 0x40}, {0x7F, 0x7F}}), 1000000},
      {"running status of a poly pressure", track({{0xA0, 0x3C, 0x20}, {0x3E, 0x20}}), 1000000},
      {"running status of a control change", track({{0xB0, 0x07, 0x64}, {0x0A, 0x40}}), 1000000},
      {"sysex, length in two bytes", sysex(0xF0, 130), 1000000},
      {"escape, length in two bytes", sysex(0xF7, 200), 1000000},
      {"sysex of one byte", track({{0xF0, 0x01, 0xF7}}), 1000000},
      {"meta of no bytes", track({{0xFF, 0x01, 0x00}}), 1000000},
      {"meta, length in two bytes", longMeta(150), 1000000},
      {"a sysex ends running status", track({{0x90, 0x3C, 0x64}, {0xF0, 0x01, 0xF7}, {0x3C, 0x00}}), 0},
      {"a meta event ends running status", track({{0x90, 0x3C, 0x64}, {0xFF, 0x01, 0x00}, {0x3C, 0x00}}), 0},
      {"a system common byte", track({{0xF2, 0x00, 0x00}}), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    uint64_t micros = 12345;
    const plat::MidiVerdict verdict = plat::MeasureMidi(c.file.data(), c.file.size(), &micros);
    // Cases with a length of 0 expect a refusal: a sysex or meta event clears running status, so
    // the data byte after it has no status, and a system common byte is not accepted in a file.
    EXPECT_EQ(verdict, c.micros > 0 ? plat::MidiVerdict::Playable : plat::MidiVerdict::Malformed);
    if (c.micros > 0) {
      EXPECT_EQ(micros, c.micros);
    }
  }
}

// However many tempo changes, in however many tracks: quarter q at 2,000
// microseconds when even (first track), 1,000 when odd (second track), up to
// a last change to 1 microsecond for 100,000 quarters.
TEST(MidiLength, EveryTempoChangeCounts) {
  // Quarter q changes the tempo at tick q * 480; each track's delta is counted from its own last
  // change, held in evenAt or oddAt. Each quarter lasts its own tempo in microseconds, so with 4
  // changes: 2,000 + 1,000 + 2,000, then the last quarters at 1 microsecond: 100,000, for 105,000
  // in all.
  for (const uint32_t changes : {4u, 4096u, 4098u, 20000u}) {
    SCOPED_TRACE(changes);
    Bytes even, odd;
    uint32_t evenAt = 0, oddAt = 0;
    uint64_t expected = 0;
    for (uint32_t q = 0; q < changes; ++q) {
      const bool last = q + 1 == changes;
      const uint32_t tempo = last ? 1 : (q % 2 == 0 ? 2000 : 1000);
      Bytes& track = q % 2 == 0 ? even : odd;
      uint32_t& at = q % 2 == 0 ? evenAt : oddAt;
      Tempo(track, q * 480 - at, tempo);
      at = q * 480;
      expected += last ? 100000 : tempo;
    }
    Bytes notes;
    Event(notes, 0, {0x90, 60, 100});
    // The notes track ends 100,000 quarters after the last change, at 1 microsecond each.
    EndOfTrack(notes, (changes - 1) * 480 + 100000 * 480);
    EndOfTrack(even, 0);
    EndOfTrack(odd, 0);
    const Bytes file = Smf(1, 480, {even, odd, notes});
    uint64_t micros = 0;
    ASSERT_EQ(plat::MeasureMidi(file.data(), file.size(), &micros), plat::MidiVerdict::Playable);
    EXPECT_EQ(micros, expected);
  }
}

// Exact to the microsecond, saturated past 2^64, and the bounds of what the
// synthesizer can play counted over every event (the end marks too).
TEST(MidiLength, ExactSaturatedAndBounded) {
  // The largest tempo of three bytes and the largest delta of four bytes of variable length, one
  // tick a quarter: 0x0FFFFFFF times 0xFFFFFF microseconds.
  Bytes slowest;  // 2^28 - 1 ticks, one a quarter, at the slowest tempo: 142 years
  Tempo(slowest, 0, 0xFFFFFF);
  EndOfTrack(slowest, 0x0FFFFFFF);
  // 5,000 such spans come to about 2.25 times 10^19 microseconds, past 2^64, so the length
  // saturates at UINT64_MAX.
  Bytes beyond;  // and 5,000 times that
  Tempo(beyond, 0, 0xFFFFFF);
  for (int32_t i = 1; i < 5000; ++i) Event(beyond, 0x0FFFFFFF, {0x90, 60, 1});
  EndOfTrack(beyond, 0x0FFFFFFF);

  Bytes spread;  // one event every half second
  // MidiEventsMax - 1 note ons 0.5 s apart, then the end mark 0.5 s after the last: MidiEventsMax
  // events ending at (MidiEventsMax - 1) * 500,000 microseconds.
  for (uint32_t i = 0; i + 1 < plat::MidiEventsMax; ++i) Event(spread, i == 0 ? 0 : 480, {0x90, 60, 1});
  Bytes spreadOneMore = spread;
  EndOfTrack(spread, 480);
  Event(spreadOneMore, 480, {0x90, 60, 1});
  EndOfTrack(spreadOneMore, 480);

  const struct {
    const char* what;
    Bytes file;
    plat::MidiVerdict verdict;
    uint64_t micros;
  } cases[] = {
      {"a third of a microsecond is cut off", Smf(0, 3, {[] {
                                                   Bytes t;
                                                   // Three ticks a quarter at 1,000,001 microseconds
                                                   // make one tick 333,333.67 microseconds; the
                                                   // fraction is dropped.
                                                   Tempo(t, 0, 1000001);
                                                   EndOfTrack(t, 1);
                                                   return t;
                                                 }()}),
       plat::MidiVerdict::Playable, 333333},
      {"142 years", Smf(0, 1, {slowest}), plat::MidiVerdict::Playable, uint64_t{0x0FFFFFFF} * 0xFFFFFF},
      {"past 2^64", Smf(0, 1, {beyond}), plat::MidiVerdict::Playable, UINT64_MAX},
      {"the years-long tune", YearsLongTune(), plat::MidiVerdict::Playable, YearsLongMicros},
      {"as many events as may be", Smf(0, 480, {spread}), plat::MidiVerdict::Playable,
       uint64_t{plat::MidiEventsMax} * 500000 - 500000},
      {"one event more", Smf(0, 480, {spreadOneMore}), plat::MidiVerdict::TooManyEvents, 0},
      {"as many at once as may be, and one a second later",
       NotesAtOnce(plat::MidiEventsPerShortestPlayMax / 2, 960), plat::MidiVerdict::Playable, 1000000},
      {"that one a tick sooner", NotesAtOnce(plat::MidiEventsPerShortestPlayMax / 2, 959),
       plat::MidiVerdict::TooDense, 0},
      {"and two fewer at once", NotesAtOnce(plat::MidiEventsPerShortestPlayMax / 2 - 1, 959),
       plat::MidiVerdict::Playable, 998958},
      {"16 MiB of notes at once", NotesAtOnce((plat::MidiFileMax - 100) / 6), plat::MidiVerdict::TooDense, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    uint64_t micros = 12345;
    EXPECT_EQ(plat::MeasureMidi(c.file.data(), c.file.size(), &micros), c.verdict);
    if (c.verdict == plat::MidiVerdict::Playable) {
      EXPECT_EQ(micros, c.micros);
    }
  }
}

TEST(MidiLength, FromAFile) {
  // The process id keeps test processes that share the temporary directory apart.
  const std::string path = ::testing::TempDir() + "midi_length_" + std::to_string(::getpid()) + ".mid";
  const Bytes cutShort = ShortTune(1.5);
  const struct {
    const char* what;
    Bytes file;
    // A tune shorter than the shortest play is reported with the shortest play as its length.
    off_t padTo;  // 0: as written
    bool ok;
    uint64_t playMicros;
    const char* said;  // on stderr
  } cases[] = {
      {"a tune shorter than the shortest play", ShortTune(0.5), 0, true, 1000000, ""},
      {"a tune", ShortTune(1.5), 0, true, 1500000, ""},
      {"as large as a tune may be", ShortTune(1.5), static_cast<off_t>(plat::MidiFileMax), true, 1500000, ""},
      {"one byte larger", ShortTune(1.5), static_cast<off_t>(plat::MidiFileMax) + 1, false, 0,
       ": not opened: larger than 16 MiB\n"},
      {"cut short", Bytes(cutShort.begin(), cutShort.end() - 1), 0, false, 0,
       ": not opened: not a well-formed standard MIDI file of format 0 or 1\n"},
      {"empty", Bytes{}, 0, false, 0, ": not opened: not a well-formed standard MIDI file of format 0 or 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteFile(path, c.file));
    if (c.padTo > 0) {
      // truncate lengthens the file with zero bytes up to padTo, so the size bound is tested with
      // a file that still measures as the 1.5 s tune.
      ASSERT_EQ(::truncate(path.c_str(), c.padTo), 0);
    }
    // A reason is said once only, so the record of reasons is cleared before each case to let its
    // message be checked.
    plat::ResetTuneReports();
    plat::MidiTune tune{};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(plat::ReadMidiFile(path.c_str(), &tune), c.ok);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said[0] == '\0' ? "" : "music " + path + c.said);
    if (c.ok) {
      // What the sequencer hands the synthesizer is the file as read.
      EXPECT_EQ(Bytes(tune.bytes, tune.bytes + tune.size), c.padTo > 0 ? [&] {
        Bytes padded = c.file;
        padded.resize(static_cast<size_t>(c.padTo));
        return padded;
      }() : c.file);
      EXPECT_EQ(tune.playMicros, c.playMicros);
    }
  }
  std::remove(path.c_str());
  plat::MidiTune tune{};
  // A file no longer there and a directory are both refused.
  EXPECT_FALSE(plat::ReadMidiFile(path.c_str(), &tune));
  EXPECT_FALSE(plat::ReadMidiFile(::testing::TempDir().c_str(), &tune));

  // The game's own tunes are far from the bounds.
  for (const char* name : {"QTMU1.MID", "QTMU8.MID"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(plat::ReadMidiFile((std::string(SHOOTER_BUILD_DIR) + "/MIDI/" + name).c_str(), &tune));
    // The shipped tunes each last more than 30 s.
    EXPECT_GT(tune.playMicros, 30000000u);
  }
}

}  // namespace
