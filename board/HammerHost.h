#pragma once
#include <string>

#include "engine/core/Math.h"

class Tile;

// What the hammer button asks of the game screen it is on. The game screen mixes this into its
// own component; the hammer keeps a handle to that component and casts, so a gone screen reads
// as none.
class HammerHost {
 public:
  virtual ~HammerHost() = default;

  // Checks the state and charges the power-up's price; false charges nothing.
  virtual bool CanyDrag(const std::string& Name) = 0;
  // Gives the power-up's price back.
  virtual void ResumeGemsNum(const std::string& Name) = 0;
  // Whether a hammer is in the player's hand; taps on tiles wait while it is.
  virtual bool HammerInHand() const = 0;
  virtual void HammerInHand(bool inHand) = 0;
  // The tile whose 50-pixel square holds the world point, or none.
  virtual Tile* GetTileByPostion(engine::Vec3 pos) const = 0;
  // Removes tmp and another tile with its picture.
  virtual void HumerToTile(Tile& tmp) = 0;
  // Plays sound number SoundId at volume v after wait seconds.
  virtual void PlaySound(int SoundId, float v, float wait = 0) = 0;
};
