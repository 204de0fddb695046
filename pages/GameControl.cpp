/*
 * Runs the start-up sequence and the page changes. A change hands CurGameView over to PreGameView,
 * sets GAME_STATE and lets MoveScene create the new page beside the old one and slide the camera
 * to it. The end of the tween calls ChangeSceneComplete by name, and ChangeScene then disposes of
 * the old page, brings the new page and the camera back to the centre and initialises the page. A
 * forward move with no page to leave, or a missing camera, skips the slide and goes directly to
 * that last step.
 */
#include "pages/GameControl.h"

#include "board/LevelData.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "display/CoordinateSystem.h"
#include "display/Motion.h"
#include "display/ScreenAdaptation.h"
#include "engine/core/Log.h"
#include "engine/core/StateRegistry.h"
#include "engine/platform/Device.h"
#include "engine/tween/Tween.h"
#include "events/CEvent.h"
#include "events/IntervalTimer.h"
#include "events/UpdateEvent.h"
#include "pages/PageInterface.h"
#include "platform/AndroidInterface.h"
#include "platform/FlowAds.h"
#include "platform/IphoneInterface.h"
#include "sound/SoundManage.h"

int GameControl::MENU_INDEX = 1;
int GameControl::MAIN_INDEX = 2;
int GameControl::HELP_INDEX = 3;
int GameControl::HIGH_INDEX = 4;
int GameControl::GAME_STATE = 0;
int GameControl::GAME_BEFORE_STATE = 0;
// Back to the start values whenever all process-wide state is reset.
const engine::StateReset kGameControlReset(&GameControl::Reset);

namespace {
constexpr const char* kDebugUUID = "nwev14554";
constexpr float kSlideTime = 0.5f;
}  // namespace

// These values repeat the definitions above, so a change to one has to be made in both places.
void GameControl::Reset() {
  MENU_INDEX = 1;
  MAIN_INDEX = 2;
  HELP_INDEX = 3;
  HIGH_INDEX = 4;
  GAME_STATE = 0;
  GAME_BEFORE_STATE = 0;
}

// Lets the tween reach ChangeSceneComplete by text; the name here must equal the "oncomplete"
// value set in MoveScene.
const engine::MethodTable& GameControl::Methods() {
  static const engine::MethodTable table = engine::MethodTable::Of<GameControl>(
      nullptr, {{"ChangeSceneComplete", [](GameControl& c, const engine::Value& v) {
                   c.ChangeSceneComplete(v.AsParams());
                 }}});
  return table;
}

engine::SceneObject* GameControl::cameraObject() const {
  ScreenAdaptation* camera = CameraObject.get();
  return camera ? &camera->gameObject() : nullptr;
}

void GameControl::Start() {
  GameData::InitAry();
  if (ScreenAdaptation* camera = CameraObject.get()) camera->init();

  engine::SceneObject* bridgeObject = nullptr;
  PhoneInterface* bridge = nullptr;
  if (GameData::Platform == GameConfig::IPHONE) {
    bridgeObject = IpInterface.Instantiate(nullptr);
    if (bridgeObject) bridge = bridgeObject->GetComponent<IphoneInterface>();
  } else {
    bridgeObject = AndInterface.Instantiate(nullptr);
    if (bridgeObject) bridge = bridgeObject->GetComponent<AndroidInterface>();
  }
  // Stored even when it is nullptr, which happens if the template gives no object or the object
  // lacks the bridge component.
  GameData::GameInterface = bridge;
  if (bridge) {
    bridge->init();
    bridge->Control = this;
  } else {
    engine::Log::Write("GameControl: no phone bridge for platform " +
                       std::to_string(GameData::Platform));
  }

  // On the iPhone platform Phone_UUID is left untouched here.
  if (GameData::Platform != GameConfig::IPHONE)
    GameData::Phone_UUID = GameData::IsDebug ? kDebugUUID : engine::Device::UniqueIdentifier();

  LevelData::init();
  // The flag is process-wide, so a later Start does not run InitGameData again.
  if (!GameData::Init) {
    GameData::Init = true;
    GameData::InitGameData();
  }
  if (FlowAds* banner = Banner()) banner->Init();

  // Has to be set before MoveScene, which picks the page template by it. PreGameView is still
  // empty, so the menu appears without a slide.
  GAME_STATE = MENU_INDEX;
  MoveScene("Come", std::make_shared<engine::Params>());

  if (GameData::needUpdateOnline && bridge) {
    // The listener goes on before the request, so an answer that comes at once is not missed.
    bridge->addEventListener(
        "Event_UpdateComplete",
        DataEventHandlerFunction::Of(this, &GameControl::UpdateQuorOnlineComplete));
    bridge->UpdateOnlineConfig();
  }
}

void GameControl::GoToPage(int Page_id, engine::ParamsPtr Para) {
  PreGameView = CurGameView;
  // MoveScene creates a page only while this handle is empty; left set, the old page would be
  // taken for the new one.
  CurGameView.reset();
  GAME_BEFORE_STATE = GAME_STATE;
  GAME_STATE = Page_id;
  if (!Para) Para = std::make_shared<engine::Params>();
  MoveScene("Come", Para);
}

void GameControl::BackToPage(int Page_id, engine::ParamsPtr Para) {
  PreGameView = CurGameView;
  CurGameView.reset();
  GAME_BEFORE_STATE = GAME_STATE;
  GAME_STATE = Page_id;
  if (!Para) Para = std::make_shared<engine::Params>();
  MoveScene("Back", Para);
}

void GameControl::BackChangePage(const std::string& page, engine::ParamsPtr Para) {
  if (page == "menu") BackToPage(MENU_INDEX, std::move(Para));
}

void GameControl::ChangeScene(int move, const std::string& MoveDirect, engine::ParamsPtr Para) {
  if (move == 1) {
    MoveScene(MoveDirect, std::move(Para));
    return;
  }
  // The old page goes first, since the new one is about to take its place at x 0.
  ChearBeforeScene();
  if (engine::SceneObject* page = CurGameView.get()) page->SetPosition({0, 0, 0});
  // Page and camera return to x 0 in the same call, so the picture does not jump: with a width of
  // 640 a forward slide ends with both at 640, and both move back together. The camera keeps its
  // y, and z is set to -10.
  if (engine::SceneObject* camera = cameraObject()) {
    engine::Vec3 p = camera->position();
    camera->SetPosition({0, p.y, -10});
  }
  InitCurentScene(std::move(Para));
}

void GameControl::MoveScene(const std::string& direct, engine::ParamsPtr Para) {
  if (direct != "Come" && direct != "Back") return;
  if (!CurGameView) {
    // Page number 1 is Pages[0]. A number outside the list leaves CurGameView empty, which is
    // logged, and the later steps test for it.
    const int entry = GAME_STATE - 1;
    if (entry >= 0 && entry < static_cast<int>(Pages.size()))
      CurGameView = Pages[entry].Instantiate(&gameObject());
    if (!CurGameView) engine::Log::Write("GameControl: no page " + std::to_string(GAME_STATE));
  }
  if (direct == "Come" && !PreGameView) {
    ChangeScene(0, "Come", std::move(Para));
    return;
  }
  // The new page waits one screen width to the side and the camera travels to the same x, while
  // the old page stays where it is.
  const float x = direct == "Come" ? CoordinateSystem::Game_Width : -CoordinateSystem::Game_Width;
  if (engine::SceneObject* page = CurGameView.get()) {
    engine::Vec3 p = page->position();
    page->SetPosition({x, 0, p.z});
  }
  engine::SceneObject* camera = cameraObject();
  if (!camera) {
    // Without a camera to slide there is nothing to wait for.
    ChangeScene(0, "Come", std::move(Para));
    return;
  }
  engine::Params tween;
  tween.Set("x", x);
  // Under reduced motion the camera jumps: the change is a cut at the next tween step.
  tween.Set("time", Motion::Reduced() ? 0.0f : kSlideTime);
  tween.Set("oncompletetarget", engine::Ref<engine::SceneObject>(&gameObject()));
  // The page's parameters ride along with the tween and come back as the argument of
  // ChangeSceneComplete.
  tween.Set("oncompleteparams", Para);
  tween.Set("oncomplete", "ChangeSceneComplete");
  engine::Tween::MoveTo(*camera, tween);
}

FlowAds* GameControl::Banner() const {
  engine::SceneObject* o = FlowAdsObject.get();
  return o ? o->GetComponent<FlowAds>() : nullptr;
}

void GameControl::ChangeSceneComplete(engine::ParamsPtr Para) {
  // Move 0 selects the finishing branch; 1 would start another slide.
  ChangeScene(0, "Come", std::move(Para));
}

void GameControl::ChearBeforeScene() {
  engine::SceneObject* page = PreGameView.get();
  if (!page) {
    PreGameView.reset();
    return;
  }
  // Reached only when there is a page to leave, so the first page shown does not hide the banner.
  // A page with a PageInterface ends itself through Dispose; one without it is destroyed directly.
  if (FlowAds* banner = Banner()) banner->HideFlowAds();
  if (auto* base = page->GetComponent<PageInterface>())
    base->Dispose();
  else
    page->Destroy();
  PreGameView.reset();
}

// Runs after the slide, so what a page does in OnInit, such as attaching its button listeners,
// happens once it is in place.
void GameControl::InitCurentScene(engine::ParamsPtr Para) {
  engine::SceneObject* page = CurGameView.get();
  if (!page) return;
  if (auto* base = page->GetComponent<PageInterface>()) base->OnInit(this, GAME_STATE, Para);
}

void GameControl::LevelSelectHandle(int lev) {
  // The level is passed on twice, here and as "Level" in the page's parameters.
  LevelData::startLevel = lev;
  if (SoundManage* sound = Sound.get()) sound->PlaySound(GameConfig::ButtonClip, 1, 0);
  engine::ParamsPtr Para = std::make_shared<engine::Params>();
  Para->Set("Level", lev);
  GoToPage(MAIN_INDEX, Para);
}

void GameControl::UpdateQuorOnlineComplete(CEvent& C_data) {
  auto* update = C_data.dataAs<UpdateEvent>();
  if (!update) return;
  // The three conditions must hold together; an IAd_Unit of size 10 is still too short, 11 passes.
  if (update->state == "success" && GameData::IAd_Show == 1 && GameData::IAd_Unit.size() > 10) {
    if (IntervalTimer* timer = UpdateEventTimer.get()) timer->ClearInterval();
  }
}

void GameControl::OnApplicationFocus(bool focused) {
  if (!focused) UploadPending();
}

void GameControl::OnApplicationQuit() { UploadPending(); }

// Either reason is enough: changed gems, or a score waiting in the current mode's slot. A negative
// mode index turns into a huge size_t and fails the bounds test, so it counts as no score pending.
void GameControl::UploadPending() {
  const size_t slot = static_cast<size_t>(GameData::levelMode_Index);
  const bool scorePending =
      slot < GameData::CanSubmitToServer.size() && GameData::CanSubmitToServer[slot];
  if (GameConfig::GemChange || scorePending) GameData::SaveDataToServer();
}
