/*
 * Gives the pages their shared behaviour: access to the controller, the sound and music switches,
 * feedback links, the banner, text labels and the popups. A popup request passes through the
 * checks of ShowPopUpRate or showTuijianApp, is built by OpenPopup, and ends in PopUpCloseHandle,
 * which acts on the chosen button. The settings live in GameData and the time stamps in the
 * preferences, so they are shared between pages. OnInit has to store the controller before
 * navigation, sound or the banner can work; until then, and after Dispose, those calls do nothing.
 */
#include "pages/PageInterface.h"

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/publicMethods.h"
#include "display/GameButton.h"
#include "display/UFont.h"
#include "engine/core/Log.h"
#include "events/Event.h"
#include "pages/GameControl.h"
#include "platform/AndroidInterface.h"
#include "platform/FlowAds.h"
#include "platform/IphoneInterface.h"
#include "sound/MusicManage.h"
#include "sound/SoundManage.h"
#include "windows/OpenWindow.h"
#include "windows/Popup.h"

// Intervals handed to Paced, in the unit that GetTimes and TimePassed work with. The two popups
// have separate intervals and separate stamps, so showing one doesn't delay the other.
int PageInterface::PopRateTime = 10000;
int PageInterface::PopTuiTime = 10000;

namespace {

// Gives nullptr on another platform, when no bridge exists or when the bridge is of another type,
// so callers can test the result and need no platform check of their own.
AndroidInterface* AndroidBridge() {
  if (GameData::Platform != GameConfig::ANDROID) return nullptr;
  return dynamic_cast<AndroidInterface*>(GameData::GameInterface.get());
}

IphoneInterface* IphoneBridge() {
  if (GameData::Platform != GameConfig::IPHONE) return nullptr;
  return dynamic_cast<IphoneInterface*>(GameData::GameInterface.get());
}

// The viewed mark belongs to one recommended app: for an id "abc" the key is "abc_tui". A new id
// therefore starts out as not viewed.
std::string ViewedKey() { return GameData::tujian_appId + "_tui"; }

// Whether the pacing interval passed since the stamp under key; stores now when it did.
bool Paced(const std::string& key, int interval) {
  // Being offline refuses before the stamp is touched, so the wait isn't restarted by an attempt
  // that could show nothing.
  if (GameData::NetAvailable == 0) return false;
  const int last = GameData::ReadIntPrefs(key, 0);
  const int now = publicMethods::GetTimes();
  if (!GameData::TimePassed(last, now, interval)) return false;
  // A yes also starts the next interval, so asking twice in a row normally gives true and then
  // false. Callers should ask only when everything else already allows the popup.
  GameData::SaveIntPrefs(key, now);
  return true;
}

}  // namespace

PageInterface::PageInterface() : PageName("PageInterface") {}

void PageInterface::OnInit(engine::Ref<engine::Component> game, int PAGE_INDEX, engine::ParamsPtr) {
  // The parameters are dropped here; a page that needs them has to read them in its own override.
  OnInit(game, PAGE_INDEX);
}

void PageInterface::OnInit(engine::Ref<engine::Component> game, int PAGE_INDEX) {
  Control = game;
  // The argument hides the member of the same name, so this-> is needed for the assignment to
  // reach the member.
  this->PAGE_INDEX = PAGE_INDEX;
}

void PageInterface::Dispose() {
  // From here on control() gives nullptr, so a handler that still fires can't reach the
  // controller.
  Control.reset();
  AdapteInterface::Dispose();
}

// The reference is held as a plain component, so each use casts it; an empty reference or another
// type gives nullptr.
GameControl* PageInterface::control() const { return dynamic_cast<GameControl*>(Control.get()); }

// Brings the player in line with GameData::music without changing the setting. Call it after the
// flag has its new value, as ToggleMusic does.
void PageInterface::MusicSelectHandle() {
  GameControl* control = this->control();
  MusicManage* music = control ? control->Music.get() : nullptr;
  if (!music) return;
  if (GameData::music) {
    music->UnMute();
  } else {
    music->Mute();
  }
}

void PageInterface::SoundSelectHandle() {
  GameControl* control = this->control();
  SoundManage* sound = control ? control->Sound.get() : nullptr;
  if (!sound) return;
  if (GameData::sound) {
    sound->UnMute();
  } else {
    sound->Mute();
  }
}

void PageInterface::PlayHandle() {
  PlayButtonSound();
  if (GameControl* c = control()) c->GoToPage(GameControl::MAIN_INDEX, nullptr);
}

void PageInterface::BackHandle() {
  PlayButtonSound();
  if (GameControl* c = control()) c->BackToPage(GameControl::MENU_INDEX, nullptr);
}

void PageInterface::FeedBackHandle() {
  PlayButtonSound();
  // At most one bridge matches the platform; on any other platform the button just clicks.
  if (AndroidInterface* android = AndroidBridge()) {
    android->ShowFeedBack();
  } else if (IphoneInterface* iphone = IphoneBridge()) {
    iphone->ShowFeedBack();
  }
}

void PageInterface::FaceBookHandle() {
  PlayButtonSound();
  if (AndroidInterface* android = AndroidBridge()) {
    android->ShowFaceBook();
  } else if (IphoneInterface* iphone = IphoneBridge()) {
    iphone->ShowFaceBook();
  }
}

void PageInterface::ShowPopUpRate(bool Show) {
  if (GameData::Platform != GameConfig::IPHONE) return;
  if (GameData::IsDebug)
    engine::Log::Write("ShowPopUpRate============" + GameData::RateAppId +
                       "====" + std::to_string(GameData::Rated));
  if (popupOpen()) return;
  // tuijian_Rate works as a threshold out of ten: with a value of 3, a draw of 2 goes on and a
  // draw of 3 stops. Show skips this draw but none of the other conditions.
  if (!Show && publicMethods::getRandom(0, 10) >= GameData::tuijian_Rate) return;
  // EnablePopRate stands last because it writes the time stamp; evaluated earlier, it would use up
  // the interval even when the app id is missing or the game is already rated.
  if (GameData::RateAppId.empty() || GameData::Rated == 1 || !EnablePopRate()) return;
  OpenPopup("rate");
}

void PageInterface::showTuijianApp(bool Show) {
  if (GameData::IsDebug)
    engine::Log::Write("showTuijianApp============" + GameData::RateAppId +
                       "====" + std::to_string(GameData::Rated) +
                       "===" + std::to_string(GameData::tuijian_Rate));
  if (popupOpen()) return;
  if (!Show && publicMethods::getRandom(0, 10) >= GameData::tuijian_Rate) return;
  if (GameData::tujian_icon.empty() || GameData::tujian_appId.empty()) return;
  // As with the rating popup, the pacing check comes last, so an app already viewed doesn't use up
  // the interval.
  if (GameData::ReadIntPrefs(ViewedKey(), 0) == 1 || !EnablePopTui()) return;
  OpenPopup("tuijian");
}

// Not paced or drawn by chance, since it answers a choice the player just made; it only gives way
// to a popup that is already open.
void PageInterface::ShowThanksPop() {
  if (!popupOpen()) OpenPopup("thanks");
}

bool PageInterface::EnablePopRate() { return Paced("LastPopRateTimes", PopRateTime); }

bool PageInterface::EnablePopTui() { return Paced("LastPopTuiTimes", PopTuiTime); }

// Tells whether there is a recommendation still to be viewed. Unlike showTuijianApp it leaves the
// time stamp alone, so it can be asked freely.
bool PageInterface::enableTuijian() {
  return !GameData::tujian_appId.empty() && GameData::ReadIntPrefs(ViewedKey(), 0) != 1;
}

void PageInterface::viewTuijianApp() {
  // Marked before the store page is opened, so the app counts as viewed even if no bridge is there
  // to open it.
  GameData::SaveIntPrefs(ViewedKey(), 1);
  if (GameData::Platform == GameConfig::IPHONE) {
    if (IphoneInterface* iphone = IphoneBridge()) iphone->OpenAppleAppPage(GameData::tujian_appId);
  } else if (auto* android = dynamic_cast<AndroidInterface*>(GameData::GameInterface.get())) {
    android->OpenGooglePlay(GameData::tujian_appId);
  }
}

void PageInterface::ShowFlowAds(float x, float y) {
  GameControl* control = this->control();
  if (FlowAds* banner = control ? control->Banner() : nullptr) banner->ShowFlowAds(x, y);
}

void PageInterface::HideFlowAds() {
  GameControl* control = this->control();
  if (FlowAds* banner = control ? control->Banner() : nullptr) banner->HideFlowAds();
}

void PageInterface::PopUpCloseHandle(WindowResult ButtonName) {
  // The old popup has to go first, because ShowThanksPop opens nothing while popupOpen() holds.
  CloseWindow(PopupObj);
  if (ButtonName == WindowResult::Like) {
    // Both like and nolike count as rated, which keeps ShowPopUpRate from asking again; the saved
    // copy carries that beyond this run. Closing without a choice records nothing, so the question
    // can return after the interval.
    GameData::Rated = 1;
    GameData::SaveIntPrefs("Rated", 1);
    if (IphoneInterface* iphone = IphoneBridge()) iphone->OpenRatePage();
  } else if (ButtonName == WindowResult::NoLike) {
    GameData::Rated = 1;
    GameData::SaveIntPrefs("Rated", 1);
    ShowThanksPop();
  } else if (ButtonName == WindowResult::View) {
    viewTuijianApp();
  }
}

void PageInterface::PlayButtonSound() {
  GameControl* control = this->control();
  if (SoundManage* sound = control ? control->Sound.get() : nullptr)
    sound->PlaySound(GameConfig::ButtonClip, 1, 0);
}

// Puts a bitmap-font label under holder. A missing holder, a failed instantiation or a template
// without a UFont leaves the control without text and is not reported.
void PageInterface::CreateTxt(const engine::Template& UFont_link, engine::SceneObject* holder,
                              int Sytle, const std::string& Txt) {
  if (!holder) return;
  engine::SceneObject* label = UFont_link.Instantiate(holder);
  if (UFont* font = label ? label->GetComponent<UFont>() : nullptr)
    font->init(Sytle, Txt, "GroundLayer", 1);
}

void PageInterface::CreateTxt(const engine::Template& UFont_link,
                              const engine::Ref<GameButton>& holder, int Sytle,
                              const std::string& Txt) {
  if (GameButton* button = holder.get()) CreateTxt(UFont_link, &button->gameObject(), Sytle, Txt);
}

void PageInterface::CreateTxt(const engine::Template& UFont_link,
                              const engine::Ref<engine::SceneObject>& holder, int Sytle,
                              const std::string& Txt) {
  CreateTxt(UFont_link, holder.get(), Sytle, Txt);
}

// Cross and plain icon are kept opposite: showing one hides the other. The icon is looked up by
// the name "Icon" among the cross's siblings, so renaming it in the scene would leave both
// pictures visible.
void PageInterface::ShowCross(engine::SceneObject* cross, bool show) {
  if (!cross) return;
  cross->SetActive(show);
  // The switched-off picture is the whole crossed icon: the plain one gives way to it.
  if (engine::SceneObject* icon = cross->parent() ? cross->parent()->Find("Icon") : nullptr)
    icon->SetActive(!show);
}

void PageInterface::ShowSwitchCrosses(engine::SceneObject* MusicX, engine::SceneObject* SoundX) {
  ShowCross(SoundX, !GameData::sound);
  ShowCross(MusicX, !GameData::music);
}

void PageInterface::HideFeedbackWithoutAds(const engine::Ref<GameButton>& FeedBackBtn,
                                           const engine::Ref<GameButton>& FaceBookBtn) {
  if (GameData::InAdShow != 0) return;
  HideButton(FeedBackBtn);
  HideButton(FaceBookBtn);
}

void PageInterface::HideButton(const engine::Ref<GameButton>& button) {
  if (GameButton* b = button.get()) b->gameObject().SetActive(false);
}

void PageInterface::Listen(const engine::Ref<GameButton>& button,
                           const EventHandlerFunction& handler) {
  // Handlers run on release of the button, not on press. A button the page doesn't have is
  // skipped, so pages can list their whole set without checking.
  if (GameButton* b = button.get()) b->addEventListener(Event::EVENT_MOUSE_UP, handler);
}

void PageInterface::OpenPopup(const std::string& dialog) {
  // Rows as (type, title_id, ButtonName), top to bottom.
  std::vector<poppara> rows;
  if (dialog == "rate")
    rows = {{0, 0, "", ""},
            {1, 0, "", ""},
            {2, 0, "like", ""},
            {2, 1, "nolike", ""},
            {3, 2, "close", ""}};
  else if (dialog == "thanks")
    rows = {{0, 0, "", ""}, {1, 1, "", ""}, {3, 2, "close", ""}};
  else if (dialog == "tuijian")
    rows = {{0, 2, "", ""}, {4, 0, "", ""}, {2, 3, "view", ""}, {3, 2, "close", ""}};
  // The window gets PopupObj as its slot and PopUpCloseHandle as its answer, the same pair that
  // later closes it. The rows follow through init once the window exists.
  Popup* popup = OpenWindow<Popup>(*this, &PageInterface::PopUpCloseHandle, &PopupObj);
  if (!popup) {
    engine::Log::Write("=====error====PopUp " + dialog + "=======");
    return;
  }
  popup->init(rows);
  engine::Log::Write("PopUp " + dialog + " shown");
}

void PageInterface::ToggleMusic(engine::SceneObject* cross) {
  PlayButtonSound();
  // The flag flips before the cross and the player are updated, since both take their state from
  // it. If there is no player, the setting and the picture still change.
  GameData::music = !GameData::music;
  ShowCross(cross, !GameData::music);
  MusicSelectHandle();
}

void PageInterface::ToggleSound(engine::SceneObject* cross) {
  PlayButtonSound();
  GameData::sound = !GameData::sound;
  ShowCross(cross, !GameData::sound);
  SoundSelectHandle();
}
