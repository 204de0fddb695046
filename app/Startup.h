#pragma once
#include "app/Options.h"
#include "engine/core/Scene.h"

// The program's services, started once before the game scene is built: settings, saved data and
// the phone side, sound clips, easing curves, sorting layers, and the dump sections of the game's
// state that do not belong to one screen.
class Startup {
 public:
  static void Services(engine::Scene& scene, const Options& options);
  // The window's sounds: announced at once, read on another thread once the first frame is out;
  // the sound device opens and the clips are registered between frames when the reading is
  // done, so neither holds up the first picture. Voices started before wait for their clip.
  static void SoundsAfterFirstFrame(engine::Scene& scene);
};
