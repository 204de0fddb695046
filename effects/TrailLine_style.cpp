/*
 * Steers a trail object and its head child, then removes both after a delay. init makes the head
 * that SetHeadEulerAngles and Dispose work on, while ChangePos moves the whole object. The head is
 * held through a Ref and tested for null at each use, since it may not be there.
 */
#include "effects/TrailLine_style.h"

#include "display/Motion.h"
#include "effects/Effect_starDis.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Value.h"

const engine::MethodTable& TrailLine_style::Methods() {
  static const engine::MethodTable table = engine::MethodTable::Of<TrailLine_style>(
      nullptr, {{"Dispose", [](TrailLine_style& t, const engine::Value&) { t.Dispose(); }}});
  return table;
}

void TrailLine_style::init() { TrailHeadObj = TrailHead_link.Instantiate(&gameObject()); }

void TrailLine_style::ChangePos(float pox, float poy) { gameObject().SetPosition({pox, poy, 0}); }

void TrailLine_style::SetHeadEulerAngles(float angle) {
  if (engine::SceneObject* head = TrailHeadObj.get()) head->SetRotation(angle);
}

void TrailLine_style::ReadyToDispose() { Dispose(); }

void TrailLine_style::Dispose() {
  // This returns at once. The object stays in the scene, and the head is looked up again when the
  // delay ends.
  StartRoutine("Dispose", 0.5, [this] {
    if (engine::SceneObject* head = TrailHeadObj.get()) head->Destroy();
    TrailHeadObj.reset();
    gameObject().Destroy();
  });
}

void TrailLine_style::CreateDisStar(float tmp_x, float tmp_y, float pow_add) {
  if (Motion::Reduced()) return;
  engine::SceneObject* o = StarDis_link.Instantiate(gameObject().parent(), {tmp_x, tmp_y, 0});
  // Without an object or its Effect_starDis component the setup is skipped.
  if (Effect_starDis* spark = o ? o->GetComponent<Effect_starDis>() : nullptr)
    spark->init(engine::Params::Make({{"Type", 1},
                                      {"ShowPer", 0},
                                      {"Scale_Cha", 0.001f},
                                      {"power_direct", 1},
                                      {"power_add", pow_add}}));
}
