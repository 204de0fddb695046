#pragma once
#include "board/LevelData.h"
#include "board/publicMethods.h"
#include "data/GameConfig.h"
#include "display/BaseSpriteAnim.h"
#include "display/CoordinateSystem.h"
#include "display/ScreenAdaptation.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/tween/Easing.h"
#include "engine/web/Web.h"
#include "events/IntervalTimer.h"
#include "game_screen/SavedPlay.h"

// Puts the engine clock and log and the game's static holders back to their start values, so a
// test starts as a fresh process would. The log stops echoing: tests read it instead.
inline void ResetAllState() {
  engine::Clock::Reset();
  engine::Log::Reset();
  engine::Log::SetEcho(false);
  engine::Easing::Reset();
  GameConfig::Reset();
  CoordinateSystem::Reset();
  ScreenAdaptation::Reset();
  IntervalTimer::Reset();
  BaseSpriteAnim::Reset();
  LevelData::Reset();
  publicMethods::Reset();
  engine::Web::Reset();
  SavedPlay::Reset();
}
