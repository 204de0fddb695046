/*
 * Shows a score through a chain of three stages, each started by the end of the one before: the
 * grow tween calls ScoreShow, updateFrame counts the drift steps, and the shrink tween calls
 * Dispose. The tweens find these methods by name, so the strings must match Methods.
 */
#include "effects/PopScore_style.h"

#include "display/GameScoreScript.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

const engine::MethodTable& PopScore_style::Methods() {
  static const engine::MethodTable table = engine::MethodTable::Of<PopScore_style>(
      &Sprite::Methods(),
      {{"ScoreShow", [](PopScore_style& p, const engine::Value&) { p.ScoreShow(); }},
       {"updateFrame", [](PopScore_style& p, const engine::Value&) { p.updateFrame(); }},
       {"Dispose", [](PopScore_style& p, const engine::Value&) { p.Dispose(); }}});
  return table;
}

void PopScore_style::init(int score) {
  if (GameScoreScript* txt = Txt.get()) {
    txt->init();
    txt->setNumber(score);
  }
  // The drift goes on from this height, so the score must be placed before init.
  y2 = gameObject().position().y;
  DalayTime = 0.05f;
  engine::Tween::ScaleFrom(gameObject(),
                           {{"scale", engine::Vec3{0, 0, 0}},
                            {"easeType", "easeOutBack"},
                            {"time", 0.3f},
                            {"oncompletetarget", engine::Ref<engine::SceneObject>(&gameObject())},
                            {"oncomplete", "ScoreShow"}});
}

void PopScore_style::ScoreShow() { onEnterFrame("updateFrame"); }

void PopScore_style::updateFrame() {
  // The rise is cut before it is used: 0.0146 on the first step, about 0.149 in total after
  // twelve.
  yJian -= Jian_add;
  y2 += yJian;
  const engine::Vec3 at = gameObject().position();
  gameObject().SetPosition({at.x, y2, 0});
  frame += 1;

  // The scale falls between 0.9 and 1.05 and alpha between 0.9 and 1.
  if (frame >= 9 && frame <= 11) {
    const float factor = 0.95f + engine::Random::Range(-0.05f, 0.1f);
    alpha(0.95f + engine::Random::Range(-0.05f, 0.05f));
    gameObject().SetLocalScale({factor, factor, factor});
  } else if (frame == 12) {
    // The handler comes off first, so the drift stops while the score shrinks.
    RemoveEnterFrame();
    engine::Tween::ScaleTo(gameObject(),
                           {{"scale", engine::Vec3{0, 0, 0}},
                            {"easeType", "easeInBack"},
                            {"time", 0.3f},
                            {"oncompletetarget", engine::Ref<engine::SceneObject>(&gameObject())},
                            {"oncomplete", "Dispose"}});
  }
}

void PopScore_style::Dispose() { Sprite::Dispose(); }
