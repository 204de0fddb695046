#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "content/audio/PcmBuffer.h"
#include "engine/core/Template.h"

// The game's sounds as the scene sets them up: twelve effects and the music, rendered at start-up
// and registered with the engine's audio service under their clip ids.
class AudioContent {
 public:
  struct Effect {
    const char* id;  // the clip id, named after the sound player's field
    PcmBuffer (*render)();
  };
  // The effects in the sound player's order: ButtobClip, ClickClip, LightClip, LevelClearClip,
  // GameOverClip, HumerClip, HintClip, NoMoreClip, BombClip, FrushClip, CrushClip, CancelClip.
  static const std::vector<Effect>& Effects();
  // The clip id of the background music.
  static const char* MusicId() { return "Music"; }
  static PcmBuffer RenderMusic();
  // Every clip id: the effects in order, then the music.
  static std::vector<std::string> ClipIds();
  // The baked content folder when it holds every sound, else "" (with a log line when there is
  // a baked folder without them).
  static std::string BakedFolder();
  using Clips = std::vector<std::pair<std::string, std::vector<uint8_t>>>;
  // Every clip as WAV, read from the baked folder, or made when it is ""; touches no service, so
  // it may run on another thread.
  static Clips Load(const std::string& bakedFolder);
  // Registers every effect and the music: the baked clips when pictures come from a baked
  // folder (art::PictureBook), else rendered now; answers the seconds it took.
  static double RegisterAll();

  // The sound-effect player, an object named "Sound": an audio source and a SoundManage whose
  // twelve clips are ours.
  static engine::Template SoundPlayer();
  // The music player, an object named "Music": an audio source that loops the music from the
  // moment the object is active, and a MusicManage.
  static engine::Template MusicPlayer();
};
