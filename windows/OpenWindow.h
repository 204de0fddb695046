#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

// The one way a page opens a dialog: makes link's object under the opener's object, hands the
// window W the opener as the page it reports to (its Game) and keeps the object in slot when one
// is given; the caller then calls the window's own init. A template that makes no W answers none,
// its object goes and slot is left as it was.
template <class W>
W* OpenWindow(const engine::Template& link, engine::Component& opener,
              engine::Ref<engine::SceneObject>* slot = nullptr) {
  engine::SceneObject* o = link.Instantiate(&opener.gameObject());
  W* w = o ? o->GetComponent<W>() : nullptr;
  if (!w) {
    if (o) o->Destroy();
    return nullptr;
  }
  if (slot) *slot = o;
  w->Game = engine::Ref<engine::Component>(&opener);
  return w;
}
