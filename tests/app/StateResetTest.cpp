#include <gtest/gtest.h>

#include <ctime>
#include <functional>

#include "board/LevelData.h"
#include "common/CleanState.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/SavedPlay.h"
#include "data/publicMethods.h"
#include "display/BaseSpriteAnim.h"
#include "display/CoordinateSystem.h"
#include "display/ScreenAdaptation.h"
#include "events/IntervalTimer.h"
#include "pages/GameControl.h"
#include "windows/WindowsBase.h"

namespace {

// One of the game's static holders: how a test leaves it changed, and whether it reads as a
// fresh program has it.
struct HolderCase {
  const char* name;
  std::function<void()> change;
  std::function<bool()> fresh;
};

// A local time no real clock shows: 1 January 1901.
std::tm LongAgo() {
  std::tm t{};
  t.tm_year = 1;
  t.tm_mday = 1;
  return t;
}

// A holder that is missing here or whose reset was not registered leaks from one test into the
// next, so suites pass or fail by the order they run in.
TEST(StateReset, ResetAllStatePutsEveryStaticHolderOfTheGameBack) {
  const HolderCase cases[] = {
      {"GameConfig", [] { GameConfig::GEMNUM = 40; }, [] { return GameConfig::GEMNUM == 0; }},
      {"GameData", [] { GameData::music = false; }, [] { return GameData::music; }},
      {"LevelData", [] { LevelData::startLevel = 9; }, [] { return LevelData::startLevel == 1; }},
      {"publicMethods", [] { publicMethods::LocalTime = LongAgo; },
       [] { return publicMethods::LocalTime().tm_year != 1; }},
      {"IntervalTimer", [] { IntervalTimer::ID = 12; }, [] { return IntervalTimer::ID == 0; }},
      {"CoordinateSystem", [] { CoordinateSystem::XRatio = 2; },
       [] { return CoordinateSystem::XRatio == 1; }},
      {"ScreenAdaptation", [] { ScreenAdaptation::clip_height = 0.3f; },
       [] { return ScreenAdaptation::clip_height == 0; }},
      {"BaseSpriteAnim", [] { BaseSpriteAnim::Base_Id = 3; },
       [] { return BaseSpriteAnim::Base_Id == 0; }},
      {"WindowsBase", [] { WindowsBase::WinsPool.push_back(4); },
       [] { return WindowsBase::WinsPool.empty(); }},
      {"SavedPlay", [] { SavedPlay::Offered = true; }, [] { return !SavedPlay::Offered; }},
      {"GameControl", [] { GameControl::GAME_STATE = GameControl::MAIN_INDEX; },
       [] { return GameControl::GAME_STATE == 0; }},
  };
  ResetAllState();
  for (const HolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.fresh()) << "fresh before the change";
    c.change();
    ASSERT_FALSE(c.fresh()) << "the change shows";
    ResetAllState();
    EXPECT_TRUE(c.fresh());
  }
}

}  // namespace
