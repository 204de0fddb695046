/*
 * Checks the script parser, the driver that runs parsed commands on a scene, and the dump it
 * builds, all in process without starting the game. The fixture turns text into commands and hands
 * them to one driver, so several scripts in a test carry on with the same scene and frame count.
 * Each frame lasts 0.01 s, which lets the tests name exact frame numbers. Clock, Log and
 * DumpSections are reached by static calls rather than through the fixture, hence the reset before
 * each test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Script.h"
#include "app/ScriptDriver.h"
#include "common/CleanState.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/driver/DumpSections.h"

using namespace engine;

namespace {

// Logs a line when a touch that began on its object is released.
class ReleaseLogger : public Component {
 public:
  void OnTouchUp(Vec2) override { Log::Write(gameObject().name() + " released"); }
};

class DriverFixture : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
  // Gives back the driver's result, 0 for a script that ran to its end. A parse error is reported
  // with its message.
  int RunScript(const std::string& text) {
    std::vector<Script::Command> commands;
    std::string error;
    EXPECT_TRUE(Script::Parse(text, commands, error)) << error;
    return driver.Run(commands, error);
  }
  // The order of these members matters: the runner is built on the scene and the driver on the
  // scene, runner and stream, so each must be declared after what it refers to.
  Scene scene;
  HeadlessRunner runner{scene, 0.01};
  std::ostringstream out;
  ScriptDriver driver{scene, runner, out};
};

TEST_F(DriverFixture, DesignPointsAreScreenPointsSeenThroughTheCamera) {
  struct Case {
    const char* what;
    int pixelW, pixelH;
    float size, aspect, cameraY;
    Vec2 design, world;
  };
  // About 705.9, so the half height cut / 200 is 3.53 world units. Lowering the camera centre to 4
  // - 3.53 = 0.47 keeps the top edge at 4 and puts the bottom at -3.06.
  const float cut = 480 / 0.68f;  // design height a 768 x 1024 screen shows once fitted
  std::vector<Case> cases = {
      {"the design screen", 480, 800, 4, 0.6f, 0, {0, 0}, {-2.4f, 4}},
      {"the design screen, bottom-right", 480, 800, 4, 0.6f, 0, {480, 800}, {2.4f, -4}},
      {"a bigger screen of the same shape", 720, 1280, 4, 0.6f, 0, {240, 400}, {0, 0}},
      {"a fitted wide screen keeps the top edge",
       768,
       1024,
       cut / 200,
       0.68f,
       4 - cut / 200,
       {240, 0},
       {0, 4}},
      {"and loses the bottom",
       768,
       1024,
       cut / 200,
       0.68f,
       4 - cut / 200,
       {240, 800},
       {0, 4 - cut / 100}},
  };
  for (auto& c : cases) {
    Camera& cam = scene.camera();
    cam.pixelWidth = c.pixelW, cam.pixelHeight = c.pixelH;
    cam.orthographicSize = c.size, cam.aspect = c.aspect, cam.position = {0, c.cameraY, -10};
    Vec2 w = driver.DesignToWorld(c.design.x, c.design.y);
    EXPECT_NEAR(w.x, c.world.x, 1e-4f) << c.what;
    EXPECT_NEAR(w.y, c.world.y, 1e-4f) << c.what;
  }
}

TEST_F(DriverFixture, SectionsJoinTheDumpUnderTheirKeys) {
  // Counts the calls, so the 1 found in the first dump shows that registering alone did not run
  // the function.
  int calls = 0;
  EXPECT_TRUE(DumpSections::Register("score", [&] { return nlohmann::json{{"value", ++calls}}; }));
  EXPECT_TRUE(DumpSections::Register("page", [] { return "menu"; }));
  EXPECT_TRUE(DumpSections::Register("page", [] { return "game"; }));  // replaces
  // These are keys the dump fills itself, so a section may not take them over.
  for (const char* reserved : {"frame", "time", "objects", "log"})
    EXPECT_FALSE(DumpSections::Register(reserved, [] { return 0; })) << reserved;
  // Empties the log first, so that the dump can hold just the line written next.
  Log::Take();
  Log::Write("one line");
  runner.Frames(2);
  nlohmann::json d = driver.Dump();
  EXPECT_EQ(d["frame"], 2);
  EXPECT_EQ(d["log"], nlohmann::json::array({"one line"}));
  EXPECT_EQ(d["score"]["value"], 1);
  EXPECT_EQ(d["page"], "game");
  // A dump takes the log lines with it, so the next one starts empty.
  EXPECT_EQ(driver.Dump()["log"], nlohmann::json::array());
  // The function refers to the local counter and must be unregistered before that goes out of
  // scope.
  DumpSections::Unregister("score");
  EXPECT_FALSE(driver.Dump().contains("score"));
}

TEST_F(DriverFixture, ObjectsListsActiveObjectsDepthFirst) {
  SceneObject* a = scene.Create("a");
  scene.Create("a1", a);
  SceneObject* hidden = scene.Create("hidden", a);
  // Never made inactive itself: it is left out because its parent is.
  scene.Create("hiddenChild", hidden);
  hidden->SetActive(false);
  scene.Create("b");
  scene.Create("gone")->Destroy();
  EXPECT_EQ(driver.Dump()["objects"], nlohmann::json::array({"a", "a1", "b"}));
}

TEST_F(DriverFixture, PressObjHoldsTheTouchUntilARelease) {
  SceneObject* button = scene.Create("Button");
  button->SetPosition({0.5f, -1, 0});
  button->AddCollider({2.4f, 0.9f});
  button->AddComponent<ReleaseLogger>();
  EXPECT_EQ(RunScript("pressobj Button\nframes 3\n"), 0);
  EXPECT_TRUE(Log::Peek().empty());
  // The release names a point, not the button, which hears it because the touch began there.
  EXPECT_EQ(RunScript("release 0 0\n"), 0);
  EXPECT_EQ(Log::Take(), std::vector<std::string>{"Button released"});
}

TEST_F(DriverFixture, WaitRunsWholeFramesUntilTheTimeHasPassed) {
  EXPECT_EQ(RunScript("wait 0.25\n"), 0);
  EXPECT_EQ(Clock::Frame(), 25);
  EXPECT_EQ(RunScript("wait 0\n"), 0);
  EXPECT_EQ(Clock::Frame(), 25);
  EXPECT_EQ(RunScript("wait 0.005\n"), 0);  // less than a frame still takes one
  EXPECT_EQ(Clock::Frame(), 26);
}

// Writes down every key it hears, with the frame.
class KeyNotes : public Component {
 public:
  // The two lists run in step: keys[i] was heard in frame frames[i].
  std::vector<std::string> keys;
  std::vector<int64_t> frames;
  void OnKeyDown(const std::string& key) override {
    keys.push_back(key);
    frames.push_back(Clock::Frame());
  }
};

TEST_F(DriverFixture, KeyPressesAKeyByItsNameInAFrameOfItsOwn) {
  KeyNotes* notes = scene.Create("notes")->AddComponent<KeyNotes>();
  SceneObject* off = scene.Create("off");
  KeyNotes* inactive = off->AddComponent<KeyNotes>();
  off->SetActive(false);
  EXPECT_EQ(RunScript("key Keypad Enter\nframes 2\nkey Escape\n"), 0);
  EXPECT_EQ(notes->keys, (std::vector<std::string>{"Keypad Enter", "Escape"}));
  // The first key takes frame 1, "frames 2" takes 2 and 3, and Escape gets frame 4.
  EXPECT_EQ(notes->frames, (std::vector<int64_t>{1, 4}));
  EXPECT_TRUE(inactive->keys.empty()) << "inactive objects hear no keys";

  std::vector<Script::Command> c;
  std::string error;
  EXPECT_FALSE(Script::Parse("key\n", c, error));
  EXPECT_NE(error.find("line 1"), std::string::npos) << error;
}

TEST(ScriptParse, CommentsBlankLinesAndNamesWithSpaces) {
  std::vector<Script::Command> c;
  std::string error;
  ASSERT_TRUE(
      Script::Parse("# header\n\n  tap 1.5 2   # trailing\ntapobj Main Camera\r\n"
                    "shot out#1.png\nfocus 1\nframes 0\n",
                    c, error))
      << error;
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_FLOAT_EQ(c[0].x, 1.5f);
  EXPECT_EQ(c[1].text, "Main Camera");
  EXPECT_EQ(c[2].text, "out#1.png");
  EXPECT_EQ(c[3].count, 1);
  EXPECT_EQ(c[4].line, 7);
}

}  // namespace
