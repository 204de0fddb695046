#pragma once
#include <gtest/gtest.h>

#include <ctime>

#include "common/CleanState.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/publicMethods.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/PhoneActivity.h"
#include "engine/platform/PhoneMessages.h"
#include "engine/render/Overlay.h"
#include "engine/store/PrefStore.h"
#include "engine/store/Settings.h"

// Clean saved data in a memory store, a local clock the test sets, and a seeded random source.
class SavedDataFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    engine::Random::Seed(1234);
    engine::Device::SetScreenSize(480, 800);
    SetClock(2026, 6, 10, 8, 0, 0);
    publicMethods::LocalTime = [this] { return now_; };
  }

  // The local clock as calendar fields (month 1 .. 12).
  void SetClock(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    std::time_t stamp = timegm(&t);
    gmtime_r(&stamp, &now_);
  }
  // Moves the local clock on by real seconds (across days and months as a calendar does).
  void AdvanceClock(long seconds) {
    std::time_t stamp = timegm(&now_) + seconds;
    gmtime_r(&stamp, &now_);
  }

  // A new run of the program on the same saved data: statics back to their start values, then
  // the start-up calls of the scene controller.
  void StartGame() {
    GameConfig::Reset();
    GameData::Reset();
    GameData::InitAry();
    GameData::Init = true;
    GameData::InitGameData();
  }

  engine::PrefStore& prefs() { return engine::PrefStore::Current(); }

  std::tm now_{};
};
