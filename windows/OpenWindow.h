#pragma once
#include <functional>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "windows/WindowRegistry.h"
#include "windows/WindowResult.h"
#include "windows/WindowsBase.h"

// The one way a page opens a dialog: makes the window W from its registered template (or from
// link) under the opener's object, hands W the opener as the page it reports to (its Game), keeps
// the object in slot when one is given, and has closed called on the opener with the window's
// result once the window is fully out, unless the opener is gone by then (the window holds a
// handle to it, never the opener itself). The caller then calls the window's own init. A template
// that makes no W answers none, its object goes and slot is left as it was.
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

// What the opener may give to hear the result: a method of its own or a function of it, taking
// the result or not.
template <class M, class P>
concept WindowHandler = std::is_invocable_v<M, P&, WindowResult> || std::is_invocable_v<M, P&>;

// The same, with closed called on the opener once the window is fully out.
template <class W, class P, WindowHandler<P> M>
W* OpenWindow(const engine::Template& link, P& opener, M closed,
              engine::Ref<engine::SceneObject>* slot = nullptr) {
  W* w = OpenWindow<W>(link, opener, slot);
  if (w)
    w->Closed = [page = engine::Ref<P>(&opener), closed](WindowResult result) {
      P* p = page.get();
      if (!p) return;
      if constexpr (std::is_invocable_v<M, P&, WindowResult>)
        std::invoke(closed, *p, result);
      else
        std::invoke(closed, *p);
    };
  return w;
}

// Both from the template registered for W.
template <class W>
W* OpenWindow(engine::Component& opener, engine::Ref<engine::SceneObject>* slot = nullptr) {
  return OpenWindow<W>(WindowRegistry::Of<W>(), opener, slot);
}

template <class W, class P, WindowHandler<P> M>
W* OpenWindow(P& opener, M closed, engine::Ref<engine::SceneObject>* slot = nullptr) {
  return OpenWindow<W>(WindowRegistry::Of<W>(), opener, closed, slot);
}

// Disposes the window on o, when there is one (an object that is no window is destroyed), and
// clears the handle.
inline void CloseWindow(engine::Ref<engine::SceneObject>& o) {
  if (engine::SceneObject* w = o.get()) {
    if (auto* base = w->GetComponent<WindowsBase>())
      base->Dispose();
    else
      w->Destroy();
  }
  o.reset();
}
