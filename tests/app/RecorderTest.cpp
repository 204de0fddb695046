/*
 * Checks that a played session can be written down as a text script and played again with the same
 * outcome. A recorder attached to a scene notes touches, keys, pauses and frame counts, and its
 * text is then read in two ways: the script parser yields the commands, while the header reader
 * takes seed, screen, step, clock and saved data from comment lines. Most tests drive the scene by
 * hand and compare one of these readings with what was done; one runs the script through the
 * driver. Saved data and the pinned clock are process-wide, so the fixture resets all state before
 * each of its tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/BestRecording.h"
#include "app/Recorder.h"
#include "app/Script.h"
#include "app/ScriptDriver.h"
#include "common/CleanState.h"
#include "data/publicMethods.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "engine/store/PrefStore.h"
#include "platform/PhoneInterface.h"

using engine::TouchPhase;

namespace {

class RecorderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test framework builds the members before SetUp runs, so the scene and the options
    // already exist when the shared state is reset.
    ResetAllState();
    // A camera on a wider screen, moved off the origin: design points must still come out.
    scene.camera().pixelWidth = 600;
    scene.camera().pixelHeight = 800;
    // Kept equal to 600 / 800, the pixel size set above; change them together.
    scene.camera().aspect = 0.75f;
    scene.camera().position = {1.5f, -0.5f, -10};
    options.seed = 42;
    options.screenW = 600;
    options.screenH = 800;
  }
  // The world point of a design point, as the driver turns it.
  engine::Vec2 World(float x, float y) const {
    // Design points lie on a 480 x 800 sheet. On this 600 x 800 camera (100, 200) becomes pixel
    // (125, 200), so a recorder that mixed up pixels and design points would give a wrong x.
    const engine::Camera& cam = scene.camera();
    return cam.ScreenToWorld({x / 480 * cam.pixelWidth, y / 800 * cam.pixelHeight});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(options.step);
  }
  engine::Scene scene;
  Options options;
};

TEST_F(RecorderFixture, TouchesComeOutAsDriverCommandsWithTheFramesBetween) {
  Recorder rec(scene, options, 1000);
  Frames(3);
  // A queued touch is taken up by the next frame, so each one here is followed by a frame of its
  // own before the next is queued.
  scene.QueueTouch(TouchPhase::Down, World(100, 200));
  Frames(1);
  scene.QueueTouch(TouchPhase::Drag, World(150, 250));
  Frames(1);
  scene.QueueTouch(TouchPhase::Up, World(150, 250));
  Frames(5);
  // What the window hands the scene: losing the focus, then a minimise and a restore.
  scene.ApplicationFocus(false);
  scene.ApplicationPause(true);
  scene.ApplicationPause(false);
  Frames(2);
  std::string text = rec.Text();
  // The header, then press at frame 4 (its command runs that frame), drag and release right after.
  std::vector<Script::Command> commands;
  std::string error;
  ASSERT_TRUE(Script::Parse(text, commands, error)) << error << "\n" << text;
  std::vector<std::string> names;
  for (const auto& c : commands) names.push_back(c.name);
  // The closing dump and quit come from Text() itself; nothing in the scene asked for them.
  EXPECT_EQ(names, (std::vector<std::string>{"frames", "press", "drag", "release", "frames",
                                             "focus", "pause", "resume", "frames", "dump", "quit"}))
      << text;
  EXPECT_EQ(commands[5].count, 0) << "focus lost";
  EXPECT_EQ(commands[0].count, 3);
  // Compared with a tolerance because the point went from design to world coordinates and back in
  // floating point.
  EXPECT_NEAR(commands[1].x, 100, 1e-3);
  EXPECT_NEAR(commands[1].y, 200, 1e-3);
  EXPECT_NEAR(commands[2].x, 150, 1e-3);
  EXPECT_NEAR(commands[3].y, 250, 1e-3);
  // Five frames after the release's: its own and four more.
  EXPECT_EQ(commands[4].count, 4);
  EXPECT_EQ(commands[8].count, 2);
}

TEST_F(RecorderFixture, KeysComeOutAsKeyCommandsInTheirFramesAndKeysOfNoUseNotAtAll) {
  Recorder rec(scene, options, 1000);
  Frames(2);
  scene.QueueKey("Up");
  Frames(1);
  // Keys the game does nothing with: their names would make the replay's script fail.
  scene.QueueKey("F13");
  scene.QueueKey("\xC3\x84");
  // The ignored keys leave no command, yet their frames still count: these two become the second
  // "frames 2" below.
  Frames(2);
  scene.QueueKey("Keypad Enter");
  Frames(1);
  std::vector<Script::Command> commands;
  std::string error;
  const std::string text = rec.Text();
  ASSERT_TRUE(Script::Parse(text, commands, error)) << error << "\n" << text;
  std::vector<std::string> lines;
  // Puts each command back into one comparable line: frames with its count, a key with its name,
  // anything else bare. "Keypad Enter" also shows that a key name with a space survives parsing
  // whole.
  for (const auto& c : commands)
    lines.push_back(c.name + (c.name == "frames" ? " " + std::to_string(c.count)
                              : c.text.empty()   ? ""
                                                 : " " + c.text));
  EXPECT_EQ(lines, (std::vector<std::string>{"frames 2", "key Up", "frames 2", "key Keypad Enter",
                                             "dump", "quit"}))
      << text;
}

TEST_F(RecorderFixture, TheHeaderGivesTheReplayItsSeedScreenStepAndClock) {
  options.step = 0.02;
  Recorder rec(scene, options, 123456);
  Options replay;
  int64_t clock = 0;
  ASSERT_TRUE(Recorder::ApplyHeader(rec.Text(), replay, clock));
  EXPECT_TRUE(replay.seeded);
  EXPECT_EQ(replay.seed, 42u);
  EXPECT_EQ(replay.screenW, 600);
  EXPECT_EQ(replay.screenH, 800);
  // Exact equality on a double: the header has to print the step with enough digits to read back
  // the same value, or a replay's time would drift from the recording.
  EXPECT_EQ(replay.step, 0.02);
  EXPECT_EQ(clock, 123456);

  // A seed on the command line wins over the recorded one.
  Options seeded;
  seeded.seeded = true;
  seeded.seed = 7;
  ASSERT_TRUE(Recorder::ApplyHeader(rec.Text(), seeded, clock));
  EXPECT_EQ(seeded.seed, 7u);
  // Only the seed is held back by the command line; the screen still comes from the header.
  EXPECT_EQ(seeded.screenW, 600);
}

TEST_F(RecorderFixture, TheSavedDataTheSessionStartedFromTravelsWithIt) {
  engine::PrefStore& store = engine::PrefStore::Current();
  store.SetInt("gems", 7);
  // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit an int
  // literal.
  store.SetInt("low", -2147483647 - 1);
  // The saved data sits on one comment line of the script, so an unescaped line break would cut it
  // short and spill the rest into the commands. Quotes, a # and bytes beyond ASCII must come back
  // unchanged too.
  store.SetString("name", "a \"quoted\"\nline # not a comment, caf\xc3\xa9");
  Recorder rec(scene, options, 1000);
  // Later writes belong to the session, not to its start.
  store.SetInt("gems", 9);
  const std::string text = rec.Text();
  std::vector<Script::Command> commands;
  std::string error;
  ASSERT_TRUE(Script::Parse(text, commands, error)) << error << "\n" << text;
  // No frame ran, so the two commands are the closing dump and quit.
  ASSERT_EQ(commands.size(), 2u) << "the saved line is no command: " << text;

  Options replay;
  int64_t clock = 0;
  ASSERT_TRUE(Recorder::ApplyHeader(text, replay, clock));
  ASSERT_TRUE(replay.savedData.has_value());
  const std::map<std::string, engine::PrefStore::Entry> expected{
      {"gems", 7},
      {"low", -2147483647 - 1},
      {"name", "a \"quoted\"\nline # not a comment, caf\xc3\xa9"}};
  EXPECT_EQ(*replay.savedData, expected);
}

TEST(RecorderHeader, ADamagedSavedLineIsLoggedAndLeftOut) {
  const std::string header = "# pairlink session: seed 1 screen 480 800 step 0.1 clock 5\n";
  // A null logged means that nothing at all may be logged; used tells whether any saved data
  // reaches the options.
  struct Case {
    const char* line;
    bool used;
    const char* logged;
  };
  // Text that is not whole JSON, or is not an object, is dropped entirely. In a readable object
  // just the bad entries go: 1.5 is no integer and 99999999999 exceeds an int, so gems = 3
  // remains.
  const Case cases[] = {
      {"", false, nullptr},
      {"# pairlink saved: {\"gems\": 3\n", false, "its saved data cannot be read"},
      {"# pairlink saved: [1, 2]\n", false, "its saved data cannot be read"},
      {"# pairlink saved: {\"gems\": 3, \"odd\": 1.5, \"big\": 99999999999}\n", true,
       "neither a number nor a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    engine::Log::Reset();
    Options o;
    int64_t clock = 0;
    // The session header is accepted in every case; a bad saved line does not make it fail.
    ASSERT_TRUE(Recorder::ApplyHeader(header + c.line + "frames 1\n", o, clock));
    EXPECT_EQ(o.savedData.has_value(), c.used);
    if (c.used) {
      EXPECT_EQ(*o.savedData, (std::map<std::string, engine::PrefStore::Entry>{{"gems", 3}}));
    }
    std::string log;
    for (const std::string& l : engine::Log::Take()) log += l + "\n";
    if (c.logged) {
      EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    } else {
      EXPECT_EQ(log, "");
    }
  }
}

TEST(RecorderHeader, ScriptsWithoutAWholeHeaderLeaveTheOptionsAlone) {
  // The last four look like headers but lack the clock, give a screen 4 wide, a step of 0, or a
  // seed that is no number. Each must be refused as a whole, with no field taken over before the
  // bad one is met.
  const char* scripts[] = {
      "",
      "tap 10 10\n",
      "# a comment\n",
      "# pairlink session: seed 1 screen 480 800 step 0.1\n",
      "# pairlink session: seed 1 screen 4 800 step 0.1 clock 5\n",
      "# pairlink session: seed 1 screen 480 800 step 0 clock 5\n",
      "# pairlink session: seed x screen 480 800 step 0.1 clock 5\n",
  };
  for (const char* s : scripts) {
    SCOPED_TRACE(s);
    Options o;
    // None of the scripts holds -1, so finding it afterwards shows the clock was not written.
    int64_t clock = -1;
    EXPECT_FALSE(Recorder::ApplyHeader(s, o, clock));
    EXPECT_FALSE(o.seeded);
    EXPECT_EQ(o.screenW, 480);
    EXPECT_EQ(clock, -1);
  }
}

TEST_F(RecorderFixture, APinnedClockMovesWithTheFramesOnly) {
  // 1 March 1970, 10:00:00, on a clock whose fields read as local time.
  const int64_t start = 5097600 + 36000;
  options.step = 0.5;
  Recorder::PinClock(start);
  const int at = publicMethods::GetTimes();
  // Ten frames of 0.5 s make the 5 seconds expected below; real time spent in the test adds
  // nothing.
  Frames(10);
  EXPECT_EQ(publicMethods::GetTimes(), at + 5);
  // GetTimes is not a count since 1970: it adds the seconds of the day, the day of the month times
  // 86400 and the month times 30 days. For 10:00 on 1 March that is 36000 + 86400 + 7776000 =
  // 7898400.
  EXPECT_EQ(at, 36000 + 86400 * 1 + 2592000 * 3);
}

TEST_F(RecorderFixture, APinnedClockAtTheEndOfTimeStopsThereInsteadOfOverflowing) {
  options.step = 1.0;
  Recorder::PinClock(INT64_MAX - 2);
  // Two one-second frames use up the 2 seconds left below INT64_MAX, so every later frame would
  // overflow if it were added.
  Frames(2);
  const int atTheEnd = publicMethods::GetTimes();
  Frames(10);
  EXPECT_EQ(publicMethods::GetTimes(), atTheEnd);
}

}  // namespace

TEST_F(RecorderFixture, TheDeviceKeyStaysOutOfTheRecording) {
  engine::PrefStore& store = engine::PrefStore::Current();
  // Stored before the recorder is made, since that is when the saved data is captured. The search
  // below uses half of the value, so a partly written key is found as well, and gems shows that
  // the other entries are still recorded.
  store.SetString("DeviceKey", "0123456789abcdef0123456789abcdef");
  store.SetInt("gems", 7);
  Recorder rec(scene, options, 1000);
  const std::string text = rec.Text();
  EXPECT_EQ(text.find("0123456789abcdef"), std::string::npos) << text;
  EXPECT_NE(text.find("\"gems\":7"), std::string::npos) << text;
}

TEST_F(RecorderFixture, AFollowedClockIsSetToTheLocalTimeAndItsReplayIsSetAlike) {
  // An hour behind, as after a machine asleep: the first frame sets it.
  const int64_t behind = Recorder::LocalNow() - 3600;
  Recorder::PinClock(behind);
  Recorder rec(scene, options, behind);
  rec.FollowLocalClock();
  Frames(2);
  EXPECT_LE(std::llabs(Recorder::PinnedNow() - Recorder::LocalNow()), Recorder::kClockSlack);
  // Ten minutes away with no frames run: the resume already reads the clock set again.
  scene.ApplicationPause(true);
  // Sets the clock back between pause and resume without a frame, so the check after the resume
  // fails if the clock is corrected in frames alone.
  Recorder::SetClock(Recorder::LocalNow() - 600);
  scene.ApplicationPause(false);
  EXPECT_LE(std::llabs(Recorder::PinnedNow() - Recorder::LocalNow()), Recorder::kClockSlack);
  Frames(2);
  const int64_t live = Recorder::PinnedNow();
  std::string text = rec.Text();
  const size_t resume = text.find("\nresume\n");
  ASSERT_NE(resume, std::string::npos) << text;
  // The left side finds the last clock line before the resume, the right side the start of the
  // line just above it. Equal positions mean the clock command stands directly before resume, so a
  // replay sets the time before it resumes.
  EXPECT_EQ(text.rfind("\nclock ", resume), text.rfind('\n', resume - 1)) << text;
  EXPECT_LT(text.find("\nclock "), text.find("\nframes ")) << text;

  text.erase(text.find("dump\n"), 5);
  std::vector<Script::Command> commands;
  std::string error;
  ASSERT_TRUE(Script::Parse(text, commands, error, options.step)) << error;
  // The replay has to begin where the live session did: engine time back at its start and the
  // clock pinned an hour behind. The script's own clock commands then make the corrections.
  engine::Clock::Reset();
  Recorder::PinClock(behind);
  engine::Scene replay;
  engine::HeadlessRunner runner(replay, options.step);
  std::ostringstream out;
  ScriptDriver driver(replay, runner, out);
  ASSERT_EQ(driver.Run(commands, error), 0) << error;
  // Exact, unlike the slack allowed above: the replay takes its time from the script and the frame
  // steps, not from the machine's clock.
  EXPECT_EQ(Recorder::PinnedNow(), live);
}

TEST_F(RecorderFixture, ARecordingThatOutgrowsItsCapStopsThereAndOffersNoScore) {
  Recorder rec(scene, options, 0);
  BestRecording offered(rec);
  // Steps that change every frame, a line each.
  for (int i = 0; !rec.full() && i < 2000000; ++i) scene.Frame(i % 2 ? 0.0125 : 0.025);
  ASSERT_TRUE(rec.full());
  const std::string text = rec.Text();
  EXPECT_LE(text.size(), Recorder::kMaxTextBytes + 4096);
  // Both frames and a pause are tried once the cap is reached, as either would otherwise add to
  // the text.
  Frames(100);
  scene.ApplicationPause(true);
  EXPECT_EQ(rec.Text(), text) << "nothing more is kept";
  EXPECT_EQ(PhoneInterface::Recording(1), "") << "a score made now is not in it";
}
