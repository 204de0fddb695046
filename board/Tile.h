#pragma once
#include <string>
#include <vector>

#include "display/BaseBg.h"
#include "display/Spline.h"
#include "engine/core/Component.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Value.h"
#include "events/IntervalTimer.h"

class TileHost;

// One picture tile on the board: shows its picture, reports touches to the game screen, pulses
// while selected, flashes red (and shakes) on a wrong pair, flies to another cell in a shuffle
// and vanishes with a removal effect.
class Tile : public BaseBg {
 public:
  Tile() = default;

  // Whether the tile is marked as selected.
  bool Selected() const { return _Selected; }
  // True starts the selection pulse and look, false stops them; the same value does nothing.
  void Selected(bool value);

  // Turns the selection look into the hint's look while selected; unselecting ends it.
  void ShowHint();
  // Whether the hint's look is on.
  bool Hinted() const { return _hinted; }

  // Shows the wrong-pair look for kWrongTime seconds: the red flash fading out while the tile
  // shakes sideways, or with shake false a still red that goes at once at the end.
  void ShowWrong(bool shake);
  // Whether the wrong-pair look is on.
  bool ShowingWrong() const { return wrongSince_ >= 0; }
  // The sideways offset of the shake, world units, at time t into it (0 from kShakeTime on).
  static float ShakeOffsetAt(double t);
  static constexpr double kWrongTime = 0.35;
  static constexpr double kShakeTime = 0.3;
  static constexpr float kShakeDesign = 5;

  // Steps the wrong-pair look besides the base's enter-frame clock.
  void Update() override;

  // First set-up: the cell, its size in design pixels, and picture type (0 .. 22).
  void setPer(int type, int Index_x, int Index_y, int t_w, int t_h);
  // Shows tile type `type` (1 .. 23): an instance of bgs[type - 1] on the tile, kept in bg.
  void SetType(int type);
  // Takes no more touches and vanishes after time seconds (0: at the next frame).
  void Bomb(float time);
  // Flies to world (poX, poY) in 0.6 s and takes the cell (t_xIndex, t_yIndex).
  void SufferTo(float poX, float poY, int t_xIndex, int t_yIndex);
  // The flight from world (b_x, b_y) to (e_x, e_y) along a random bulging curve, spinning.
  void MoveCandy(float b_x, float b_y, float e_x, float e_y, float time, int t_xIndex,
                 int t_yIndex);
  // One step of the flight; called by name by moving2 with "Percent" and "angle".
  void OnMoveCandying(const engine::Params& Para);
  // The landing: upright, scale 1, on "endX"/"endY", in the new cell under its name.
  void OnMoveCandyComplete(const engine::Params& Para);
  // Leaves the board model and destroys the object.
  void Dispose();

  // A touch on a tile in play goes to the game screen.
  void OnTouchDown(engine::Vec2 world) override;

  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }

  engine::Template TimerLink = IntervalTimer::TimerTemplate();
  // The game screen that laid the tile: a PlayHolder, whose play loop is the TileHost (or a
  // TileHost itself).
  engine::Ref<engine::Component> Game;
  // The picture templates: entry k - 1 shows tile type k.
  std::vector<engine::Template> bgs;
  int Type = 0;
  int tWidth = 0;
  int tHeight = 0;
  int xIndex = 0;
  int yIndex = 0;
  engine::Ref<engine::SceneObject> bg;
  int space = 0;
  bool removed = false;
  Spline spX;
  Spline spY;
  engine::Ref<IntervalTimer> moving2;
  bool _Selected = false;
  // Shown while selected, when the template has one (the highlighted face).
  engine::Ref<engine::SceneObject> SelectedLook;
  // Shown instead of SelectedLook while the tile is a hint, when the template has one.
  engine::Ref<engine::SceneObject> HintLook;
  // Shown over the picture while the wrong-pair look is on, when the template has one.
  engine::Ref<engine::SceneObject> WrongLook;

 private:
  TileHost* host() const;
  // Waits time seconds, then shows the removal effect where the tile stands and disposes it.
  void WaitToDispose(float time);
  // Ends the wrong-pair look: the tile back at its rest position, unless something else moved it.
  void EndWrong();

  bool _hinted = false;
  double wrongSince_ = -1;
  bool shaking_ = false;
  engine::Vec3 rest_;
  float shakeOffset_ = 0;
};
