#pragma once
#include <string>

#include "display/BaseSpriteAnim.h"
#include "display/GameButton.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "platform/UHttp.h"

// The cross-promotion banner: a pulsing picture of the app the online configuration names,
// shown at a place on the menu, help and high-score pages and the pause window. A tap opens the
// app's store page, and that app's banner is not shown again.
class FlowAds : public BaseSpriteAnim {
 public:
  engine::Template UHttp_link;
  // The loader in use; none until Init passes its check.
  engine::Ref<UHttp> Http;
  // The touch button; it lies inside Image, so a hidden banner takes no touches.
  engine::Ref<GameButton> ImageButton;
  // The object that draws the picture.
  engine::Ref<engine::SceneObject> Image;
  // The picture has been loaded and the banner may be shown.
  bool loadAds = false;
  engine::Ref<engine::Component> Control;  // not used by the banner
  // The picture's drawn size in design pixels (its longer side).
  float pictureSize = 84;

  // Hides the picture.
  void Start() override;
  // A configured app that was not tapped yet, with the network available.
  static bool CanShow();
  // Makes the loader and asks for the picture of the configured app (cache first).
  void Init();
  // Shows the banner at a design position, with one listener on its button; loads it first when
  // there is no loader yet, and again when the configuration now names another app.
  void ShowFlowAds(float xx, float yy);
  // Hides it and removes its listener.
  void HideFlowAds();
  void loadCompletedHandle();
  void loadErrorHandle() {}
  // Opens the app's store page, hides the banner for good and remembers the tap.
  void PressFlowAdsHandle();

  // The app id the loaded picture is for.
  const std::string& loadedFor() const { return loadedFor_; }

 private:
  std::string requestedFor_, loadedFor_;
  bool listening_ = false;
};
