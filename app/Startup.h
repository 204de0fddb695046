#pragma once
#include <functional>

#include "app/Options.h"
#include "engine/core/Scene.h"

// The program's services, started once before the game scene is built: settings, saved data and
// the phone side, sound clips, easing curves, sorting layers, and the dump sections of the game's
// state that do not belong to one screen.
class Startup {
 public:
  // Whether the window has shown its first picture; frames run before it while the first one is
  // held back.
  using Shown = std::function<bool()>;
  static void Services(engine::Scene& scene, const Options& options, Shown shown = {});
  // The window's sounds: announced at once, read on another thread once the first picture is
  // out (`shown`; without it, once a frame has run); the sound device opens and the clips are
  // registered between frames when the reading is done, so neither holds up the first picture.
  // Voices started before wait for their clip. A page has no other thread: there the reading
  // takes a frame of its own.
  static void SoundsAfterFirstFrame(engine::Scene& scene, Shown shown = {});
};
