#pragma once
#include "engine/core/Component.h"

// The design space (480 x 800 design pixels, origin top-left, y down) and its conversions to the
// centred design space (origin at the centre, y up) and to world units (100 design pixels each).
// All static; the Flash/World conversions always use the fixed design size, never the clip.
class CoordinateSystem : public engine::Component {
 public:
  static float Game_Width;
  static float Game_Height;
  static float Game_DesignW;
  static float Game_DesignH;
  static float XRatio;
  static float YRatio;
  static float Clip_width;
  static float Clip_height;

  // Puts every field back to its start value (tests start clean).
  static void Reset();

  // Design pixels to world units.
  static float getRealPos(float DesignW);
  // Design x to centred x (design pixels on both sides).
  static float FlashXToWorldX(float x);
  // Design y to centred y; the same formula as WorldYToFlashY.
  static float FlashYToWorldY(float y);
  // Centred x to design x.
  static float WorldXToFlashX(float x);
  // Centred y to design y.
  static float WorldYToFlashY(float y);
  // Records the visible design size after screen fitting and the ratios to the full design.
  static void Reinit(float ClipW, float ClipH);
  static float DesignToRealX(float dX);
  static float DesignToRealY(float dY);
};
