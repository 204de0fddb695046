/*
 * Describes the page on screen as JSON for the driver's dump. Register hands over callbacks rather
 * than values, so a section shows the state at the time it is read. The window and level callbacks
 * hold the scene by reference, so it has to outlive their use.
 */
#include "app/PageDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/driver/DumpSections.h"
#include "game_screen/GameTimer.h"
#include "game_screen/MainPage.h"
#include "pages/GameControl.h"
#include "windows/WindowsBase.h"

namespace {

std::string ClassName(const WindowsBase& w) {
  const char* raw = typeid(w).name();
  int status = 0;
  // The demangled name is allocated with malloc, so it is released with std::free, after the
  // return has copied it. If demangling fails, the raw name serves instead.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? name.get() : raw;
}

void CollectWindows(engine::SceneObject* o, std::vector<WindowsBase*>& out) {
  // An inactive or dying object hides its whole subtree, not just its own windows.
  if (!o->activeSelf() || o->destroyPending()) return;
  for (WindowsBase* w : o->GetComponents<WindowsBase>()) out.push_back(w);
  for (size_t i = 0; i < o->childCount(); ++i) CollectWindows(o->child(i), out);
}

MainPage* GameScreen(const engine::Scene& scene) {
  engine::SceneObject* o = scene.Find("MainPage");
  return o ? o->GetComponent<MainPage>() : nullptr;
}

}  // namespace

void PageDump::Register(engine::Scene& scene) {
  engine::DumpSections::Register("page", [] { return page(); });
  engine::DumpSections::Register("windows", [&scene] { return windows(scene); });
  engine::DumpSections::Register("level", [&scene] { return level(scene); });
}

nlohmann::json PageDump::page() { return GameControl::GAME_STATE; }

nlohmann::json PageDump::windows(const engine::Scene& scene) {
  std::vector<WindowsBase*> found;
  for (size_t i = 0; i < scene.rootCount(); ++i) CollectWindows(scene.root(i), found);
  nlohmann::json out = nlohmann::json::array();
  // The registry knows the opening order; windows not (yet) in it follow in scene order.
  std::vector<WindowsBase*> ordered;
  // A matched window's slot is set to null through the reference, so it cannot be listed twice and
  // the loop below adds just the rest. Ids without a collected window are passed over. With the
  // registry at 7, 3 and the scene order 3, 5, 7, the result is 7, 3, 5.
  for (int id : WindowsBase::WinsPool)
    for (WindowsBase*& w : found)
      if (w && w->Id == id) {
        ordered.push_back(w);
        w = nullptr;
        break;
      }
  for (WindowsBase* w : found)
    if (w) ordered.push_back(w);
  for (WindowsBase* w : ordered) out.push_back({{"class", ClassName(*w)}, {"id", w->Id}});
  return out;
}

nlohmann::json PageDump::level(const engine::Scene& scene) {
  MainPage* p = GameScreen(scene);
  // Becomes a JSON null, not an empty object.
  if (!p) return nullptr;
  const GameTimer* t = p->gameTimer.get();
  return {{"number", p->_level},
          {"score", p->score()},
          {"tmpScore", p->tmpScore},
          {"high", p->levelHigh()},
          {"time", t ? t->timer() : 0.0f},
          {"tiles", p->play.endCount},
          {"playing", p->play._isGame && p->play.can_select},
          {"paused", p->play.isPause},
          {"ended", p->play.isGameEnd}};
}
