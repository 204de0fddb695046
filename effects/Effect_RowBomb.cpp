/*
 * Plays a 0.4 s blast stepped by an interval timer instead of enter-frame calls. init makes the
 * timer and the flash under the blast and starts the timer, which reaches OnMoveFonting by its
 * name in Methods; that stretches and fades the flash and sends off a spark. Completion runs
 * Dispose. The blast must be placed before init, which puts the flash at its position.
 */
#include "effects/Effect_RowBomb.h"

#include <string>

#include "display/Motion.h"
#include "effects/Effect_starDis.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "events/IntervalTimer.h"

const engine::MethodTable& Effect_RowBomb::Methods() {
  static const engine::MethodTable table = engine::MethodTable::Of<Effect_RowBomb>(
      &Sprite::Methods(),
      {{"OnMoveFonting",
        [](Effect_RowBomb& b, const engine::Value& v) { b.OnMoveFonting(v.AsParams()); }},
       {"OnMoveFontComplete",
        [](Effect_RowBomb& b, const engine::Value& v) { b.OnMoveFontComplete(v.AsParams()); }},
       {"Dispose", [](Effect_RowBomb& b, const engine::Value&) { b.Dispose(); }}});
  return table;
}

void Effect_RowBomb::init(int Direct) {
  Bomb_direct = Direct;
  if (engine::SceneObject* obj = TimerLink.Instantiate(&gameObject())) {
    obj->SetName("Timer_" + std::to_string(IntervalTimer::ID));
    moving2 = obj->GetComponent<IntervalTimer>();
    if (moving2) moving2->ClearInterval();
  }
  const engine::Vec3 at = gameObject().position();
  if (engine::SceneObject* flash = RowBomb_BG_link.Instantiate(&gameObject(), {at.x, at.y, 0})) {
    // Turned a quarter, the flash still stretches along its own x, so the scaling needs no
    // separate case for columns.
    if (Bomb_direct == 2) flash->SetRotation(90);
    RowBomb_BG_Obj = flash->GetComponent<Sprite>();
  }
  auto table = std::make_shared<engine::Params>();
  if (IntervalTimer* timer = moving2.get())
    timer->StartIntervalLoopInTimer("OnMoveFonting", table, &gameObject(), "OnMoveFontComplete",
                                    table, 0.4, 0);
}

// With v = value - 1 the factor is v * v * (2v + 1) + 1: 0 at value 0, already 1 at 0.5, about
// 1.04 at two thirds and 1 again at the end.
float Effect_RowBomb::easeOutBack(float start, float end, float value) {
  const float v = value - 1;
  return start + (end - start) * (v * v * (2 * v + 1) + 1);
}

void Effect_RowBomb::OnMoveFonting(const engine::ParamsPtr& Para) {
  const float p = Para ? Para->GetFloat("Percent") : 0;
  Sprite* flash = RowBomb_BG_Obj.get();
  if (flash && p > 0.6f) flash->alpha((1 - p) / 0.6f);
  const float e = easeOutBack(0, 1, p);

  // x is drawn before y whichever way the blast runs.
  const bool along_x = Bomb_direct == 1;
  // Along the axis the reach grows with e to about 3 units either side; across it the spark strays
  // from -0.25 to 0.05.
  const float dx =
      along_x ? engine::Random::Range(-3 * e, 3 * e) : engine::Random::Range(-0.25f, 0.05f);
  const float dy =
      along_x ? engine::Random::Range(-0.25f, 0.05f) : engine::Random::Range(-3 * e, 3 * e);
  const float along = along_x ? dx : dy;
  const engine::Vec3 at = gameObject().position();
  CreateDisStar(at.x + dx, at.y + dy, along > 0 ? 0.06f : -0.06f);

  if (flash)
    flash->gameObject().SetLocalScale(
        {InitScaleX - e * (InitScaleX - MaxScaleX), InitScaleY - e * (InitScaleY - MaxScaleY), 0});
}

void Effect_RowBomb::OnMoveFontComplete(const engine::ParamsPtr&) { Dispose(); }

void Effect_RowBomb::CreateDisStar(float tmp_x, float tmp_y, float pow_add) {
  if (Motion::Reduced()) return;
  engine::SceneObject* o = StarDis_link.Instantiate(gameObject().parent(), {tmp_x, tmp_y, 0});
  // For a spark, power_direct 1 means y and other values x, the reverse of Bomb_direct's
  // numbering. ShowPer 0 still drops the spark when its draw is 0, one time in ten.
  if (Effect_starDis* spark = o ? o->GetComponent<Effect_starDis>() : nullptr)
    spark->init(engine::Params::Make({{"Type", 1},
                                      {"ShowPer", 0},
                                      {"power_direct", Bomb_direct == 1 ? 2 : 1},
                                      {"power_add", pow_add}}));
}

void Effect_RowBomb::Dispose() {
  if (Sprite* flash = RowBomb_BG_Obj.get()) flash->gameObject().Destroy();
  RowBomb_BG_Obj.reset();
  Sprite::Dispose();
}
