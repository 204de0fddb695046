#pragma once
#include <functional>
#include <string>
#include <vector>

#include "display/AdapteInterface.h"
#include "display/GameButton.h"
#include "engine/core/Component.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Value.h"
#include "events/Event.h"
#include "events/EventHandlerFunction.h"
#include "windows/WindowResult.h"

class UFont;
class WindowHost;

// The base of every dialog: an id with a registry of open windows, an in-animation that ends in
// WindowsIn, an out-animation started by Hide that ends in WindowsOut with the reason (both without
// movement under reduced motion), which goes to the opener as the window's result, and disposal
// that frees the id and destroys the window's object.
class WindowsBase : public AdapteInterface {
 public:
  // Ids below this come from the pool; ids from it up stay as the opener set them.
  static constexpr int kPoolSize = 20;
  // The id a window gets when it asks the pool while the pool is empty.
  static constexpr int kNoPoolId = -1;

  // The ids free for windows whose Id is below kPoolSize.
  static std::vector<int> Ids;
  // The ids of the open windows, in the order they were opened.
  static std::vector<int> WinsPool;
  // Puts the pool back to 0..19 and empties the registry (tests start clean).
  static void Reset();
  // Number of open windows.
  static int GetWinNum();
  // Whether a window of that id is open.
  static bool Contain(int w_id);

  // The page that opened the window (a component that is also a WindowHost); set by the opener.
  engine::Ref<engine::Component> Game;
  // What the opener does with the result once the window is fully out; set by OpenWindow.
  std::function<void(WindowResult)> Closed;
  // 1 grow and shrink, 2 slide; anything else no animation (and no WindowsIn / WindowsOut).
  int IOType = 1;
  // Below kPoolSize: replaced by init with an id from the pool.
  int Id = 0;
  // The slide-out goes to world x = -Game_Width * HideType: 1 left, -1 right.
  int HideType = 1;
  // Non-zero: overshooting curves; 0: linear.
  int easeEffect = 1;

  // Registers the window, lifts it by clip_height and starts the in-animation. Called once, as
  // the last step of the subclass's own init.
  void init();
  // Runs once the window is fully in (by name, "WindowsIn").
  virtual void WindowsIn() {}
  // Starts the out-animation; WindowsOut gets Type once it is fully out.
  void Hide(const std::string& Type = "");
  // Runs once the window is fully out (by name, "WindowsOut", with the reason): by default the
  // opener hears the reason as the window's result.
  virtual void WindowsOut(const std::string& Type);
  // Hands result to Closed, once.
  void Report(WindowResult result);
  // Frees the id, unregisters, clears Game and Closed and destroys the object. Subclasses free
  // their own objects first and then call this.
  virtual void Dispose();
  // The button Escape presses: the window's close or resume button; none by default.
  virtual GameButton* EscapeButton() const { return nullptr; }

  // The opener as a WindowHost, or nullptr when it is gone or is none.
  WindowHost* Host() const;
  // The button sound through the host.
  void PlayButtonSound() const;
  // A label from labelLink made under anchor and laid out at once; nullptr without either.
  static UFont* AddLabel(const engine::Template& labelLink, engine::SceneObject* anchor, int style,
                         const std::string& text, const std::string& layer, int order,
                         float scale = 1);

  // Calls the window's handler when the button is released.
  template <class W>
  void Bind(const engine::Ref<GameButton>& button, void (W::*handler)()) {
    if (GameButton* b = button.get())
      b->addEventListener(Event::EVENT_MOUSE_UP,
                          EventHandlerFunction::Of(static_cast<W*>(this), handler));
  }
  // Switches the button's touch collider off or on (dead while the window moves in).
  static void SwitchTouch(const engine::Ref<GameButton>& button, bool on);

  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }

 protected:
  // A window destroyed with its page, without Dispose, still gives its id back.
  void OnDestroy() override;

 private:
  void Unregister();
  // Calls method with param from the next tween step without moving (reduced motion).
  void Settle(const std::string& method, const engine::Value& param);
  bool registered_ = false;
};
