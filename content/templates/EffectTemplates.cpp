/*
 * Builds the templates from which star rings, score effects, the combo tip, removal bursts, link
 * trails and row blasts are instantiated. Pictures and child templates are made up front, when a
 * template is asked for; its lambda later creates the object, adds components and fills their
 * fields. Effects nest: TrailLine1 holds TrailLine, which holds TrailHead and StarDis. Counters
 * are instantiated with their parent, while other child templates are left in a component's field.
 * Pictures in function statics are drawn once and shared by later templates.
 */
#include "content/templates/EffectTemplates.h"

#include <memory>
#include <string>

#include "content/anim/EffectArt.h"
#include "content/anim/KeepInArea.h"
#include "content/art/ArtScale.h"
#include "content/art/DrawShapes.h"
#include "content/templates/ClearArea.h"
#include "content/templates/CounterTemplates.h"
#include "display/GameScoreScript.h"
#include "display/ScreenAdaptation.h"
#include "effects/ComboTxt.h"
#include "effects/EffectTip.h"
#include "effects/Effect_RowBomb.h"
#include "effects/Effect_StarRadius.h"
#include "effects/Effect_starDis.h"
#include "effects/FlyScore_style.h"
#include "effects/PopScore_style.h"
#include "effects/RemoveExplision.h"
#include "effects/Star_Small.h"
#include "effects/TrailLine1.h"
#include "effects/TrailLine_style.h"
#include "effects/clearAnim.h"
#include "engine/core/Scene.h"
#include "events/IntervalTimer.h"

namespace templates {
namespace {

using TexturePtr = std::shared_ptr<const engine::Texture>;

// Returns the new renderer so that the caller can change it further, as ScoreEffect does with the
// glow's alpha. pixelsPerUnit is how many texture pixels fill one world unit, so a smaller value
// draws larger: half of art::kPixelsPerUnit doubles the size. The texture may be null, as in
// StarRadius_link.
engine::SpriteRenderer& Picture(engine::SceneObject& o, TexturePtr texture, int order,
                                float pixelsPerUnit = art::kPixelsPerUnit) {
  engine::SpriteRenderer& r = o.AddRenderer();
  r.sprite.texture = std::move(texture);
  r.sprite.pixelsPerUnit = pixelsPerUnit;
  r.sortingLayer = kEffectLayer;
  r.sortingOrder = order;
  return r;
}

// One glow serves both the flying and the popping scores: the first call draws it and later calls
// return the same texture.
const TexturePtr& ScoreGlow() {
  static const TexturePtr glow = art::MakeGlowDot(84, art::Hex(0xFFB020));
  return glow;
}

// Settings common to the score digits and the combo number. The digits share the effect layer with
// the glow or banner behind them, so order alone decides which is on top.
CounterSetup ScoreDigits(const std::string& name, int wei, const std::string& align, float sale,
                         int order) {
  CounterSetup setup;
  setup.objectName = name;
  setup.Name = "ScoreNum";
  setup.wei = wei;
  setup.align = align;
  setup.Sale = sale;
  setup.SortName = kEffectLayer;
  setup.SortId = order;
  return setup;
}

// A score effect root with its glow and a counter child wired into its Txt field.
template <class Effect>
engine::Template ScoreEffect(const std::string& name, const art::ArtSet& art,
                             void (*wire)(Effect&)) {
  // One order above the glow (21 over 20), so the digits draw over it.
  CounterSetup digits = ScoreDigits("Txt", 5, "center", 0.9f, kFlyScoreOrder + 1);
  digits.pictures = "PopNum";
  engine::Template counter = CounterTemplate(art, digits);
  // Asked for with the template, so the bake has it.
  const TexturePtr glowPicture = ScoreGlow();
  // The copy capture also copies the string behind the name reference, so the template may outlive
  // the arguments of this call.
  return engine::Template(name, [=](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create(name, parent);
    engine::SpriteRenderer& glow = Picture(*o, glowPicture, kFlyScoreOrder);
    glow.color = {1, 1, 1, 0.55f};
    Effect* effect = o->AddComponent<Effect>();
    // If the counter yields no object, Txt keeps its default and the effect is still returned.
    if (engine::SceneObject* txt = counter.Instantiate(o))
      effect->Txt = txt->GetComponent<GameScoreScript>();
    // Runs last, once Txt is set; null means the effect has no further fields to fill, as for
    // PopScore.
    if (wire) wire(*effect);
    return o;
  });
}

// Puts the effect's own component, added by holder, and a SparkleBurst on the same object. Unlike
// wire in ScoreEffect, holder is called without a null check, so a function must be passed. Each
// instance gets its own copy of style, so changing it on one burst leaves the others alone.
engine::Template Burst(const std::string& name, const anim::BurstStyle& style,
                       void (*holder)(engine::SceneObject&)) {
  // Drawn with the templates, not at the first removal in play.
  const anim::BurstPictures pictures = BurstPictures();
  return engine::Template(name, [=](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create(name, parent);
    holder(*o);
    anim::SparkleBurst* burst = o->AddComponent<anim::SparkleBurst>();
    burst->style = style;
    burst->pictures = pictures;
    return o;
  });
}

}  // namespace

engine::Template Star_Small_link() {
  // Being static, the texture is used by the lambda without a capture, and all the stars share it.
  static const TexturePtr star = art::MakeStarSprite();
  // Drawn at twice the art's size: the ring shows its stars at 0.3 and its centre at 0.5.
  return engine::Template("Star_Small", [](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create("Star_Small", parent);
    Picture(*o, star, kStarOrder, art::kPixelsPerUnit / 2);
    o->AddComponent<Star_Small>();
    return o;
  });
}

engine::Template StarRadius_link() {
  engine::Template star = Star_Small_link();
  return engine::Template("StarRadius", [star](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create("StarRadius", parent);
    // No picture of its own: the renderer only carries the layer the creator gives it.
    Picture(*o, nullptr, kStarOrder);
    // Only the template is handed over; no star is created together with the ring object.
    o->AddComponent<Effect_StarRadius>()->StarObj = star;
    return o;
  });
}

engine::Template FlyScore_link(const art::ArtSet& art) {
  // The lambda captures nothing, so it converts to the plain function pointer ScoreEffect takes.
  // The timer template is asked for at each instantiation, not when this template is built.
  return ScoreEffect<FlyScore_style>(
      "FlyScore", art, [](FlyScore_style& fly) { fly.TimerLink = IntervalTimer::TimerTemplate(); });
}
engine::Template FlyScore_link() { return FlyScore_link(art::Art()); }

engine::Template PopScore_link(const art::ArtSet& art) {
  return ScoreEffect<PopScore_style>("PopScore", art, nullptr);
}
engine::Template PopScore_link() { return PopScore_link(art::Art()); }

engine::Template ComboTxt_link(const art::ArtSet& art) {
  // The digits share the banner's order and come after it, so a newer tip over a fading one
  // covers the old number too.
  engine::Template counter =
      CounterTemplate(art, ScoreDigits("Txt", 3, "left", anim::kComboTipShown, kComboTipOrder));
  return engine::Template("ComboTxt", [counter](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create("ComboTxt", parent);
    ComboTxt* combo = o->AddComponent<ComboTxt>();
    // The y offset cancels the lift made by init: with a clip_height of 0.3 the object starts 0.3
    // lower and ends at 0.01 x kComboTipShown. The x place is multiplied by kComboTipShown, as the
    // banner's size is, so the number keeps its place if that constant changes.
    if (engine::SceneObject* txt = counter.Instantiate(o)) {
      // init lifts the number's object by clip_height; its digits stay on the banner.
      txt->SetLocalPosition({anim::kComboNumberX * anim::kComboTipShown / 100,
                             0.01f * anim::kComboTipShown - ScreenAdaptation::clip_height, 0});
      combo->Txt = txt->GetComponent<GameScoreScript>();
    }
    return o;
  });
}
engine::Template ComboTxt_link() { return ComboTxt_link(art::Art()); }

engine::Template Comobtip_link(const art::ArtSet& art) {
  // The banner takes nothing from art, so one picture serves every art set; only the number's
  // digits depend on it.
  static const TexturePtr banner = anim::MakeComboTipPicture();
  engine::Template number = ComboTxt_link(art);
  return engine::Template("Comobtip", [number](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create("Comobtip", parent);
    // Dividing by kComboTipShown shows the banner at that scale: a value of 0.5 would double the
    // pixels per unit and halve the banner.
    Picture(*o, banner, kComboTipOrder, art::kPixelsPerUnit / anim::kComboTipShown);
    EffectTip* tip = o->AddComponent<EffectTip>();
    tip->Timer_link = IntervalTimer::TimerTemplate();
    tip->EffectTxt_link = number;
    // On the game screen the banner and its number are drawn below the timer bar, clear of the
    // bar and the counters; the tip's own place and timing stay as they are.
    o->AddComponent<anim::KeepInArea>()->ClearArea = BoardClearArea;
    return o;
  });
}
engine::Template Comobtip_link() { return Comobtip_link(art::Art()); }

const anim::BurstPictures& BurstPictures() {
  // The braces fill the fields by position, so this order (flash, ring, twinkle, star) has to
  // follow the struct's.
  static const anim::BurstPictures pictures{art::MakeGlowDot(80, art::Hex(0xFFE27A)),
                                            anim::MakeRingPicture(100, 5),
                                            anim::MakeTwinklePicture(34), art::MakeStarSprite()};
  return pictures;
}

// The plain defaults of BurstStyle are this look, so changing a default there changes this burst,
// and also the bigger one wherever ExplosionBurstStyle leaves a field unset.
anim::BurstStyle ClearBurstStyle() { return anim::BurstStyle{}; }

anim::BurstStyle ExplosionBurstStyle() {
  anim::BurstStyle style;
  // Stays within the 1.5 s stated for the RemoveExplision holder; a longer burst would outlast it.
  style.duration = 1.2f;
  style.flashSize = 1.6f;
  style.flashTime = 0.35f;
  style.rings = 2;
  style.ringFrom = 0.2f;
  style.ringTo = 1.1f;
  style.ringGap = 0.12f;
  style.sparkles = 14;
  style.reach = 0.75f;
  style.gravity = 1.4f;
  style.sparkleScale = 0.75f;
  style.tints = {{1, 0.85f, 0.35f, 1}, {1, 0.55f, 0.3f, 1}, {1, 1, 1, 1}, {1, 0.7f, 0.9f, 1}};
  return style;
}

engine::Template clearAnim_link() {
  return Burst("clearAnim", ClearBurstStyle(),
               [](engine::SceneObject& o) { o.AddComponent<clearAnim>(); });
}

engine::Template RemoveExplision_link() {
  return Burst("RemoveExplision", ExplosionBurstStyle(),
               [](engine::SceneObject& o) { o.AddComponent<RemoveExplision>(); });
}

std::vector<engine::Template> SparkPictures() {
  // A picture's position here is the spark's "Type" and its index in Effect_starDis.Bg, so
  // reordering the list changes which spark a type shows.
  static const TexturePtr pictures[] = {anim::MakeTwinklePicture(34), art::MakeStarSprite(),
                                        art::MakeGlowDot(40, art::Hex(0x7FE6FF))};
  std::vector<engine::Template> out;
  // The bound has to follow the length of pictures: a fourth one would be left out until this is
  // raised.
  for (int k = 0; k < 3; ++k) {
    // Locals let each lambda keep its own name and texture after k has gone.
    const std::string name = "Spark" + std::to_string(k);
    const TexturePtr texture = pictures[k];
    out.emplace_back(name, [name, texture](engine::Scene& scene, engine::SceneObject* parent) {
      engine::SceneObject* o = scene.Create(name, parent);
      // Twice the art's size: a spark starts at about a quarter scale.
      Picture(*o, texture, kSparkOrder, art::kPixelsPerUnit / 2);
      return o;
    });
  }
  return out;
}

engine::Template StarDis_link() {
  const std::vector<engine::Template> pictures = SparkPictures();
  return engine::Template("StarDis", [pictures](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create("StarDis", parent);
    o->AddComponent<Effect_starDis>()->Bg = pictures;
    return o;
  });
}

engine::Template TrailHead_link() {
  static const TexturePtr comet = anim::MakeTrailHeadPicture(kTrailHeadLength, kTrailHeadHeight);
  return engine::Template("TrailHead", [](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create("TrailHead", parent);
    engine::SceneObject* picture = scene.Create("Comet", o);
    Picture(*picture, comet, kTrailOrder);
    // Moves the picture left so that the head's centre falls on the parent's origin. The head is
    // as wide as the picture is high, so its centre lies (120 - 36) / 2 = 42 design pixels right
    // of the picture's middle, which is 0.42 units.
    picture->SetLocalPosition({-(kTrailHeadLength - kTrailHeadHeight) / 200, 0, 0});
    return o;
  });
}

engine::Template TrailLine_link() {
  // Both children are built once here and copied into every trail object, so making a trail draws
  // no pictures.
  engine::Template head = TrailHead_link();
  engine::Template spark = StarDis_link();
  return engine::Template("TrailLine", [=](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create("TrailLine", parent);
    TrailLine_style* trail = o->AddComponent<TrailLine_style>();
    trail->TrailHead_link = head;
    trail->StarDis_link = spark;
    return o;
  });
}

engine::Template TrailLine1_link() {
  engine::Template trail = TrailLine_link();
  return engine::Template("TrailLine1", [trail](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create("TrailLine1", parent);
    TrailLine1* line = o->AddComponent<TrailLine1>();
    line->TimerLink = IntervalTimer::TimerTemplate();
    // The trail object itself is not created here; the component holds the template for it.
    line->TrailLine_Link = trail;
    return o;
  });
}

engine::Template RowBomb_BG_link() {
  static const TexturePtr flash = anim::MakeRowFlashPicture(kRowFlashLength, kRowFlashHeight);
  return engine::Template("RowBomb_BG", [](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create("RowBomb_BG", parent);
    // Order 16 puts the flash just over a link trail (15) and under the scores (20) and sparks
    // (25).
    Picture(*o, flash, kRowBlastOrder);
    o->AddComponent<Sprite>();
    return o;
  });
}

engine::Template RowBomb_link() {
  engine::Template flash = RowBomb_BG_link();
  // The same kind of spark as the link trail's, over the same three textures, since SparkPictures
  // keeps them static.
  engine::Template spark = StarDis_link();
  return engine::Template("RowBomb", [=](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create("RowBomb", parent);
    Effect_RowBomb* blast = o->AddComponent<Effect_RowBomb>();
    blast->TimerLink = IntervalTimer::TimerTemplate();
    blast->RowBomb_BG_link = flash;
    blast->StarDis_link = spark;
    return o;
  });
}

}  // namespace templates
