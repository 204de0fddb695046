#pragma once
#include <string>

#include "sound/SoundBase.h"

// The sound-effect player: twelve clips set in the scene, chosen by sound number, played once
// each on the player's audio source so that plays overlap.
class SoundManage : public SoundBase {
 public:
  // The clips, by the audio service's clip id; set in the scene.
  std::string ButtobClip;
  std::string ClickClip;
  std::string LightClip;
  std::string LevelClearClip;
  std::string GameOverClip;
  std::string HumerClip;
  std::string HintClip;
  std::string NoMoreClip;
  std::string BombClip;
  std::string FrushClip;
  std::string CrushClip;
  std::string CancelClip;

  // Plays the clip of SoundId at volume v (0..1), unless wait > 0 and the same number sounded
  // less than wait seconds ago. A number with no clip plays nothing.
  void PlaySound(int SoundId, float v, float wait);
  // Plays SoundClip once at volume v on the audio source, throttled under SoundId when wait > 0.
  void Play(const std::string& SoundClip, float v, float wait, int SoundId);
  // The clip a sound number selects; empty for a number that selects nothing.
  const std::string& ClipOf(int SoundId) const;

  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }
};
