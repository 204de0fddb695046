/*
 * Checks two ways of getting clean engine state: ResetAllState clears the services in place, while
 * a Services object gives its scope a fresh set and brings the earlier one back when it ends. A
 * table pairs a change to each listed service with a test for freshness, and two of the tests run
 * every row through one of these ways. The last test covers static data that registers its own
 * reset.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/CleanState.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioWav.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/driver/DumpSections.h"
#include "engine/platform/Device.h"
#include "engine/platform/PhoneActivity.h"
#include "engine/platform/PhoneMessages.h"
#include "engine/render/Overlay.h"
#include "engine/store/DataFolder.h"
#include "engine/store/PrefStore.h"
#include "engine/store/Settings.h"
#include "engine/tween/Easing.h"

namespace {

using namespace engine;

// One engine service: how a test leaves it changed, and whether it reads as a fresh start.
struct ServiceCase {
  const char* name;
  std::function<void()> change;
  std::function<bool()> fresh;
};

// The lambdas capture nothing and go through static calls, so each acts on whichever Services
// object is installed when it runs.
std::vector<ServiceCase> Cases() {
  return {
      {"log", [] { Log::Write("left over"); }, [] { return Log::Peek().empty(); }},
      {"clock",
       [] {
         Clock::Advance(0.5);
         Clock::SetPaused(true);
       },
       [] { return Clock::Now() == 0 && Clock::Frame() == 0 && !Clock::Paused(); }},
      {"random", [] { Random::Seed(99); },
       [] {
         // Drawn before the new Services takes over, so it comes from the generator under test.
         // The check uses up a draw: it can hold only once after a reset, as a second call would
         // compare a later number with a first one.
         const int first = Random::Range(0, 1 << 30);
         Services fresh;  // what a new program draws first
         return first == Random::Range(0, 1 << 30);
       }},
      {"settings", [] { Settings::Set("server", "http://127.0.0.1:1"); },
       [] { return Settings::All().empty(); }},
      {"overlay", [] { Overlay::SetToast("hello", 5); },
       [] { return Overlay::ToastText().empty(); }},
      {"dump sections", [] { DumpSections::Register("extra", [] { return nlohmann::json(1); }); },
       [] {
         nlohmann::json dump = nlohmann::json::object();
         DumpSections::Fill(dump);
         return dump.empty();
       }},
      {"phone messages", [] { PhoneMessages::Send("AndroidManager", "Call", "1"); },
       [] { return PhoneMessages::Pending() == 0; }},
      {"phone activity",
       [] {
         PhoneActivity::SetCurrent(std::make_shared<PhoneRecorder>());
         PhoneActivity::currentActivity()->onEvent("Toast", "hi");
       },
       [] { return !PhoneActivity::currentActivity() && PhoneActivity::TakeRequests().empty(); }},
      {"preference store", [] { PrefStore::Current().SetInt("GemNum", 7); },
       [] { return !PrefStore::Current().HasKey("GemNum"); }},
      {"audio",
       [] {
         // The clip must be registered before it is started; the check then wants both the clip
         // and the record of the play gone.
         Audio::RegisterClip("tick", AudioWav::Encode(std::vector<float>(80, 0.5f), 8000, 1));
         Audio::Start("tick", 1, false, 0, false);
       },
       [] { return !Audio::HasClip("tick") && Audio::PeekPlays().empty(); }},
      {"device", [] { Device::SetScreenSize(12, 34); },
       [] { return Device::ScreenWidth() == 0 && Device::ScreenHeight() == 0; }},
      {"data folder", [] { DataFolder::SetOverride("/nowhere/pairlink"); },
       [] { return DataFolder::Path() != "/nowhere/pairlink"; }},
      {"easing", [] { Easing::Register("odd", [](float, float e, float) { return e; }); },
       [] { return !Easing::Find("odd") && Easing::Find("linear"); }},
  };
}

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
};

TEST_F(ServicesTest, ResetAllStateGivesEveryServiceAFreshStart) {
  for (const ServiceCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.fresh()) << "fresh before the change";
    c.change();
    // Without this, a change that leaves no mark would let the row pass even if the reset did
    // nothing.
    ASSERT_FALSE(c.fresh()) << "the change shows";
    ResetAllState();
    EXPECT_TRUE(c.fresh());
  }
}

// A program's own services start fresh, and what it did stays with them: the services installed
// before come back untouched when it ends.
TEST_F(ServicesTest, AnInstalledServicesObjectKeepsItsStateToItself) {
  for (const ServiceCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    c.change();
    {
      // Installed from here to the end of the block; its destructor has to run before the check
      // that the earlier state is back.
      Services program;
      EXPECT_TRUE(c.fresh()) << "the program starts fresh";
    }
    EXPECT_FALSE(c.fresh()) << "the earlier state is back";
    // Clears the row's first change, which would otherwise still show in the last check and hide
    // whether the program's own change had leaked out.
    ResetAllState();
    {
      Services program;
      c.change();
    }
    EXPECT_TRUE(c.fresh()) << "the program's changes went with it";
  }
}

int g_holder = 0;
// Constructed before the tests run, which registers the lambda for ResetAllState to call.
const StateReset kHolderReset([] { g_holder = 0; });

TEST_F(ServicesTest, ResetAllStateRunsTheResetsRegisteredBesideStaticData) {
  g_holder = 5;
  ResetAllState();
  EXPECT_EQ(g_holder, 0);
}

}  // namespace
