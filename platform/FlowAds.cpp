/*
 * Runs a banner for one promoted app, from loading its picture to handling the tap. ShowFlowAds
 * drives it: with no loader it calls Init, which starts the download and returns, and a later call
 * shows the picture once loadCompletedHandle has set loadAds. The id asked for and the id loaded
 * are kept apart from the configured one, so that a changed configuration is noticed and a tap
 * opens the app actually pictured.
 */
#include "platform/FlowAds.h"

#include <algorithm>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "events/Event.h"
#include "events/EventHandlerFunction.h"
#include "platform/AndroidInterface.h"
#include "platform/IphoneInterface.h"

namespace {

// For the id "abc123" the key is "abc123_flowtui". A tap sets it to 1, and PhoneInterface puts it
// back to 0 when the configuration replaces that app.
std::string TappedKey() { return GameData::flowtui_appleId + "_flowtui"; }

}  // namespace

void FlowAds::Start() {
  if (engine::SceneObject* image = Image.get()) image->SetActive(false);
}

bool FlowAds::CanShow() {
  if (GameData::flowtujian_icon.empty() || GameData::flowtui_appleId.empty()) return false;
  if (GameData::ReadIntPrefs(TappedKey(), 0) == 1) return false;
  return GameData::NetAvailable != 0;
}

void FlowAds::Init() {
  if (!CanShow()) return;
  engine::SceneObject* o = UHttp_link.Instantiate(&gameObject());
  UHttp* http = o ? o->GetComponent<UHttp>() : nullptr;
  // Http stays unset here, so the next ShowFlowAds tries again.
  if (!http) return;
  Http = http;
  // The id is noted and both listeners are added before Read, so that an answer given during Read
  // would find them in place.
  requestedFor_ = GameData::flowtui_appleId;
  http->addEventListener(UHttp::EVENT_HTTP_LOCDCOMPLTE,
                         EventHandlerFunction::Of(this, &FlowAds::loadCompletedHandle));
  http->addEventListener(UHttp::EVENT_HTTP_ERROR,
                         EventHandlerFunction::Of(this, &FlowAds::loadErrorHandle));
  http->Read(GameData::flowtujian_icon + ".png", UHttp::image, true, false,
             GameData::ImageServiceHost + GameData::image_Path);
}

void FlowAds::loadCompletedHandle() {
  UHttp* http = Http.get();
  engine::SceneObject* image = Image.get();
  if (!http || !image) return;
  std::shared_ptr<const engine::Texture> picture = http->GetTexture();
  // A success with no picture leaves the banner unloaded rather than showing nothing.
  if (!picture || picture->width <= 0 || picture->height <= 0) return;
  engine::SpriteRenderer* r = image->renderer();
  if (!r) r = &image->AddRenderer();
  r->sprite = engine::SpriteFrame{};
  r->sprite.texture = picture;
  // Scales the longer side to pictureSize at 100 design pixels per unit. A picture of 168 by 120
  // with pictureSize 84 gets 168 / 0.84 = 200 pixels per unit and is drawn 0.84 units wide.
  r->sprite.pixelsPerUnit =
      static_cast<float>(std::max(picture->width, picture->height)) / (pictureSize / 100);
  r->sortingLayer = "FlowAd";
  engine::ParamsPtr pulse =
      engine::Params::Make({{"Type", 3}, {"ScaleBig", 0.08f}, {"ScaleSmall", 0.12f}});
  init(pulse);
  loadAds = true;
  loadedFor_ = requestedFor_;
}

void FlowAds::ShowFlowAds(float xx, float yy) {
  // A new configuration named another app: its picture, not the old one, goes with its page.
  if (Http && requestedFor_ != GameData::flowtui_appleId) {
    // This must come before loadAds is cleared, because HideFlowAds does nothing without it and
    // the old picture and its listener would stay.
    HideFlowAds();
    loadAds = false;
    loadedFor_.clear();
    if (UHttp* http = Http.get()) http->Dispose();
    Http.reset();
  }
  if (loadAds) {
    if (GameData::NetAvailable == 0) return;
    if (engine::SceneObject* image = Image.get()) image->SetActive(true);
    SetFlashPostion(xx, yy);
    // Repeated calls move the banner but must not add a second listener, or one tap would be
    // handled twice.
    if (GameButton* button = ImageButton.get(); button && !listening_) {
      button->addEventListener(Event::EVENT_MOUSE_UP,
                               EventHandlerFunction::Of(this, &FlowAds::PressFlowAdsHandle));
      listening_ = true;
    }
    return;
  }
  // A loader that is still set, whether loading, failed or already tapped, prevents another
  // request for the same app.
  if (!Http) Init();
}

void FlowAds::HideFlowAds() {
  if (!loadAds) return;
  if (engine::SceneObject* image = Image.get()) image->SetActive(false);
  if (GameButton* button = ImageButton.get(); button && listening_)
    button->removeEventListener(Event::EVENT_MOUSE_UP,
                                EventHandlerFunction::Of(this, &FlowAds::PressFlowAdsHandle));
  listening_ = false;
}

void FlowAds::PressFlowAdsHandle() {
  const std::string appId = loadedFor_;
  if (GameData::Platform == GameConfig::IPHONE) {
    if (auto* iphone = dynamic_cast<IphoneInterface*>(GameData::GameInterface.get()))
      iphone->OpenAppleAppPage(appId);
  } else if (auto* android = dynamic_cast<AndroidInterface*>(GameData::GameInterface.get())) {
    android->OpenGooglePlay(appId);
  }
  HideFlowAds();
  // With loadAds off and the loader kept, ShowFlowAds neither shows nor reloads this app; the
  // saved mark does the same through CanShow after a restart.
  loadAds = false;
  GameData::SaveIntPrefs(appId + "_flowtui", 1);
}
