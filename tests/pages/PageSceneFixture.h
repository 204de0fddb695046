#pragma once
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "board/LevelData.h"
#include "common/CleanState.h"
#include "content/audio/AudioContent.h"
#include "content/templates/PageTemplates.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/publicMethods.h"
#include "display/CoordinateSystem.h"
#include "display/GameButton.h"
#include "display/ScreenAdaptation.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioWav.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "engine/platform/Device.h"
#include "engine/platform/PhoneActivity.h"
#include "engine/store/PrefStore.h"
#include "engine/tween/Easing.h"
#include "events/IntervalTimer.h"
#include "pages/GameControl.h"
#include "pages/PageInterface.h"
#include "platform/IphoneInterface.h"

// An iPhone bridge that notes the requests the base side keeps to itself.
class RecordingIphone : public IphoneInterface {
 public:
  static std::vector<std::string>& Requests() {
    static std::vector<std::string> requests;
    return requests;
  }
  void ShowWindows(const std::string& title, const std::string& content) override {
    Requests().push_back("ShowWindows:" + title + ":" + content);
  }
  void ShowFeedBack() override { Requests().push_back("FeedBack"); }
  void ShowFaceBook() override { Requests().push_back("FaceBook"); }
};

// The game scene as the program builds it, on a fixed local time, a memory preference store, a
// recording phone and short stand-in clips, with a game screen that is a bare page.
class PageScene : public ::testing::Test {
 protected:
  // 12 March, 10:00:00 local time.
  static std::tm Noon() {
    std::tm t{};
    t.tm_mday = 12;
    t.tm_mon = 2;
    t.tm_hour = 10;
    return t;
  }

  void SetUp() override {
    ResetAllState();
    engine::Random::Seed(7);
    RecordingIphone::Requests().clear();
    localTime = Noon();
    publicMethods::LocalTime = [this] { return localTime; };
    phone = std::make_shared<engine::PhoneRecorder>();
    engine::PhoneActivity::SetCurrent(phone);
    for (const auto& e : AudioContent::Effects()) engine::Audio::RegisterClip(e.id, Tone());
    engine::Audio::RegisterClip(AudioContent::MusicId(), Tone());
  }

  static std::vector<uint8_t> Tone() {
    std::vector<float> s(800, 0.25f);
    return engine::AudioWav::Encode(s, 8000, 1);
  }

  static engine::Template BarePage() {
    return engine::Template("MainPage", [](engine::Scene& scene, engine::SceneObject* parent) {
      engine::SceneObject* o = scene.Create("MainPage", parent);
      o->AddComponent<PageInterface>();
      return o;
    });
  }

  static engine::Template IphoneBridge() {
    return engine::Template("IphoneManager", [](engine::Scene& scene, engine::SceneObject* parent) {
      engine::SceneObject* o = scene.Create("IphoneManager", parent);
      o->AddComponent<RecordingIphone>();
      return o;
    });
  }

  // Builds the scene for a screen size and runs the first frame (start-up and the menu).
  void Start(int width = 480, int height = 800) {
    engine::Device::SetScreenSize(width, height);
    scene.camera().pixelWidth = width;
    scene.camera().pixelHeight = height;
    control = templates::BuildGameScene(scene, gamePage);
    control->IpInterface = IphoneBridge();
    runner.Frame();
    runner.Frame();
  }

  engine::SceneObject* page() const { return control->CurGameView.get(); }
  template <class T>
  T* pageAs() const {
    return page() ? page()->GetComponent<T>() : nullptr;
  }
  engine::SceneObject* camera() const { return &control->CameraObject->gameObject(); }

  // A tap at the centre of a button, as a player's finger.
  void Tap(const engine::Ref<GameButton>& button) {
    ASSERT_TRUE(button) << "no such button";
    engine::Vec3 p = button->gameObject().position();
    runner.Tap({p.x, p.y});
  }
  // Runs the slide to its end and one more frame for the new page's first activation.
  void FinishSlide() {
    runner.RunFor(0.5);
    runner.Frames(2);
  }

  int LogCount(const std::string& prefix) const {
    int n = 0;
    for (const std::string& line : engine::Log::Peek()) n += line.rfind(prefix, 0) == 0;
    return n;
  }

  std::tm localTime{};
  std::shared_ptr<engine::PhoneRecorder> phone;
  // The page that Start puts behind Play: a bare page unless a test sets another.
  engine::Template gamePage = BarePage();
  engine::Scene scene;
  engine::HeadlessRunner runner{scene, 0.02};
  GameControl* control = nullptr;
};
