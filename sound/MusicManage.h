#pragma once
#include "sound/SoundBase.h"

// The background-music player: its audio source holds the music, which plays on its own from
// the start of the scene; the game only mutes and unmutes it.
class MusicManage : public SoundBase {
 public:
  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }
};
