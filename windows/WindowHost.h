#pragma once
#include <string>

#include "windows/WindowResult.h"

// What the windows ask of the page that opened them and of its scene controller. A page mixes
// this into its own component; a window keeps a handle to that component and casts, so a page
// that is gone is simply not called. Every call does nothing unless the page answers it.
class WindowHost {
 public:
  virtual ~WindowHost() = default;

  // The button sound: clip ButtonClip at volume 1 on the controller's sound player.
  virtual void PlayButtonSound() {}
  // Whether this page is the game screen (the shop reports back only to it).
  virtual bool IsGameScreen() const { return false; }

  // The pause window is fully out; Type is Resume or Menu.
  virtual void PauseWinCloseHandle(WindowResult Type) {}
  // The shop is fully out; Type is App or Close.
  virtual void CloseShopWin(WindowResult Type) {}
  // The level-complete window is fully out.
  virtual void LevelComplete_Out() {}
  // The game-over window is fully out.
  virtual void GameOverWin_out() {}
  // The no-more-link notice is fully out.
  virtual void CloseNoMore() {}
  // A popup is fully out after its button ButtonName (Like, NoLike, View or Close) was released.
  virtual void PopUpCloseHandle(WindowResult ButtonName) {}

  // The pause window flipped GameData.music / GameData.sound: apply the switch.
  virtual void MusicSelectHandle() {}
  virtual void SoundSelectHandle() {}
  // A window's feedback button was released.
  virtual void FeedBackHandle() {}
  // Offer the recommendation popup / the rating prompt; Show true skips the random chance.
  virtual void showTuijianApp(bool Show) {}
  virtual void ShowPopUpRate(bool Show) {}
  // Show the cross-promotion banner at a design position / hide it.
  virtual void ShowFlowAds(float x, float y) {}
  virtual void HideFlowAds() {}
  // The offer to continue a saved level closed: taken or declined.
  virtual void ContinueClosed(bool accepted) {}
};
