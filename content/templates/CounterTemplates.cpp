/*
 * Makes templates for number counters: each creates an object with a GameScoreScript and fills it
 * from a CounterSetup. The public counter kinds share one helper and differ only in the effect
 * template they hand it: none, a ChangeTweenNum or a SaleTweenNum. The digit template and the
 * spacing are worked out once, when the template is made, not at each instantiation.
 */
#include "content/templates/CounterTemplates.h"

#include "content/templates/DigitTemplates.h"
#include "display/ChangeTweenNum.h"
#include "display/GameScoreScript.h"
#include "display/SaleTweenNum.h"
#include "engine/core/Scene.h"

namespace templates {

namespace {

template <class Effect>
engine::Template EffectTemplate(const std::string& name) {
  // The lambda keeps its own copy of the name, because it runs later, when the argument may be
  // gone.
  return engine::Template(name, [name](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create(name, parent);
    o->AddComponent<Effect>();
    return o;
  });
}

engine::Template Counter(const art::ArtSet& art, const CounterSetup& setup,
                         engine::Template effect) {
  engine::Template num = NumTemplate(art, setup.pictures);
  // Spacing is measured on the pictures that are drawn, so digits borrowed from another set get
  // that set's advance.
  const std::string& pictures = setup.pictures.empty() ? setup.Name : setup.pictures;
  // A numWidth above 0 is used as it stands, not multiplied by Sale. Otherwise an advance of 0.5
  // at Sale 0.52 would give 0.26.
  float width = setup.numWidth > 0 ? setup.numWidth : DigitAdvance(art, pictures) * setup.Sale;
  return engine::Template(setup.objectName, [=](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create(setup.objectName, parent);
    GameScoreScript* counter = o->AddComponent<GameScoreScript>();
    counter->num = num;
    counter->Effect_Link = effect;
    counter->Name = setup.Name;
    counter->wei = setup.wei;
    counter->SortName = setup.SortName;
    counter->SortId = setup.SortId;
    counter->showAll = setup.showAll;
    counter->align = setup.align;
    counter->numWidth = width;
    // With a width of 0.26, six fitting digits give 1.56; fitDigits 0 gives 0, for no limit.
    counter->maxWidth = float(setup.fitDigits) * width;
    counter->Sale = setup.Sale;
    return o;
  });
}

}  // namespace

engine::Template ChangeTweenNumTemplate() {
  return EffectTemplate<ChangeTweenNum>("ChangeTweenNum");
}

engine::Template SaleTweenNumTemplate() { return EffectTemplate<SaleTweenNum>("SaleTweenNum"); }

engine::Template CounterTemplate(const art::ArtSet& art, const CounterSetup& setup) {
  return Counter(art, setup, {});
}
engine::Template CounterTemplate(const CounterSetup& setup) {
  return CounterTemplate(art::Art(), setup);
}

engine::Template ChangeCounterTemplate(const art::ArtSet& art, const CounterSetup& setup) {
  return Counter(art, setup, ChangeTweenNumTemplate());
}
engine::Template ChangeCounterTemplate(const CounterSetup& setup) {
  return ChangeCounterTemplate(art::Art(), setup);
}

engine::Template SaleCounterTemplate(const art::ArtSet& art, const CounterSetup& setup) {
  return Counter(art, setup, SaleTweenNumTemplate());
}
engine::Template SaleCounterTemplate(const CounterSetup& setup) {
  return SaleCounterTemplate(art::Art(), setup);
}

}  // namespace templates
