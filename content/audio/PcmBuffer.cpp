/*
 * Adds sounds into one interleaved float buffer, then levels it for playback. Mix sums without
 * limiting, so the data may pass full scale until Finish rescales it. Finish therefore belongs
 * after the last Mix or Add.
 */
#include "content/audio/PcmBuffer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioWav.h"

PcmBuffer::PcmBuffer(size_t frames, int channels, bool loop)
    : frames_(frames), channels_(channels), loop_(loop), data_(frames * channels, 0.0f) {}

void PcmBuffer::Pan(float pan, float gains[2]) {
  // Equal power: a centred sound is as loud as a hard-panned one.
  const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * 0.25 * 3.141592653589793;
  // Pan -1 gives 1 and 0; pan 0 gives about 0.707 on both sides.
  gains[0] = static_cast<float>(std::cos(angle));
  gains[1] = static_cast<float>(std::sin(angle));
}

void PcmBuffer::Mix(const std::vector<float>& sound, long long frame, float gain, float pan) {
  float g[2];
  Pan(pan, g);
  if (channels_ == 1) g[0] = 1;
  g[0] *= gain;
  g[1] *= gain;
  // Copy in runs that do not cross the end, so no sample needs a division.
  size_t done = 0;
  while (done < sound.size()) {
    // Looked up again for each run: a loop folds back to its start, while a one-shot gets -1 past
    // its end and drops the rest.
    const long long at = Index(frame + static_cast<long long>(done));
    if (at < 0) return;
    const size_t run = std::min(sound.size() - done, frames_ - static_cast<size_t>(at));
    float* out = data_.data() + at * channels_;
    const float* in = sound.data() + done;
    if (channels_ == 1) {
      for (size_t i = 0; i < run; ++i) out[i] += g[0] * in[i];
    } else {
      for (size_t i = 0; i < run; ++i) {
        out[2 * i] += g[0] * in[i];
        out[2 * i + 1] += g[1] * in[i];
      }
    }
    done += run;
  }
}

void PcmBuffer::Finish(float peakDb) {
  if (frames_ == 0) return;
  for (int c = 0; c < channels_; ++c) {
    // A one-pole high-pass at about 10 Hz, then the mean: inaudible, and a loop stays a loop since
    // subtracting a constant keeps its two ends joined.
    if (!loop_) {
      // About 0.9986. The filter's state starts afresh for each channel, so the channels do not
      // mix.
      const double r = 1.0 - 2 * 3.141592653589793 * 10.0 / kRate;
      double x1 = 0, y1 = 0;
      for (size_t i = 0; i < frames_; ++i) {
        double x = data_[i * channels_ + c];
        double y = x - x1 + r * y1;
        x1 = x;
        y1 = y;
        data_[i * channels_ + c] = static_cast<float>(y);
      }
    }
    double sum = 0;
    for (size_t i = 0; i < frames_; ++i) sum += data_[i * channels_ + c];
    const float mean = static_cast<float>(sum / frames_);
    for (size_t i = 0; i < frames_; ++i) data_[i * channels_ + c] -= mean;
  }
  if (!loop_) {
    // Capped at half the length so that the two fades of a very short sound cannot overlap.
    const size_t fadeIn = std::min<size_t>(Frames(0.002), frames_ / 2);
    const size_t fadeOut = std::min<size_t>(Frames(0.012), frames_ / 2);
    for (size_t i = 0; i < fadeIn; ++i)
      for (int c = 0; c < channels_; ++c)
        data_[i * channels_ + c] *= static_cast<float>(i) / fadeIn;
    for (size_t i = 0; i < fadeOut; ++i) {
      const float g = static_cast<float>(i) / fadeOut;
      for (int c = 0; c < channels_; ++c) data_[(frames_ - 1 - i) * channels_ + c] *= g;
    }
  }
  float peak = 0;
  for (float s : data_) peak = std::max(peak, std::fabs(s));
  // Silence has no peak to scale by, and the next line would divide by zero.
  if (peak <= 0) return;
  // One gain from the loudest sample of all channels keeps the stereo balance; -6 dB gives a peak
  // of about 0.5.
  const float gain = std::pow(10.0f, peakDb / 20.0f) / peak;
  for (float& s : data_) s *= gain;
}

std::vector<uint8_t> PcmBuffer::ToWav() const {
  return engine::AudioWav::Encode(data_, kRate, channels_);
}
