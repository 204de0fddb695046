#pragma once
#include "content/audio/PcmBuffer.h"

// The game's sound effects, rendered at start-up from oscillators, noise and filters. Levels are
// set for the volumes the game plays them at (the tile click and the dialogs' sounds at half).
class SoundClips {
 public:
  // A short bright tick for buttons.
  static PcmBuffer Button();
  // A soft wooden click for selecting a tile.
  static PcmBuffer Click();
  // A bright two-bell chime for a link.
  static PcmBuffer Light();
  // A brass fanfare ending on a held chord for a cleared level.
  static PcmBuffer LevelClear();
  // A falling, wah-muted phrase for game over.
  static PcmBuffer GameOver();
  // A heavy crunching thump for the hammer landing.
  static PcmBuffer Humer();
  // A rising sparkle of small bells for the hint.
  static PcmBuffer Hint();
  // A two-tone alert, played twice, for a board with no more links.
  static PcmBuffer NoMore();
  // A round pop for the bomb and for linked tiles vanishing.
  static PcmBuffer Bomb();
  // A swelling whoosh with a card riffle for the shuffle.
  static PcmBuffer Frush();
  // A smash of glassy shards over a thud for tiles crushed by the hammer or the bomb.
  static PcmBuffer Crush();
  // A short low buzz for a cancelled or wrong pair.
  static PcmBuffer Cancel();
};
