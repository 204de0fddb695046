/*
 * Prepares the pause dialog and turns each button release into a flipped setting or a close. The
 * two switches write to GameData, redraw their cross through ShowOff and then ask the host page to
 * apply the change. The two exits pass a name to Hide, which comes back to the opener as a
 * WindowResult.
 */
#include "windows/PauseWin.h"

#include "data/GameData.h"
#include "display/ScreenAdaptation.h"
#include "engine/core/Random.h"
#include "windows/WindowHost.h"

void PauseWin::init() {
  if (GameData::InAdShow == 0) {
    for (auto* b : {FeedBackBtn.get(), FaceBookBtn.get()})
      if (b) b->gameObject().SetActive(false);
  }
  // The base init lifts the whole window by the clip; these stay where the design puts them.
  for (auto* o : {FeedBackBtn ? FeedBackBtn->sceneObject() : nullptr,
                  FaceBookBtn ? FaceBookBtn->sceneObject() : nullptr,
                  MusicButton ? MusicButton->sceneObject() : nullptr,
                  SoundButton ? SoundButton->sceneObject() : nullptr, PauseTxt.get()})
    MoveLocalBy(o, -ScreenAdaptation::clip_height);
  // The slide-out ends at x = -(Game_Width * -1), so the window leaves on the right, where it came
  // in.
  HideType = -1;
  IOType = 2;
  AddLabel(UFont_link, Resume ? Resume->sceneObject() : nullptr, 0, "resume", "window", 2);
  AddLabel(UFont_link, Menu ? Menu->sceneObject() : nullptr, 0, "Menu", "window", 2);
  ShowOff(SoundX.get(), !GameData::sound);
  ShowOff(MusicX.get(), !GameData::music);
  Bind(MusicButton, &PauseWin::MusicSelectHandle);
  Bind(SoundButton, &PauseWin::SoundSelectHandle);
  Bind(Resume, &PauseWin::ResumeHandle);
  Bind(Menu, &PauseWin::MenuHandle);
  WindowsBase::init();
}

// Relies on the scene layout: the plain icon must sit beside the cross under the same parent and
// be named "Icon"; without one, just the cross changes.
void PauseWin::ShowOff(engine::SceneObject* off, bool show) {
  if (!off) return;
  off->SetActive(show);
  // The crossed icon stands in for the plain one while the switch is off.
  if (engine::SceneObject* icon = off->parent() ? off->parent()->Find("Icon") : nullptr)
    icon->SetActive(!show);
}

void PauseWin::ResumeHandle() {
  PlayButtonSound();
  Hide("Resume");
}

void PauseWin::MenuHandle() {
  PlayButtonSound();
  Hide("Menu");
}

void PauseWin::MusicSelectHandle() {
  PlayButtonSound();
  // Flipped first, because the cross and the host's handler both go by the new value.
  GameData::music = !GameData::music;
  ShowOff(MusicX.get(), !GameData::music);
  if (WindowHost* host = Host()) host->MusicSelectHandle();
}

void PauseWin::SoundSelectHandle() {
  PlayButtonSound();
  GameData::sound = !GameData::sound;
  ShowOff(SoundX.get(), !GameData::sound);
  if (WindowHost* host = Host()) host->SoundSelectHandle();
}

void PauseWin::MoreHandle() {
  PlayButtonSound();
  GameData::ShowMoreGame();
}

void PauseWin::WindowsIn() {
  int r = engine::Random::Range(0, 10);
  WindowHost* host = Host();
  if (host) {
    // Range leaves out its upper bound, so r is 0 to 9: 4 to 9 ask for the recommendation, 0 to 3
    // for the rating prompt.
    if (r > 3)
      host->showTuijianApp(false);
    else
      host->ShowPopUpRate(false);
  }
  GameData::ShowInterstitial();
  if ((host = Host())) host->ShowFlowAds(60, 110);
}

void PauseWin::Dispose() {
  // Must come before the base Dispose, which clears Game and with it the way to the host.
  if (WindowHost* host = Host()) host->HideFlowAds();
  WindowsBase::Dispose();
}
