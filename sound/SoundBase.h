#pragma once
#include <map>
#include <memory>

#include "display/Sprite.h"
#include "engine/audio/AudioSource.h"
#include "sound/SoundUO.h"

// A sound player: a scene object with one audio source, mute switches, and a no-repeat throttle
// that keeps a sound from sounding again within its wait time.
class SoundBase : public Sprite {
 public:
  // Sets the Sprite defaults (DalayTime 0.018, alpha 1).
  SoundBase() = default;

  // The sounds inside their no-repeat window, by sound number; made empty on first activation.
  std::unique_ptr<std::map<int, SoundUO>> WaitHash;

  // First activation: the throttle steps every 0.02 s and starts with an empty table.
  void Start() override;
  // False while SoundId is inside its window (the sound is suppressed); otherwise opens a window
  // of WaitTime seconds for it, starts the throttle's clock if it is idle, and answers true.
  bool CheckSoundById(int SoundId, float WaitTime);
  // One step of the throttle's clock (by the enter-frame callback): lets at most one sound whose
  // window has passed out of the table, and stops the clock once the table is empty.
  void updateTime();
  // Silences the audio source; what it plays goes on silently.
  void Mute();
  void UnMute();
  // Stops the audio source and the throttle, forgetting every window.
  void Pause();
  // Starts the audio source's own clip again.
  void Resume();

  // The player's audio source, or nullptr when the object has none.
  engine::AudioSource* audio() const;

  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }
};
