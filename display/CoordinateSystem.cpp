/*
 * Holds the design and visible sizes as shared static state and converts between coordinate
 * spaces. Reinit sets the clip sizes and the ratios that the DesignToReal functions apply; the
 * position conversions read the design size, so the design corner (0, 0) becomes centred (-240,
 * 400) with the start values.
 */
#include "display/CoordinateSystem.h"

#include "engine/core/StateRegistry.h"

float CoordinateSystem::Game_Width = 4.8f;
float CoordinateSystem::Game_Height = 8.0f;
float CoordinateSystem::Game_DesignW = 480.0f;
float CoordinateSystem::Game_DesignH = 800.0f;
float CoordinateSystem::XRatio = 1.0f;
float CoordinateSystem::YRatio = 1.0f;
float CoordinateSystem::Clip_width = CoordinateSystem::Game_DesignW;
float CoordinateSystem::Clip_height = CoordinateSystem::Game_DesignH;
// Back to the start values whenever all process-wide state is reset.
const engine::StateReset kCoordinateSystemReset(&CoordinateSystem::Reset);

// These values repeat the initialisers above, so a changed default has to be changed in both
// places.
void CoordinateSystem::Reset() {
  Game_Width = 4.8f;
  Game_Height = 8.0f;
  Game_DesignW = 480.0f;
  Game_DesignH = 800.0f;
  XRatio = 1.0f;
  YRatio = 1.0f;
  Clip_width = Game_DesignW;
  Clip_height = Game_DesignH;
}

float CoordinateSystem::getRealPos(float DesignW) { return DesignW / 100.0f; }

float CoordinateSystem::FlashXToWorldX(float x) { return x - Game_DesignW * 0.5f; }

float CoordinateSystem::FlashYToWorldY(float y) { return Game_DesignH * 0.5f - y; }

float CoordinateSystem::WorldXToFlashX(float x) { return Game_DesignW * 0.5f + x; }

float CoordinateSystem::WorldYToFlashY(float y) { return Game_DesignH * 0.5f - y; }

void CoordinateSystem::Reinit(float ClipW, float ClipH) {
  Clip_width = ClipW;
  Clip_height = ClipH;
  // A clip 400 wide against a design of 480 gives a ratio of 1.2; neither clip size may be 0.
  XRatio = Game_DesignW / ClipW;
  YRatio = Game_DesignH / ClipH;
}

float CoordinateSystem::DesignToRealX(float dX) { return XRatio * dX; }

float CoordinateSystem::DesignToRealY(float dY) { return YRatio * dY; }
