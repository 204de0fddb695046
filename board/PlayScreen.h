#pragma once
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}
class Tile;

// What the play loop asks of the screen it plays on: the countdown, sounds, the effects of a
// score, the link line's pieces, the dead-board notice, the shop and the end of a level. The game
// screen implements it; tests record it.
class PlayScreen {
 public:
  virtual ~PlayScreen() = default;

  // The countdown: time units added (combo bonus, hint, bomb) or taken (a wrong pair).
  virtual void AddTime(float units) = 0;
  virtual void SubTime(float units) = 0;
  // The countdown stops while the board is dead or shuffled, and runs on after.
  virtual void PauseTime() = 0;
  virtual void ResumeTime() = 0;
  // Plays sound number SoundId at volume v after wait seconds.
  virtual void PlaySound(int SoundId, float v, float wait = 0) = 0;

  // A pair's score of Tmp points flies from world (x, y) and joins the score when it lands.
  virtual void ShowFlyScore(int Tmp, float x, float y) = 0;
  // The combo number tipNum shows.
  virtual void ShowComboTip(float x, float y, int tipNum) = 0;
  // A tile vanished at world (x, y): the removal effect for its tile type; nothing by default.
  virtual void showExpAtPos(float x, float y, int Type) {}
  // A wrong pair: the tapped tile, and the first one when it was another, show it; nothing by
  // default.
  virtual void ShowWrongPair(Tile& tapped, Tile* first) {}
  // The hint's star ring at a world position.
  virtual void ShowHintStar(engine::Vec3 pos) = 0;
  // The gem count changed: the counter follows.
  virtual void GemsChanged() = 0;

  // A fresh empty container for the link line, under the screen; none without a template.
  virtual engine::SceneObject* NewLinkLine() = 0;
  // A piece of kind (a GameConfig flash kind, from 1) at world `at` under the line; none for a
  // kind without a template.
  virtual engine::SceneObject* NewLinkPiece(engine::SceneObject* line, int kind,
                                            engine::Vec3 at) = 0;
  // Starts the one-shot timer whose end calls the play loop's doLightTimerEnd.
  virtual void StartLightTimer(float seconds) = 0;

  // Opens the dead-board notice; its close shuffles.
  virtual void ShowNoMoreNotice() = 0;
  // A power-up is short of gems: the shop.
  virtual void ShowShopWin() = 0;
  // The last pair is gone: the level is complete.
  virtual void SaveLevel() = 0;
  // The game ended while a link was shown: the game over comes now.
  virtual void ShowGameOverHandle() = 0;
  // The third dead board in a row: the game ends.
  virtual void timeOutHandle() = 0;
  // A pair went (linked, hammered or blown) or a shuffle landed, and the board holds its new
  // state; nothing by default.
  virtual void BoardChanged() {}
};
