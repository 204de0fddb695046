#pragma once
#include <deque>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "board/CellPair.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

class GameControl;
class MainPage;

// A player that taps its way through levels: Start on the menu, then pairs chosen from the board
// model, the Refresh button or the hammer when no pair is left and no shuffle comes but gems
// allow, and the buttons of the windows that need one. It only queues touches; whoever runs the
// frames (the headless loop or the window) calls Tick before each one.
class Bot {
 public:
  // What one level came to.
  struct LevelResult {
    int level = 0;
    int score = 0;
    float timeLeft = 0;
    int links = 0;
    int combos = 0;
    int shuffles = 0;
    int powerUps = 0;
    bool cleared = false;
  };

  // Plays levels levels, waiting pace seconds of frames (at step seconds each) after every tap;
  // a line per level and the summary go to out.
  Bot(engine::Scene& scene, int levels, double pace, double step, std::ostream& out);

  // Before each frame: notes how the level stands, then queues the next touch when one is due.
  void Tick();
  // Every level has its result and the summary is printed.
  bool finished() const { return finished_; }
  const std::vector<LevelResult>& results() const { return results_; }
  // What the bot is waiting for, for a message when it makes no progress.
  std::string Status() const;
  // The line printed for a level.
  static std::string Line(const LevelResult& r);

 private:
  struct Touch {
    engine::TouchPhase phase;
    engine::Vec2 world;
    int waitAfter = 0;  // frames to let pass after this touch's frame
  };

  GameControl* Control();
  void Observe(MainPage& page);
  void Record(MainPage& page, bool cleared);
  void Decide();
  void DecideOnGame(MainPage& page);
  // Queues a tap (press, next frame release) on a world point, then the pacing.
  void Tap(engine::Vec2 world);
  // Queues a tap on the centre of an object's collider; false when it has none.
  bool TapObject(engine::SceneObject* o);
  // The same once the object stood still since the last frame (windows move in first).
  void TapSettled(engine::SceneObject* o);
  // Queues the hammer: press on its button, drag to the tile, release there.
  void Hammer(MainPage& page, CellPair cell);
  engine::Vec2 CellPoint(MainPage& page, CellPair cell) const;
  void Finish();

  engine::Scene& scene_;
  int levels_;
  int paceFrames_;
  int holdFrames_;  // frames between a tap's press and its release
  std::ostream& out_;
  engine::Ref<engine::Component> control_;
  std::deque<Touch> touches_;
  int wait_ = 0;
  std::optional<LinkPair> pair_;  // the pair being tapped, first tile already tapped
  LevelResult cur_;
  bool inLevel_ = false;
  bool deadShown_ = false;
  int endCountBefore_ = -1;
  int gemsBefore_ = -1;  // gems before a power-up, to see whether it was paid
  bool refreshing_ = false;
  std::vector<LevelResult> results_;
  bool finished_ = false;
  std::string status_ = "starting";
  bool settleSeen_ = false;
  engine::Vec2 settleAt_;
  double settleSince_ = 0;  // engine time since which the object has stood at settleAt_
  // How long an object must stand still to be tapped: one frame at 60 frames a second.
  static constexpr double kSettleSeconds = 1.0 / 60;
};
