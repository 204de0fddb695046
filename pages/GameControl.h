#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Value.h"

class CEvent;
class FlowAds;
class IntervalTimer;
class MusicManage;
class ScreenAdaptation;
class SoundManage;

// The root controller of the game's one scene: starts the game when it first becomes active,
// owns the page on screen and switches pages with a horizontal camera slide, holds the sound and
// music players every page uses, and uploads pending results when the application loses focus.
class GameControl : public engine::Component {
 public:
  // Page numbers; entry n - 1 of Pages is the page of number n.
  static int MENU_INDEX;
  static int MAIN_INDEX;
  static int HELP_INDEX;
  static int HIGH_INDEX;
  // The page being shown or moved to.
  static int GAME_STATE;
  // The page shown before the last change.
  static int GAME_BEFORE_STATE;
  // Puts the page numbers back to their start values (tests start clean).
  static void Reset();

  // The bridge templates, one per platform (set in the scene).
  engine::Template AndInterface;
  engine::Template IpInterface;
  // The cross-promotion banner; none until the banner exists, and the calls into it do nothing.
  engine::Ref<engine::SceneObject> FlowAdsObject;
  // The page templates in page-number order (set in the scene).
  std::vector<engine::Template> Pages;
  // The camera's screen fitting; its object is what slides.
  engine::Ref<ScreenAdaptation> CameraObject;
  engine::Ref<MusicManage> Music;
  engine::Ref<SoundManage> Sound;
  // The banner's component, or nullptr when there is none.
  FlowAds* Banner() const;
  // The page being left; set only during a change.
  engine::Ref<engine::SceneObject> PreGameView;
  // The page being shown or moved to.
  engine::Ref<engine::SceneObject> CurGameView;
  // A timer the online-configuration answer may clear; none unless someone sets it.
  engine::Ref<IntervalTimer> UpdateEventTimer;

  // First activation: the start-up sequence, ending with the menu shown at once.
  void Start() override;
  // Focus lost: uploads pending results. Regaining focus does nothing.
  void OnApplicationFocus(bool focused) override;
  // Quit: uploads pending results.
  void OnApplicationQuit() override;

  // Moves forward to a page; it comes in from the right. Para none means an empty table.
  void GoToPage(int Page_id, engine::ParamsPtr Para = nullptr);
  // Moves back to a page; it comes in from the left.
  void BackToPage(int Page_id, engine::ParamsPtr Para = nullptr);
  // "menu" goes back to the menu; any other text does nothing.
  void BackChangePage(const std::string& page, engine::ParamsPtr Para = nullptr);
  // move 1 slides towards MoveDirect; anything else finishes the change at once.
  void ChangeScene(int move, const std::string& MoveDirect, engine::ParamsPtr Para);
  // "Come" slides the new page in from the right, "Back" from the left; other values do nothing.
  void MoveScene(const std::string& direct, engine::ParamsPtr Para);
  // Called by name when the slide ends: finishes the change.
  void ChangeSceneComplete(engine::ParamsPtr Para);
  // Disposes the page being left, if any.
  void ChearBeforeScene();
  // Initialises the page being shown with this controller, GAME_STATE and Para.
  void InitCurentScene(engine::ParamsPtr Para);
  // For a level-selection control: starts the game screen at level lev.
  void LevelSelectHandle(int lev);
  // Data handler of "Event_UpdateComplete": a good answer with the banner ad unit set clears
  // UpdateEventTimer.
  void UpdateQuorOnlineComplete(CEvent& C_data);

  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }

 private:
  void UploadPending();
  engine::SceneObject* cameraObject() const;
};
