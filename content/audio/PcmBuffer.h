#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A float sound being rendered, mono or stereo. A looping buffer folds whatever is written past
// its end back onto its start, so note tails that cross the loop point continue seamlessly.
class PcmBuffer {
 public:
  static constexpr int kRate = 44100;

  PcmBuffer(size_t frames, int channels, bool loop);
  static size_t Frames(double seconds) { return static_cast<size_t>(seconds * kRate + 0.5); }

  int channels() const { return channels_; }
  size_t frames() const { return frames_; }
  bool loop() const { return loop_; }
  double seconds() const { return static_cast<double>(frames_) / kRate; }
  // Interleaved samples.
  const std::vector<float>& samples() const { return data_; }
  float At(size_t frame, int channel) const { return data_[frame * channels_ + channel]; }

  // Adds a sample to every channel; past the end it folds round (loop) or is dropped.
  void Add(long long frame, float v) {
    const long long i = Index(frame);
    if (i < 0) return;
    for (int c = 0; c < channels_; ++c) data_[i * channels_ + c] += v;
  }
  // Adds a whole mono sound from a frame on at a gain, placed between left (-1) and right (+1);
  // a mono buffer takes it whole.
  void Mix(const std::vector<float>& sound, long long frame, float gain, float pan);
  // The left and right gains of an equal-power pan position.
  static void Pan(float pan, float gains[2]);

  // Makes the sound ready to play: DC removed, short fades at both ends of a one-shot, and the
  // level scaled so its highest peak sits at peakDb dBFS.
  void Finish(float peakDb);
  // The sound as a 16-bit PCM WAV buffer.
  std::vector<uint8_t> ToWav() const;

 private:
  long long Index(long long frame) const {
    const long long n = static_cast<long long>(frames_);
    if (frame >= 0 && frame < n) return frame;
    if (!loop_ || n == 0) return -1;
    return ((frame % n) + n) % n;
  }

  size_t frames_;
  int channels_;
  bool loop_;
  std::vector<float> data_;
};
