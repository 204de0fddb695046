/*
 * Runs the shared life of a dialog and keeps the list of open ones. init takes an id, registers it
 * and starts the in-animation, whose end calls WindowsIn by name. Hide does the same on the way
 * out, carrying the closing name to WindowsOut, which reports it to the opener. Ids and WinsPool
 * are shared by all windows, so an id taken in init has to come back through Unregister, reached
 * from both Dispose and OnDestroy. IOType and easeEffect must be set before init, which reads
 * them.
 */
#include "windows/WindowsBase.h"

#include <algorithm>
#include <utility>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "display/Motion.h"
#include "display/ScreenAdaptation.h"
#include "display/UFont.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StateRegistry.h"
#include "engine/tween/Tween.h"
#include "windows/WindowHost.h"

namespace {

std::vector<int> FullPool() {
  std::vector<int> ids;
  for (int i = 0; i < WindowsBase::kPoolSize; ++i) ids.push_back(i);
  return ids;
}

// Keeps kNoPoolId and the fixed ids of openers, such as 25, out of the free list.
bool FromPool(int id) { return id >= 0 && id < WindowsBase::kPoolSize; }

void DebugLine(const std::string& what, int id) {
  if (!GameData::IsDebug) return;
  engine::Log::Write(what + std::to_string(id) +
                     "====" + std::to_string(WindowsBase::WinsPool.size()) +
                     "===" + std::to_string(WindowsBase::Ids.size()));
}

}  // namespace

std::vector<int> WindowsBase::Ids = FullPool();
std::vector<int> WindowsBase::WinsPool;
// Back to the start values whenever all process-wide state is reset.
const engine::StateReset kWindowsBaseReset(&WindowsBase::Reset);

void WindowsBase::Reset() {
  Ids = FullPool();
  WinsPool.clear();
}

int WindowsBase::GetWinNum() { return static_cast<int>(WinsPool.size()); }

bool WindowsBase::Contain(int w_id) {
  return std::find(WinsPool.begin(), WinsPool.end(), w_id) != WinsPool.end();
}

void WindowsBase::init() {
  // The default Id of 0 is swapped for a pool id; an Id of 20 or more is kept.
  if (Id < kPoolSize) {
    if (Ids.empty()) {
      // Twenty dialogs at once means something leaks windows; open this one anyway, with an id
      // that no page asks for and that never goes back to the pool.
      Id = kNoPoolId;
    } else {
      // The upper bound is left out, so with 20 free ids at is 0 to 19. Erasing the pick keeps two
      // open windows from drawing the same id.
      int at = engine::Random::Range(0, static_cast<int>(Ids.size()));
      Id = Ids[at];
      Ids.erase(Ids.begin() + at);
    }
  }
  WinsPool.push_back(Id);
  registered_ = true;
  DebugLine("WindowsBase==init===", Id);

  // Lifted before the tween starts, so that the slide-in ends at the lifted place.
  MoveBy(&gameObject(), ScreenAdaptation::clip_height);

  const std::string curve = easeEffect != 0 ? "easeOutBack" : "linear";
  engine::Ref<engine::SceneObject> self(&gameObject());
  if ((IOType == 1 || IOType == 2) && Motion::Reduced()) {
    Settle("WindowsIn", {});
  } else if (IOType == 2) {
    engine::Tween::MoveFrom(gameObject(), {{"x", GameConfig::Game_Width},
                                           {"easeType", curve},
                                           {"time", curve == "linear" ? 0.25f : 0.5f},
                                           {"oncomplete", "WindowsIn"},
                                           {"oncompletetarget", self}});
  } else if (IOType == 1) {
    engine::Tween::ScaleFrom(gameObject(), {{"scale", engine::Vec3{0, 0, 0}},
                                            {"easeType", curve},
                                            {"time", 0.4f},
                                            {"oncompletetarget", self},
                                            {"oncomplete", "WindowsIn"}});
  }
}

void WindowsBase::Hide(const std::string& Type) {
  const std::string curve = easeEffect != 0 ? "easeInBack" : "linear";
  engine::Ref<engine::SceneObject> self(&gameObject());
  if ((IOType == 1 || IOType == 2) && Motion::Reduced()) {
    Settle("WindowsOut", Type);
  } else if (IOType == 2) {
    // HideType -1 gives +Game_Width, the side the slide-in starts from; 1 gives the opposite side.
    // With the delay, the window is out after 0.5 s on the back curve and 0.35 s on the linear
    // one.
    engine::Tween::MoveTo(gameObject(), {{"x", -(GameConfig::Game_Width * HideType)},
                                         {"easeType", curve},
                                         {"time", curve == "linear" ? 0.25f : 0.4f},
                                         {"delay", 0.1f},
                                         {"oncomplete", "WindowsOut"},
                                         {"oncompletetarget", self},
                                         {"oncompleteparams", Type}});
  } else if (IOType == 1) {
    engine::Tween::ScaleTo(gameObject(), {{"scale", engine::Vec3{0, 0, 0}},
                                          {"easeType", curve},
                                          {"time", 0.4f},
                                          {"oncompleteparams", Type},
                                          {"oncompletetarget", self},
                                          {"oncomplete", "WindowsOut"}});
  }
}

void WindowsBase::WindowsOut(const std::string& Type) { Report(ResultOf(Type)); }

void WindowsBase::Report(WindowResult result) {
  // Taken out first: the opener's answer usually disposes the window.
  std::function<void(WindowResult)> closed = std::move(Closed);
  // A moved-from function may still hold something, so it is cleared by hand; a second Report then
  // finds nothing to call.
  Closed = nullptr;
  // Has to stay the last step: the window may be disposed when this returns, so no member may be
  // used after it.
  if (closed) closed(result);
}

// Going through a tween, not a direct call, lets init or Hide return before the window's handler
// runs.
void WindowsBase::Settle(const std::string& method, const engine::Value& param) {
  // A tween that ends where the window is: nothing moves, and the window hears of its arrival or
  // leaving the way the animated one does, from the next tween step.
  engine::Tween::ScaleTo(gameObject(),
                         {{"scale", gameObject().localScale()},
                          {"time", 0.0f},
                          {"oncomplete", method},
                          {"oncompletetarget", engine::Ref<engine::SceneObject>(&gameObject())},
                          {"oncompleteparams", param}});
}

void WindowsBase::Unregister() {
  // Dispose and OnDestroy may both get here, and the id must go back once. A window that did not
  // run init still has Id 0, which another open window may hold.
  if (!registered_) return;
  registered_ = false;
  // Reset refills the pool even while windows are open, so the id may already be free; a second
  // copy could be handed to two windows.
  if (FromPool(Id) && std::find(Ids.begin(), Ids.end(), Id) == Ids.end()) Ids.push_back(Id);
  // Windows with the same fixed id each have their own entry. Removing one leaves the others
  // counted as open.
  auto it = std::find(WinsPool.begin(), WinsPool.end(), Id);
  if (it != WinsPool.end()) WinsPool.erase(it);
  DebugLine("WindowsBase==Dispose===", Id);
}

void WindowsBase::Dispose() {
  Unregister();
  // From here on Host returns nullptr, so subclasses must finish with the page before calling
  // this.
  Game.reset();
  Closed = nullptr;
  AdapteInterface::Dispose();
}

void WindowsBase::OnDestroy() {
  Unregister();
  AdapteInterface::OnDestroy();
}

// Component and WindowHost are unrelated bases of the page, so this needs a dynamic cast; it gives
// nullptr for an empty Game too.
WindowHost* WindowsBase::Host() const { return dynamic_cast<WindowHost*>(Game.get()); }

void WindowsBase::PlayButtonSound() const {
  if (WindowHost* host = Host()) host->PlayButtonSound();
}

UFont* WindowsBase::AddLabel(const engine::Template& labelLink, engine::SceneObject* anchor,
                             int style, const std::string& text, const std::string& layer,
                             int order, float scale) {
  if (!anchor || !labelLink) return nullptr;
  engine::SceneObject* o = labelLink.Instantiate(anchor);
  UFont* label = o ? o->GetComponent<UFont>() : nullptr;
  if (!label) return nullptr;
  // Set before init, which lays the text out.
  label->Scale = scale;
  label->init(style, text, layer, order);
  return label;
}

void WindowsBase::SwitchTouch(const engine::Ref<GameButton>& button, bool on) {
  if (GameButton* b = button.get())
    if (engine::BoxCollider2D* c = b->gameObject().collider()) c->enabled = on;
}

// The tweens find these handlers by string, so the names must match those given as "oncomplete" in
// init and Hide. The calls are virtual, so a subclass's override runs without its own entry.
const engine::MethodTable& WindowsBase::Methods() {
  static const engine::MethodTable table = engine::MethodTable::Of<WindowsBase>(
      &AdapteInterface::Methods(),
      {{"WindowsIn", [](WindowsBase& w, const engine::Value&) { w.WindowsIn(); }},
       {"WindowsOut", [](WindowsBase& w, const engine::Value& v) { w.WindowsOut(v.AsString()); }}});
  return table;
}
