#pragma once

// What the windows ask of the page that opened them and of its scene controller while they are
// open (a window's result goes to the handler its opener gave OpenWindow). A page mixes this into
// its own component; a window keeps a handle to that component and casts, so a page that is gone
// is simply not called. Every call does nothing unless the page answers it.
class WindowHost {
 public:
  virtual ~WindowHost() = default;

  // The button sound: clip ButtonClip at volume 1 on the controller's sound player.
  virtual void PlayButtonSound() {}
  // Whether this page is the game screen (the shop reports back only to it).
  virtual bool IsGameScreen() const { return false; }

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
};
