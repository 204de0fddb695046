/*
 * Builds the countdown bar as one object tree: the frame on the root, the fill on a mask below it,
 * the warning's pieces and the heart. The pieces are made first and then handed to the GameTimer
 * on the root through its fields.
 */
#include "content/templates/TimerBarTemplates.h"

#include "content/art/ArtScale.h"
#include "content/art/DrawIcons.h"
#include "content/art/DrawTimerBar.h"
#include "display/BaseSpriteAnim.h"
#include "engine/core/Scene.h"
#include "engine/core/Value.h"
#include "game_screen/GameTimer.h"

namespace templates {

namespace {

// Returns the new renderer so that a caller can move the sprite's pivot; the fills need it at
// their left end.
engine::SpriteRenderer& AddSprite(engine::SceneObject& o, const art::TexturePtr& texture,
                                  int order) {
  engine::SpriteRenderer& r = o.AddRenderer();
  r.sprite.texture = texture;
  r.sprite.pixelsPerUnit = art::kPixelsPerUnit;
  r.sortingLayer = kTimerBarLayer;
  r.sortingOrder = order;
  return r;
}

}  // namespace

engine::Template TimerBarTemplate(const art::ArtSet& art) {
  art::TexturePtr frame = art.timerBarFrame, fill = art.timerBarFill;
  art::TexturePtr warnFill = art::MakeTimerBarWarnFill(), warnGlow = art::MakeTimerBarWarnGlow();
  art::TexturePtr heart = art.icons.at(static_cast<int>(art::Icon::kHeart));
  return engine::Template("TimerBar", [frame, fill, warnFill, warnGlow, heart](
                                          engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* bar = scene.Create("TimerBar", parent);
    AddSprite(*bar, frame, 0);
    engine::SceneObject* mask = scene.Create("Mask", bar);
    AddSprite(*mask, fill, 1).sprite.pivot = {0, 0.5f};
    // The frame is centred on the root, so its left edge is at minus half its width. For 475
    // design pixels that is -237.5; the inset moves the fill inside the rim, and / 100 gives world
    // units.
    mask->SetLocalPosition({(art::kTimerFrameInset - art::kTimerFrameWidth / 2) / 100, 0, 0});
    // The warning's fill rides on the mask, so it shortens with the fill; its light lies round
    // the whole track.
    engine::SceneObject* warn = scene.Create("WarnFill", mask);
    // With the mask's pivot and no offset of its own, this fill starts at the same left end and
    // scales along with the mask.
    AddSprite(*warn, warnFill, 2).sprite.pivot = {0, 0.5f};
    warn->SetActive(false);
    engine::SceneObject* glow = scene.Create("WarnGlow", bar);
    AddSprite(*glow, warnGlow, 3);
    glow->SetActive(false);
    // The heart beats: a quick swell and back, then a rest.
    engine::SceneObject* marker = scene.Create("Heart", bar);
    AddSprite(*marker, heart, 4);
    // Brings the icon from its drawn size to the marker's 30 design pixels.
    const float s = kTimerHeartDesign / art::kIconDesign;
    marker->SetLocalScale({s, s, 1});
    BaseSpriteAnim* beat = marker->AddComponent<BaseSpriteAnim>();
    // The swell is multiplied by s because the marker is already scaled; it is 18 percent of the
    // shown size, not of the full picture.
    beat->init(engine::Params::Make({{"Type", 3},
                                     {"ScaleBig", s * kTimerHeartSwell},
                                     {"ScaleSmall", 0.0f},
                                     {"BigTime", 0.12f},
                                     {"SmallTime", 0.05f},
                                     {"CenterPaused", 0.7f}}));
    marker->SetName("Heart");  // init numbers it
    GameTimer* timer = bar->AddComponent<GameTimer>();
    timer->MaskObject = mask;
    timer->Heart = marker;
    timer->WarnFill = warn;
    timer->WarnGlow = glow;
    return bar;
  });
}

engine::Template TimerBarTemplate() { return TimerBarTemplate(art::Art()); }

}  // namespace templates
