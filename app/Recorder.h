#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/Options.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

// Writes a session as a script of the headless driver: every touch the scene is given, with the
// frames between, and application pauses and focus changes, so that "--headless --script FILE"
// plays it again. The first line carries the seed, screen, step and clock the replay needs, the
// second the saved data the session started from. A frame whose step differs from the one before
// is preceded by a "step" command, so a window's wall-clock frames replay as they ran. Several
// touches queued for one frame are replayed one frame apart, so they
// cannot be told from a player this fast. Every web reply is kept with the frame it arrived in,
// and the replay is answered from those, never from the network.
class Recorder {
 public:
  // The first line of a recording starts with this, the second (the saved data the session
  // started from, one JSON object on one line) with the other.
  static constexpr const char* kHeaderStart = "# pairlink session:";
  static constexpr const char* kSavedStart = "# pairlink saved: ";
  // One web reply of the session with the frame it arrived in, one JSON object on one line.
  static constexpr const char* kWebStart = "# pairlink web: ";
  // The device the session ran as: its requests name it.
  static constexpr const char* kDeviceStart = "# pairlink device: ";
  // The settings the session ran with (its server's address, its screen fit), one JSON object.
  static constexpr const char* kSettingsStart = "# pairlink settings: ";

  // Starts listening to the scene's touches; frames are counted from now. clock is the local
  // time the session started at (see PinClock).
  Recorder(engine::Scene& scene, const Options& options, int64_t clock);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // A driver command with no frame of its own ("pause", "focus 0") before the next frame.
  void Note(const std::string& command);
  // The whole script so far, ending with a dump and quit after the frames run until now.
  std::string Text() const;
  // The text outgrew kMaxTextBytes: the recording stopped there, and what it holds is not the
  // session that makes a later score.
  bool full() const { return full_; }
  // The most text a recording holds (the most the game server inflates of one).
  static constexpr size_t kMaxTextBytes = 8u << 20;
  // Writes Text to the file; false when it cannot be written.
  bool Write(const std::string& path) const;
  // When the script's first line is a recorded header: takes its seed (unless the command line
  // gave one), its screen and its step into options, its clock, and its saved data and settings
  // when the recording wrote them (a --setting of the replay's own still wins). False when there
  // is no header.
  static bool ApplyHeader(const std::string& script, Options& options, int64_t& clock);
  // The local time now, as seconds of a clock whose fields read as the local time.
  static int64_t LocalNow();
  // The game's local clock reads clock plus the seconds the frames were given (Clock::Elapsed), so
  // a replay sees the times its recording saw.
  static void PinClock(int64_t clock);
  // The pinned clock reads clock from now on, plus the seconds of the frames from here.
  static void SetClock(int64_t clock);
  // The pinned clock's reading now.
  static int64_t PinnedNow();
  // A window's session: when the pinned clock is more than kClockSlack seconds off the local time
  // before a frame (the frames stood still or were held short: a hidden page, a stall, a machine
  // asleep), it is set to the local time and the recording says so with a "clock" line.
  void FollowLocalClock() { follow_ = true; }
  static constexpr int64_t kClockSlack = 2;

 private:
  void Touch(engine::TouchPhase phase, engine::Vec2 world);
  void Key(const std::string& key);
  void CatchUp(int64_t frame);
  void Step(double step);
  static void ApplySavedLine(const std::string& script, Options& options);
  static void ApplySettingsLine(const std::string& script, Options& options);
  static void ApplyWebLines(const std::string& script, Options& options);

  engine::Scene& scene_;
  std::string header_;
  int64_t start_;
  int64_t cursor_ = 0;  // frames the written commands account for
  // A command with the frames it runs: a run of frames (with no text), a touch or a key (1).
  struct Line {
    std::string text;
    int64_t frames;
  };
  std::vector<Line> lines_;
  // A command with no frame of its own, put between the lines by Text before the frame it came
  // before: a new step, the clock set, a pause or a focus change, in the order they came.
  struct Mark {
    int64_t frame;     // the frames run before it
    double step;       // a new step, when text is empty
    std::string text;  // the command otherwise
  };
  void ClockCheck(int64_t frame);
  // Counts more bytes of text; false once the recording is full.
  bool Room(size_t more);
  std::vector<Mark> marks_;
  double step_;  // the step of the last frame
  bool follow_ = false;
  size_t bytes_ = 0;  // about the text's length so far
  bool full_ = false;
  int64_t end_ = 0;                   // the frames recorded when it became full
  std::vector<std::string> replies_;  // one JSON object per web reply
};
