/*
 * Measures the free band between the timer bar and the power-up buttons, from what is drawn at the
 * moment of the call, so a result goes stale once they move.
 */
#include "content/templates/ClearArea.h"

#include <algorithm>

#include "board/HammerScript.h"
#include "display/GameButton.h"
#include "engine/render/DrawnRect.h"
#include "game_screen/GameTimer.h"
#include "game_screen/MainPage.h"

namespace templates {

engine::Rect BoardClearArea(const engine::SceneObject& under) {
  constexpr float kFar = 1e6f;
  const MainPage* page = nullptr;
  for (const engine::SceneObject* o = under.parent(); o && !page; o = o->parent())
    page = o->GetComponent<MainPage>();
  // Both limits start far out and move in only for something drawn, so a missing page, timer or
  // button leaves its side open.
  float top = kFar, bottom = -kFar;
  if (page) {
    if (const GameTimer* timer = page->gameTimer.get()) {
      const engine::Rect bar = engine::DrawnTree(timer->gameObject());
      if (!engine::Empty(bar)) top = bar.y;
    }
    const engine::Component* buttons[] = {page->Frush_Button.get(), page->Humer_Button.get(),
                                          page->Search_Button.get()};
    for (const engine::Component* b : buttons) {
      // The button's own picture: the hammer it holds may be out on the board.
      const engine::Rect box = b && b->gameObject().activeInHierarchy()
                                   ? engine::DrawnRect(b->gameObject())
                                   : engine::Rect{};
      // With y up, a box's top is y + h, and the highest button decides: tops at -3.2 and -3 give
      // -3.
      if (!engine::Empty(box)) bottom = std::max(bottom, box.y + box.h);
    }
  }
  return {-kFar, bottom, 2 * kFar, top - bottom};
}

}  // namespace templates
