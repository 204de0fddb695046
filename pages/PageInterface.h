#pragma once
#include <string>

#include "display/AdapteInterface.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Value.h"
#include "events/EventHandlerFunction.h"
#include "windows/WindowHost.h"
#include "windows/WindowResult.h"

class GameButton;
class GameControl;

// The base of the four pages: the link to the scene controller and the page number it gave, the
// music and sound switches, the feedback and social-page buttons, and the rating, thanks and
// recommendation popups with their pacing. The scene controller handles every page through this
// class alone, and every page answers its windows as their WindowHost.
class PageInterface : public AdapteInterface, public WindowHost {
 public:
  // Where the help and high-score pages show the banner: below their switch row, which it would
  // cover at (60, 60).
  static constexpr float kFlowAdsX = 60;
  static constexpr float kFlowAdsY = 140;
  // Seconds that must pass between two rating prompts, and between two recommendations.
  static int PopRateTime;
  static int PopTuiTime;

  // PageName "PageInterface".
  PageInterface();

  // From the scene controller after the page slid in: the page's own initialisation. This base
  // only keeps the controller and the page number.
  virtual void OnInit(engine::Ref<engine::Component> game, int PAGE_INDEX, engine::ParamsPtr Para);
  // Called by each page's own OnInit: keeps the controller and the page number.
  void OnInit(engine::Ref<engine::Component> game, int PAGE_INDEX);
  // From the scene controller as it leaves the page: what the page holds goes. This base drops
  // the controller and destroys the page's object (with its children).
  virtual void Dispose();
  // The scene controller as a GameControl; nullptr when there is none.
  GameControl* control() const;
  // The button sound, number 1 at volume 1 with no wait, on the controller's sound player.
  void PlayButtonSound() override;
  // Mutes or unmutes the controller's music player after GameData.music.
  void MusicSelectHandle() override;
  // Mutes or unmutes the controller's sound player after GameData.sound.
  void SoundSelectHandle() override;
  // A page's music switch: button sound, GameData.music flipped, its cross shown while off.
  void ToggleMusic(engine::SceneObject* cross);
  // A page's sound switch: button sound, GameData.sound flipped, its cross shown while off.
  void ToggleSound(engine::SceneObject* cross);
  // The help and high-score pages' Play: button sound, then the game screen (the mode is kept).
  void PlayHandle();
  // The help and high-score pages' Back: button sound, then back to the menu.
  void BackHandle();
  // Button sound, then the platform's feedback page.
  void FeedBackHandle() override;
  // Button sound, then the platform's social page.
  void FaceBookHandle();
  // Offers the rating prompt (iPhone only); Show skips the random chance.
  void ShowPopUpRate(bool Show) override;
  // Offers the recommendation of another app; Show skips the random chance.
  void showTuijianApp(bool Show) override;
  // The thanks message after a negative answer, unless a popup is open.
  void ShowThanksPop();
  // Whether a rating prompt may show now; stores now as its time when it may.
  bool EnablePopRate();
  // Whether a recommendation may show now; stores now as its time when it may.
  bool EnablePopTui();
  // An app is recommended and has not been viewed yet.
  bool enableTuijian();
  // Marks the recommended app viewed and opens its store page.
  void viewTuijianApp();
  // Shows the controller's cross-promotion banner at a design position / hides it.
  void ShowFlowAds(float x, float y) override;
  void HideFlowAds() override;
  // Called by the popup once it has closed: disposes it and acts on the answer.
  void PopUpCloseHandle(WindowResult ButtonName);

  // The popup on screen, at most one per page.
  engine::Ref<engine::SceneObject> PopupObj;
  // The page's initialisation has run.
  bool init = false;
  // A label the pages replace when they initialise; nothing reads it.
  std::string PageName;
  // The scene controller.
  engine::Ref<engine::Component> Control;
  // The page number given by the controller.
  int PAGE_INDEX = 0;

 protected:
  // A label of UFont_link laid out under holder in "GroundLayer", order 1.
  static void CreateTxt(const engine::Template& UFont_link, engine::SceneObject* holder, int Sytle,
                        const std::string& Txt);
  static void CreateTxt(const engine::Template& UFont_link, const engine::Ref<GameButton>& holder,
                        int Sytle, const std::string& Txt);
  static void CreateTxt(const engine::Template& UFont_link,
                        const engine::Ref<engine::SceneObject>& holder, int Sytle,
                        const std::string& Txt);
  // Shows or hides a switch's cross.
  static void ShowCross(engine::SceneObject* cross, bool show);
  // Shows each cross whose switch is off.
  static void ShowSwitchCrosses(engine::SceneObject* MusicX, engine::SceneObject* SoundX);
  // Hides the feedback and social-page buttons when in-app ads are off.
  static void HideFeedbackWithoutAds(const engine::Ref<GameButton>& FeedBackBtn,
                                     const engine::Ref<GameButton>& FaceBookBtn);
  // Hides a button with its picture and collider.
  static void HideButton(const engine::Ref<GameButton>& button);
  // Registers a "mouse_up" handler on a button, when there is one.
  static void Listen(const engine::Ref<GameButton>& button, const EventHandlerFunction& handler);

 private:
  // Shows the popup of the named dialog ("rate", "thanks" or "tuijian") as a child of the page.
  void OpenPopup(const std::string& dialog);
  bool popupOpen() const { return static_cast<bool>(PopupObj); }
};
