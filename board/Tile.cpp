/*
 * Runs one tile's life on the board: its look, the wrong-pair shake, the shuffle flight and its
 * removal. Touches and results go to the TileHost found through Game. The shake and the flight
 * both write the object's position, so the shake remembers its rest place and last offset and
 * gives way once the tile is found elsewhere. A flight is driven by an IntervalTimer that calls
 * back by method name, and the tile takes its new cell only on landing. Removal has two stages:
 * Bomb marks the tile removed at once, and Dispose ends it after the delay.
 */
#include "board/Tile.h"

#include <algorithm>
#include <cmath>

#include "board/BoardModel.h"
#include "board/PlayHolder.h"
#include "board/PlayLoop.h"
#include "board/TileHost.h"
#include "display/CoordinateSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

// Accepts a PlayHolder, whose play loop is the host, or a component that is a host itself. With
// Game empty or gone both casts give null, so callers must test the result.
TileHost* Tile::host() const {
  engine::Component* game = Game.get();
  if (auto* holder = dynamic_cast<PlayHolder*>(game)) return &holder->Play();
  return dynamic_cast<TileHost*>(game);
}

void Tile::Selected(bool value) {
  if (_Selected == value) return;
  _Selected = value;
  _hinted = false;
  if (value) {
    runAnim(3);
  } else {
    StopAnim();
    // A pair that links reads its tiles' places next: they must be the cells' own.
    EndWrong();
  }
  if (engine::SceneObject* look = SelectedLook.get()) look->SetActive(value);
  if (engine::SceneObject* look = HintLook.get()) look->SetActive(false);
}

void Tile::ShowHint() {
  // Without a HintLook the tile keeps its selected look and Hinted stays false.
  if (!_Selected || !HintLook) return;
  _hinted = true;
  if (engine::SceneObject* look = SelectedLook.get()) look->SetActive(false);
  HintLook->SetActive(true);
}

// The offset is a sine of three full periods under a straight-line decay from 0.05 world units. At
// t = 0.025, u is 1/12 and the sine is at its peak, giving 0.05 * 11/12, about 0.046.
float Tile::ShakeOffsetAt(double t) {
  if (t <= 0 || t >= kShakeTime) return 0;
  const double u = t / kShakeTime;
  // Three swings each way, dying away.
  return static_cast<float>(kShakeDesign / 100 * (1 - u) * std::sin(u * 3 * 2 * 3.14159265358979));
}

void Tile::ShowWrong(bool shake) {
  if (removed) return;
  // The rest place is taken only when no shake is running. A second wrong pair in mid-shake would
  // otherwise store the shifted place as rest, and the tile would stay off its cell. Only the
  // clock restarts then.
  if (shake && !shaking_) {
    rest_ = gameObject().localPosition();
    shakeOffset_ = 0;
  }
  shaking_ = shaking_ || shake;
  wrongSince_ = engine::Clock::Now();
  if (engine::SceneObject* look = WrongLook.get()) {
    look->SetActive(true);
    if (engine::SpriteRenderer* r = look->renderer()) r->color.a = 1;
  }
}

void Tile::Update() {
  BaseBg::Update();
  if (wrongSince_ < 0) return;
  const double t = engine::Clock::Now() - wrongSince_;
  // The look outlasts the shake by 0.05 s; in that time the offset is 0 and the tile stands at
  // rest.
  if (t >= kWrongTime - engine::kTimeEpsilon) {
    EndWrong();
    return;
  }
  if (shaking_) {
    engine::SceneObject& o = gameObject();
    const engine::Vec3 at = o.localPosition();
    // Moved by someone else (a shuffle's flight): that place wins and the shake stops there.
    if (std::abs(at.x - (rest_.x + shakeOffset_)) > 1e-4f || std::abs(at.y - rest_.y) > 1e-4f) {
      shaking_ = false;
    } else {
      shakeOffset_ = ShakeOffsetAt(t);
      o.SetLocalPosition({rest_.x + shakeOffset_, rest_.y, rest_.z});
    }
  }
  // The flash fades as the shake dies; a still one stays full until it goes.
  if (engine::SceneObject* look = WrongLook.get())
    if (engine::SpriteRenderer* r = look->renderer())
      r->color.a = shaking_ ? static_cast<float>(1 - t / kWrongTime) : 1.0f;
}

void Tile::EndWrong() {
  if (shaking_) {
    engine::SceneObject& o = gameObject();
    const engine::Vec3 at = o.localPosition();
    // Goes back to rest only if the tile is where the last shake step left it, so a place set by
    // other code is kept.
    if (std::abs(at.x - (rest_.x + shakeOffset_)) <= 1e-4f && std::abs(at.y - rest_.y) <= 1e-4f)
      o.SetLocalPosition(rest_);
  }
  shaking_ = false;
  shakeOffset_ = 0;
  // -1 is the off state that Update and ShowingWrong test for.
  wrongSince_ = -1;
  if (engine::SceneObject* look = WrongLook.get()) look->SetActive(false);
}

void Tile::setPer(int type, int Index_x, int Index_y, int t_w, int t_h) {
  tWidth = t_w;
  tHeight = t_h;
  xIndex = Index_x;
  yIndex = Index_y;
  space = 2;
  // Callers count pictures from 0 and Type counts from 1: type 0 here becomes Type 1, shown by
  // bgs[0].
  SetType(type + 1);
}

void Tile::SetType(int type) {
  Type = type;
  // A tile shows one picture: a second call replaces the first instead of stacking on it.
  if (engine::SceneObject* old = bg.get()) old->Destroy();
  bg.reset();
  // With an out-of-range number the old picture is already gone and Type already holds the new
  // number, so the tile stays without a picture.
  if (type < 1 || type > static_cast<int>(bgs.size())) {
    engine::Log::Write("=====error====SetType=======" + std::to_string(type));
    return;
  }
  bg = bgs[type - 1].Instantiate(&gameObject(), gameObject().position());
}

// The object lives on until the delay ends, so code that walks the tiles must test removed. Ending
// the wrong-pair look first puts the tile back on its place, where the removal effect will be
// shown.
void Tile::Bomb(float time) {
  EndWrong();
  removed = true;
  if (engine::BoxCollider2D* collider = gameObject().collider()) collider->enabled = false;
  WaitToDispose(time);
}

void Tile::WaitToDispose(float time) {
  // The routine holds a handle instead of a bare this, and reads it again after the host's effect
  // call, so a tile destroyed meanwhile is not touched.
  engine::Ref<Tile> self(this);
  StartRoutine("WaitToDispose", time, [self] {
    Tile* tile = self.get();
    if (!tile) return;
    if (TileHost* h = tile->host()) {
      const engine::Vec3 p = tile->gameObject().position();
      h->showExpAtPos(p.x, p.y, tile->Type);
    }
    if (Tile* still = self.get()) still->Dispose();
  });
}

void Tile::Dispose() {
  // The host must be told before Game is reset, since host() reads Game. The name passed is that
  // of the cell the tile last took.
  if (TileHost* h = host()) h->RemoveTile(gameObject().name());
  Game.reset();
  BaseBg::Dispose();
}

void Tile::OnTouchDown(engine::Vec2 world) {
  if (removed) return;
  if (TileHost* h = host()) h->selectTile(*this);
}

void Tile::SufferTo(float poX, float poY, int t_xIndex, int t_yIndex) {
  // Ends the shake first, so the flight starts from the rest place and no shake step interferes.
  EndWrong();
  const engine::Vec3 p = gameObject().position();
  MoveCandy(p.x, p.y, poX, poY, 0.6f, t_xIndex, t_yIndex);
}

void Tile::MoveCandy(float b_x, float b_y, float e_x, float e_y, float time, int t_xIndex,
                     int t_yIndex) {
  const float d = std::hypot(e_x - b_x, e_y - b_y);
  // A time below 0.8 is used as it stands, as with SufferTo's 0.6. A longer one only scales the
  // distance: time 1 over 2 units gives 0.5 s, and over 10 units 2.5 is cut to 0.8 s.
  const float T = time < 0.8f ? time : std::clamp(d * time * 0.25f, 0.4f, 0.8f);
  const float bx = CoordinateSystem::WorldXToFlashX(b_x * 100);
  const float by = CoordinateSystem::WorldYToFlashY(b_y * 100);
  const float ex = CoordinateSystem::WorldXToFlashX(e_x * 100);
  const float ey = CoordinateSystem::WorldYToFlashY(e_y * 100);
  const float r1 = engine::Random::Range(-1.0f, 1.0f);
  const float r2 = engine::Random::Range(-1.0f, 1.0f);
  // The middle value lies between 0.05 and 2.05 times the way back from end to start. From 0 to
  // 100 with r1 = 0.5 it is 100 - 155 = -55, so the curve is pulled back behind the start.
  spX.InitSpline(bx, ex + (bx - ex) * (r1 + 1.05f), ex);
  spY.InitSpline(by, ey + (by - ey) * 1.05f + r2, ey);
  // Adds up to a third to the time, so tiles sent off together land apart: a 0.6 s flight takes
  // between 0.6 and 0.8 s.
  const float extra = engine::Random::Range(0.0f, T / 3);
  const float angle = engine::Random::Range(0.0f, 2.0f);
  engine::ParamsPtr para = engine::Params::Make({{"endX", ex},
                                                 {"endY", ey},
                                                 {"angle", angle},
                                                 {"t_xIndex", t_xIndex},
                                                 {"t_yIndex", t_yIndex}});
  // The timer is made on the first flight and kept in moving2 for later ones.
  if (!moving2) {
    engine::SceneObject* o = TimerLink.Instantiate(&gameObject());
    IntervalTimer* timer = o ? o->GetComponent<IntervalTimer>() : nullptr;
    if (!timer) return;
    o->SetName("Timer_" + std::to_string(IntervalTimer::ID));
    timer->ClearInterval();
    moving2 = timer;
  }
  // Both method names must match the entries in Methods().
  moving2->StartIntervalLoopInTimer("OnMoveCandying", para, &gameObject(), "OnMoveCandyComplete",
                                    nullptr, T + extra, 0);
}

void Tile::OnMoveCandying(const engine::Params& Para) {
  const float p = Para.GetFloat("Percent");
  const float a = Para.GetFloat("angle");
  gameObject().SetPosition({CoordinateSystem::FlashXToWorldX(spX.getPoint(p)) / 100,
                            CoordinateSystem::FlashYToWorldY(spY.getPoint(p)) / 100, 0});
  // The random angle from 0 to 2 sets the direction and amount of spin: at p = 1, 0 gives 90, 0.5
  // gives no turn and 2 gives -270.
  gameObject().SetRotation(p * (1 - 2 * a) * 90);
}

// Sets the exact end place, scale and rotation instead of relying on the last flight step. The
// cell and the name must be set before SufferComplete, which passes the new name to the host.
void Tile::OnMoveCandyComplete(const engine::Params& Para) {
  if (IntervalTimer* timer = moving2.get()) timer->ClearInterval();
  engine::SceneObject& o = gameObject();
  o.SetLocalScale({1, 1, 1});
  o.SetRotation(0);
  o.SetPosition({CoordinateSystem::FlashXToWorldX(Para.GetFloat("endX")) / 100,
                 CoordinateSystem::FlashYToWorldY(Para.GetFloat("endY")) / 100, 0});
  xIndex = Para.GetInt("t_xIndex");
  yIndex = Para.GetInt("t_yIndex");
  TileHost* h = host();
  o.SetName(h ? h->FindName(xIndex, yIndex) : BoardModel::FindName(xIndex, yIndex));
  if (h) h->SufferComplete(o.name(), *this);
}

const engine::MethodTable& Tile::Methods() {
  // Adapts a method taking Params to the table's call with a Value; a call that carries no Params
  // gets an empty set instead of a null dereference.
  auto with = [](void (Tile::*method)(const engine::Params&)) {
    return [method](Tile& tile, const engine::Value& v) {
      static const engine::Params none;
      const engine::ParamsPtr para = v.AsParams();
      (tile.*method)(para ? *para : none);
    };
  };
  static const engine::MethodTable table = engine::MethodTable::Of<Tile>(
      &BaseBg::Methods(), {{"OnMoveCandying", with(&Tile::OnMoveCandying)},
                           {"OnMoveCandyComplete", with(&Tile::OnMoveCandyComplete)}});
  return table;
}
