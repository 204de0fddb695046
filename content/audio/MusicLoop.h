#pragma once
#include "content/audio/PcmBuffer.h"

// The background tune: sixteen bars in C major at 105 beats a minute (about 36.6 s, stereo) with a
// mallet melody and its echo, a soft pad, bass, an arpeggio in the second half and light drums.
// Everything is rendered round the loop, so the end runs into the start without a seam.
class MusicLoop {
 public:
  static constexpr int kBars = 16;
  static constexpr int kStepsPerBar = 16;
  // Frames per sixteenth note: 60 / 105 / 4 seconds, a whole number of frames at 44.1 kHz.
  static constexpr int kStepFrames = 6300;
  static PcmBuffer Render();
};
