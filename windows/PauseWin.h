#pragma once
#include "display/GameButton.h"
#include "engine/core/Template.h"
#include "windows/WindowsBase.h"

// The pause window: resume or leave for the menu, music and sound switches with their crosses,
// feedback and social buttons when ads are on. Slides in from the right and out to the right.
class PauseWin : public WindowsBase {
 public:
  engine::Template UFont_link;
  engine::Ref<GameButton> FeedBackBtn;
  engine::Ref<GameButton> FaceBookBtn;
  engine::Ref<GameButton> MusicButton;
  // Shown while music is off.
  engine::Ref<engine::SceneObject> MusicX;
  engine::Ref<GameButton> SoundButton;
  // Shown while sound is off.
  engine::Ref<engine::SceneObject> SoundX;
  engine::Ref<engine::SceneObject> PauseTxt;
  engine::Ref<GameButton> Resume;
  engine::Ref<GameButton> Menu;

  // Sets up labels, crosses and buttons, then opens the window; Game must be set.
  void init();
  // Escape resumes, as Resume does.
  GameButton* EscapeButton() const override { return Resume.get(); }
  // Resume pressed: closes with "Resume".
  void ResumeHandle();
  // Menu pressed: closes with "Menu".
  void MenuHandle();
  // Flips music, shows its cross while off, lets the page apply it.
  void MusicSelectHandle();
  // Flips sound, shows its cross while off, lets the page apply it.
  void SoundSelectHandle();
  // Shows or hides a switch's crossed icon, and its plain icon the other way.
  static void ShowOff(engine::SceneObject* off, bool show);
  // Shows the maker's other games (bound to no button).
  void MoreHandle();
  // Fully in: a popup offer, an interstitial and the cross-promotion banner.
  void WindowsIn() override;
  // Hides the banner, then the base Dispose.
  void Dispose() override;
};
