/*
 * Drives the play loop by direct calls, with no game screen behind it. Each test lays a small
 * board, hands tiles to selectTile, ends a link with doLightTimerEnd or looks for a hint with
 * setHitTile, and the loop's requests come back as lines of text from a recording screen.
 * Comparing those lines checks both what is asked for and in what order. Take empties the record,
 * so a test calls it before a step whose requests it wants alone. No light timer runs here: a link
 * stays open until the test ends it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "TestTileTemplate.h"
#include "board/LevelData.h"
#include "board/PlayLoop.h"
#include "board/PlayScreen.h"
#include "board/Tile.h"
#include "common/CleanState.h"
#include "common/LevelRows.h"
#include "data/GameConfig.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"

namespace {

// %g writes 0.5f as "0.5", where std::to_string would give "0.500000". Expected lines must be
// built with it too, or the texts will not match.
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// A screen that only writes down what the play loop asks of it, in order.
class RecordingScreen : public PlayScreen {
 public:
  explicit RecordingScreen(engine::Scene& scene) : scene(scene) {}

  void AddTime(float units) override { calls.push_back("AddTime " + Num(units)); }
  void SubTime(float units) override { calls.push_back("SubTime " + Num(units)); }
  void PauseTime() override { calls.push_back("PauseTime"); }
  void ResumeTime() override { calls.push_back("ResumeTime"); }
  // The two floats are left out of the record, so a test cannot check them here.
  void PlaySound(int SoundId, float, float) override {
    calls.push_back("PlaySound " + std::to_string(SoundId));
  }
  void ShowFlyScore(int Tmp, float, float) override {
    calls.push_back("ShowFlyScore " + std::to_string(Tmp));
  }
  void ShowComboTip(float, float, int tipNum) override {
    calls.push_back("ShowComboTip " + std::to_string(tipNum));
  }
  void ShowHintStar(engine::Vec3) override { calls.push_back("ShowHintStar"); }
  void GemsChanged() override { calls.push_back("GemsChanged"); }
  // Recorded and also carried out: the loop gets a real object back and holds a line while the
  // link is open.
  engine::SceneObject* NewLinkLine() override {
    calls.push_back("NewLinkLine");
    return scene.Create("line");
  }
  engine::SceneObject* NewLinkPiece(engine::SceneObject* line, int kind, engine::Vec3 at) override {
    calls.push_back("NewLinkPiece " + std::to_string(kind));
    engine::SceneObject* piece = scene.Create("piece", line);
    piece->SetPosition(at);
    return piece;
  }
  void StartLightTimer(float seconds) override {
    calls.push_back("StartLightTimer " + Num(seconds));
  }
  void ShowNoMoreNotice() override { calls.push_back("ShowNoMoreNotice"); }
  void ShowShopWin() override { calls.push_back("ShowShopWin"); }
  void SaveLevel() override { calls.push_back("SaveLevel"); }
  void ShowGameOverHandle() override { calls.push_back("ShowGameOverHandle"); }
  void timeOutHandle() override { calls.push_back("timeOutHandle"); }

  // The calls since the last take.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }

  std::vector<std::string> calls;

 private:
  engine::Scene& scene;
};

std::string Sound(int id) { return "PlaySound " + std::to_string(id); }

// A play loop on tiles of the smallest template, with no game screen at all: taps go straight to
// the loop, and the screen is a recorder.
class PlayLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    engine::Random::Seed(3);
    loop.InitSizes();
    // The combo rule reads a link at time 0 as no link yet.
    runner.Frame();
  }

  // Lays the rows (a letter is a picture, '.' none) and starts play.
  void Lay(const std::vector<std::string>& rows) {
    // 100 is the start time in units; no countdown runs on it here, as time requests only reach
    // the recorder.
    std::shared_ptr<Level> level = LevelOfRows(1, rows, 100);
    loop.NewBoard(level);
    loop.initMap(level->mapData, tileTemplate, holder, {});
    // No game screen is there to start play, so the flags are set by hand. They also undo what an
    // earlier board in the same test left, such as a pause or a finished level.
    loop._isGame = true;
    loop.can_select = true;
    loop.isPause = false;
    // Drops whatever was asked for while the board was laid, so a test's record starts with its
    // first tap.
    screen.Take();
  }
  // Column first, then row, both from 1: on {"a.a", "b.b"}, At(3, 1) is the second a.
  Tile& At(int i, int j) {
    Tile* t = loop.GetTile(loop.FindName(i, j));
    EXPECT_NE(t, nullptr) << "no tile at " << i << "," << j;
    return *t;
  }
  // Both taps fall in one frame, so the clock stands still between them.
  void Link(int i1, int j1, int i2, int j2) {
    loop.selectTile(At(i1, j1));
    loop.selectTile(At(i2, j2));
  }

  // The order of these members matters: the runner, holder and screen are built on the scene, and
  // the loop on the screen. Destruction runs the other way, so the loop goes before what it refers
  // to.
  engine::Scene scene;
  engine::HeadlessRunner runner{scene, 0.01};
  engine::Template tileTemplate = TestTileTemplate();
  engine::SceneObject* holder = scene.Create("mapSprite");
  RecordingScreen screen{scene};
  PlayLoop loop{screen};
};

TEST_F(PlayLoopTest, ALinkAsksTheScreenForSoundScoresLineAndTimerInThatOrder) {
  Lay({"a.a", "b.b"});
  loop.selectTile(At(1, 1));
  EXPECT_EQ(screen.Take(), std::vector<std::string>{Sound(GameConfig::ClickClip)});
  loop.selectTile(At(3, 1));
  const std::string score = "ShowFlyScore " + std::to_string(GameConfig::baseAddScore);
  // The score appears twice because each tile of the pair sends its own. The a's are three columns
  // apart end to end, and that line is made of two HFLASH2 pieces followed by one HFLASH.
  const std::vector<std::string> expected = {Sound(GameConfig::ClickClip),
                                             Sound(GameConfig::LightClip),
                                             score,
                                             score,
                                             "NewLinkLine",
                                             "NewLinkPiece " + std::to_string(GameConfig::HFLASH2),
                                             "NewLinkPiece " + std::to_string(GameConfig::HFLASH2),
                                             "NewLinkPiece " + std::to_string(GameConfig::HFLASH),
                                             "StartLightTimer " + Num(GameConfig::LightTime)};
  EXPECT_EQ(screen.Take(), expected);
  EXPECT_EQ(loop.endCount, 2);
  ASSERT_TRUE(loop.hintA && loop.hintB) << "the b pair is the next hint";
  // Column 1, row 2: the first b. Linking the a's has already moved the hint on, before the light
  // timer ends.
  EXPECT_EQ(*loop.hintA, (CellPair{1, 2}));
}

TEST_F(PlayLoopTest, WrongTapsAndCombosReachTheCountdownThroughTheScreen) {
  Lay({"ab.b.a", "cc.dd"});
  loop.selectTile(At(1, 1));
  loop.selectTile(At(2, 1));
  EXPECT_EQ(screen.Take(),
            (std::vector<std::string>{Sound(GameConfig::ClickClip), Sound(GameConfig::ClickClip),
                                      Sound(GameConfig::CancelClip),
                                      "SubTime " + Num(LevelData::errorTime)}))
      << "a wrong pair";
  // The wrong pair left the b at (2, 1) selected, so this single tap hits the selected tile again
  // and costs a second penalty.
  loop.selectTile(At(2, 1));
  EXPECT_EQ(screen.Take(),
            (std::vector<std::string>{Sound(GameConfig::ClickClip), Sound(GameConfig::CancelClip),
                                      "SubTime " + Num(LevelData::errorTime)}))
      << "the same tile twice";

  // The b is still selected, so the first c is one more wrong pair before the c's link. Take below
  // drops all of that.
  loop.selectTile(At(1, 2));
  loop.selectTile(At(2, 2));
  // Ends the first link by hand; until then the loop takes no further taps.
  loop.doLightTimerEnd();
  screen.Take();
  // Moves the clock on by 10 ms, so the second link comes later than the first but well inside the
  // combo window.
  runner.Frame();
  Link(4, 2, 5, 2);
  const std::vector<std::string> calls = screen.Take();
  const float bonus = loop.curLevel->addTime;
  // Stops here if the record is short, since entries 2 to 4 are read by index. Entries 0 and 1 are
  // the two click sounds.
  ASSERT_GE(calls.size(), 5u);
  EXPECT_EQ(calls[2], Sound(GameConfig::LightClip));
  EXPECT_EQ(calls[3], "AddTime " + Num(bonus)) << "the bonus comes before the first score flies";
  // Second link in a row, so each tile scores twice the base.
  EXPECT_EQ(calls[4], "ShowFlyScore " + std::to_string(2 * GameConfig::baseAddScore));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowComboTip 2"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "AddTime " + Num(bonus)), 1)
      << "only the first tile of the pair brings the bonus";
}

TEST_F(PlayLoopTest, TheEndOfALinkDecidesTheLevelThroughTheScreen) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    bool timeRanOut;
    std::vector<std::string> calls;
    bool canSelect;
  };
  // An empty board outranks the clock: with the last pair gone the level is saved even if time ran
  // out during the link. The game over is asked for only when pairs are left.
  const Case cases[] = {
      {"pairs left", {"aa", "bb"}, false, {Sound(6)}, true},
      {"the last pair", {"aa"}, false, {"SaveLevel", Sound(6)}, false},
      {"the last pair as time ran out", {"aa"}, true, {"SaveLevel", Sound(6)}, false},
      {"time ran out with pairs left", {"aa", "bb"}, true, {"ShowGameOverHandle", Sound(6)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lay(c.rows);
    Link(1, 1, 2, 1);
    // Stands for a time-out that arrives while the line still shows; the loop acts on it when the
    // link ends.
    if (c.timeRanOut) loop.isGameEnd = true;
    screen.Take();
    loop.doLightTimerEnd();
    EXPECT_EQ(screen.Take(), c.calls);
    EXPECT_EQ(loop.can_select, c.canSelect);
    EXPECT_FALSE(loop._linkSprite);
    loop.doLightTimerEnd();
    EXPECT_EQ(screen.Take(), std::vector<std::string>{Sound(6)}) << "a second end decides nothing";
  }
}

TEST_F(PlayLoopTest, DeadBoardsOpenTheNoticeTwiceAndTheThirdEndsTheGame) {
  // The two a's stand on one diagonal and the two b's on the other, so neither pair has a route.
  Lay({"ab", "ba"});
  for (int k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    // Each notice leaves the loop paused, so the pause is lifted before the next search.
    loop.isPause = false;
    loop.setHitTile(0);
    EXPECT_EQ(screen.Take(), (std::vector<std::string>{Sound(GameConfig::NoMoreClip), "PauseTime",
                                                       "ShowNoMoreNotice"}));
    EXPECT_TRUE(loop.isPause);
  }
  // The loop is still paused from the second notice, and the third search asks for the time-out
  // alone, with no sound and no notice.
  loop.setHitTile(0);
  EXPECT_EQ(screen.Take(), std::vector<std::string>{"timeOutHandle"});
}

}  // namespace
