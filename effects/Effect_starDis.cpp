/*
 * Animates a spark by enter-frame steps once init has let it through. init draws its size, shrink,
 * drift and spin at random, hangs the chosen picture under it, then either disposes of it or
 * installs UpdateEffectBegin. The spark must be placed before init, which reads its position as
 * the base of the flight.
 */
#include "effects/Effect_starDis.h"

#include <cmath>

#include "display/Motion.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

namespace {

constexpr float kPi = 3.1415927f;

}  // namespace

const engine::MethodTable& Effect_starDis::Methods() {
  static const engine::MethodTable table = engine::MethodTable::Of<Effect_starDis>(
      &Sprite::Methods(),
      {{"UpdateEffectBegin",
        [](Effect_starDis& e, const engine::Value&) { e.UpdateEffectBegin(); }},
       {"Dispose", [](Effect_starDis& e, const engine::Value&) { e.Dispose(); }}});
  return table;
}

void Effect_starDis::init(const engine::ParamsPtr& Para) {
  if (Motion::Reduced()) return Dispose();
  const engine::Params empty;
  const engine::Params& para = Para ? *Para : empty;
  // Kept apart from the value, as 0 is a valid type.
  const bool hasType = para.Has("Type");
  const int type = para.GetInt("Type");
  const int showPer = para.Has("ShowPer") ? para.GetInt("ShowPer") : 5;
  if (para.Has("power_direct")) {
    power_direct = para.GetInt("power_direct");
    pos_add = para.GetFloat("power_add");
  }
  const float b = para.Has("Scale_begin") ? para.GetFloat("Scale_begin") : 0.25f;
  const float c = para.Has("Scale_Cha") ? para.GetFloat("Scale_Cha") : 0.16f;

  Scale = b + engine::Random::Range(-b / 2, b / 2);
  // A type with no picture would read past the list: such a spark shows nothing and goes.
  if (!hasType || type < 0 || type >= static_cast<int>(Bg.size())) return Dispose();
  const engine::Vec3 at = gameObject().position();
  BG = Bg[type].Instantiate(&gameObject(), {at.x, at.y, 0});
  Scale_add = 0.02f + engine::Random::Range(0.0f, c);
  // The extra drift takes the sign of pos_add, so it speeds the spark up without turning it round:
  // 0.06 becomes 0.06 to 0.09.
  pos_add += pos_add > 0 ? engine::Random::Range(0.0f, pos_add / 2)
                         : engine::Random::Range(pos_add / 2, 0.0f);
  Rot_add = 8 + engine::Random::Range(1.0f, 6.0f);
  gameObject().SetLocalScale({Scale, Scale, Scale});
  // The draw is 0 to 9, so showPer 5 ends six sparks in ten.
  if (engine::Random::Range(0, 10) <= showPer) return Dispose();

  const float u1 = engine::Random::Value();
  const float u2 = engine::Random::Value();
  // The sine of 0 to pi is not negative, so the start shifts up to 0.3 right and up, not left or
  // down.
  const float x = at.x + std::sin(u1 * kPi) * 0.3f;
  const float y = at.y + std::sin(u2 * kPi) * 0.3f;
  pos_tmp = power_direct == 1 ? y : x;
  gameObject().SetPosition({x, y, 0});
  onEnterFrame("UpdateEffectBegin");
}

void Effect_starDis::UpdateEffectBegin() {
  pos_tmp += pos_add;
  const engine::Vec3 at = gameObject().position();
  if (power_direct == 1)
    gameObject().SetPosition({at.x, pos_tmp, at.z});
  else
    gameObject().SetPosition({pos_tmp, at.y, at.z});
  Rot += Rot_add;
  gameObject().SetRotation(Rot);
  Scale -= Scale_add;
  gameObject().SetLocalScale({Scale, Scale, Scale});
  // From Scale 0.25 with Scale_add 0.1 the spark ends on its third step: 0.15, 0.05, -0.05.
  if (Scale < 0.01f) {
    RemoveEnterFrame();
    Dispose();
  }
}

void Effect_starDis::Dispose() { Sprite::Dispose(); }
