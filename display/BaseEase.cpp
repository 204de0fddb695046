/*
 * Computes easing curves as pure functions and enters them by name in the engine's easing
 * registry. Most follow one pattern: the progress is shaped into a fraction, which scales the
 * distance from start to end. The "Out" forms mirror the "In" forms, and the "InOut" forms double
 * the progress and join two half-size curves in the middle. No state is kept, so the functions can
 * be called in any order.
 */
#include "display/BaseEase.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/Easing.h"

namespace {

constexpr float kPi = 3.1415927f;
// Sets how far the back curves overshoot: about 10% of the distance.
constexpr float kBackS = 1.70158f;
// Period and phase (a quarter period) shared by the elastic curves and punch.
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticPhase = 0.075f;

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
float Pow2(float x) { return std::exp2(x); }
// The quarter-period shift makes this -1 at v = 0, which lets the elastic curves meet their start,
// middle or end there.
float ElasticSin(float v) { return std::sin((v - kElasticPhase) * (2 * kPi) / kElasticPeriod); }

}  // namespace

float BaseEase::linear(float start, float end, float value) {
  return start + (end - start) * Clamp01(value);
}

// From 350 to 10 the difference is -340, so the path becomes +20 degrees and ends at 370. From 10
// to 350 it becomes -20 and ends at -10.
float BaseEase::clerp(float start, float end, float value) {
  const float c = end - start;
  if (c < -180.0f) return start + (360.0f - start + end) * value;
  if (c > 180.0f) return start - (360.0f - end + start) * value;
  return start + c * value;
}

// A sine that speeds up with t and fades out is added to t, and the last factor stretches the
// early part. The fade is 0 at t = 1, so the curve lands on end. The clamp also matters because
// pow of a negative base with the exponent 2.2 is NaN.
float BaseEase::spring(float start, float end, float value) {
  const float t = Clamp01(value);
  const float shaped =
      (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) *
      (1.0f + 1.2f * (1.0f - t));
  return start + (end - start) * shaped;
}

// Half the progress gives a quarter of the distance: 0 to 100 at 0.5 is 25.
float BaseEase::easeInQuad(float start, float end, float value) {
  return start + (end - start) * value * value;
}

// The product is negative between 0 and 2, hence the minus sign; at 0.5 it is -0.75, giving three
// quarters of the distance.
float BaseEase::easeOutQuad(float start, float end, float value) {
  return start - (end - start) * value * (value - 2.0f);
}

// Both halves give the midpoint at value 0.5. At 0.75, v is 0.5 and the result is 0.875 of the
// distance.
float BaseEase::easeInOutQuad(float start, float end, float value) {
  const float c = end - start;
  const float u = value * 2.0f;
  if (u < 1.0f) return start + c / 2.0f * u * u;
  const float v = u - 1.0f;
  return start - c / 2.0f * (v * (v - 2.0f) - 1.0f);
}

float BaseEase::easeInCubic(float start, float end, float value) {
  return start + (end - start) * value * value * value;
}

// Shifting the progress to -1..0 and adding 1 to the cube turns the "In" curve around, so it
// starts fast and settles at end.
float BaseEase::easeOutCubic(float start, float end, float value) {
  const float v = value - 1.0f;
  return start + (end - start) * (v * v * v + 1.0f);
}

// In the second half v runs from -1 to 0, so the bracket goes from 1 to 2 and the curve continues
// from the midpoint without a jump.
float BaseEase::easeInOutCubic(float start, float end, float value) {
  const float c = end - start;
  const float u = value * 2.0f;
  if (u < 1.0f) return start + c / 2.0f * u * u * u;
  const float v = u - 2.0f;
  return start + c / 2.0f * (v * v * v + 2.0f);
}

float BaseEase::easeInQuart(float start, float end, float value) {
  return start + (end - start) * value * value * value * value;
}

// An even power loses the sign of v, so 1 is subtracted and the whole term negated, unlike in the
// cubic and quintic forms. At 0.5 this gives 0.9375 of the distance.
float BaseEase::easeOutQuart(float start, float end, float value) {
  const float v = value - 1.0f;
  return start - (end - start) * (v * v * v * v - 1.0f);
}

float BaseEase::easeInOutQuart(float start, float end, float value) {
  const float c = end - start;
  const float u = value * 2.0f;
  if (u < 1.0f) return start + c / 2.0f * u * u * u * u;
  const float v = u - 2.0f;
  return start - c / 2.0f * (v * v * v * v - 2.0f);
}

float BaseEase::easeInQuint(float start, float end, float value) {
  return start + (end - start) * value * value * value * value * value;
}

// The odd power keeps v negative, so adding 1 is enough: at 0.5 the fraction is 0.96875.
float BaseEase::easeOutQuint(float start, float end, float value) {
  const float v = value - 1.0f;
  return start + (end - start) * (v * v * v * v * v + 1.0f);
}

float BaseEase::easeInOutQuint(float start, float end, float value) {
  const float c = end - start;
  const float u = value * 2.0f;
  if (u < 1.0f) return start + c / 2.0f * u * u * u * u * u;
  const float v = u - 2.0f;
  return start + c / 2.0f * (v * v * v * v * v + 2.0f);
}

// A quarter of a cosine wave; at 0.5 about 0.29 of the distance is covered.
float BaseEase::easeInSine(float start, float end, float value) {
  const float c = end - start;
  return start + c - c * std::cos(value * (kPi / 2.0f));
}

float BaseEase::easeOutSine(float start, float end, float value) {
  return start + (end - start) * std::sin(value * (kPi / 2.0f));
}

// Half a cosine wave, flat at both ends and steepest in the middle.
float BaseEase::easeInOutSine(float start, float end, float value) {
  return start - (end - start) / 2.0f * (std::cos(kPi * value) - 1.0f);
}

// The power of two never reaches 0: at value 0 the result is already 1/1024 of the distance past
// start, while at 1 it is end.
float BaseEase::easeInExpo(float start, float end, float value) {
  return start + (end - start) * Pow2(10.0f * (value - 1.0f));
}

// Starts at start and stops 1/1024 of the distance short of end, so a caller that needs the exact
// end must set it itself.
float BaseEase::easeOutExpo(float start, float end, float value) {
  return start + (end - start) * (1.0f - Pow2(-10.0f * value));
}

float BaseEase::easeInOutExpo(float start, float end, float value) {
  const float c = end - start;
  const float u = value * 2.0f;
  if (u < 1.0f) return start + c / 2.0f * Pow2(10.0f * (u - 1.0f));
  return start + c / 2.0f * (2.0f - Pow2(-10.0f * (u - 1.0f)));
}

// A quarter circle. The progress must stay within -1..1, or the root of a negative number gives
// NaN.
float BaseEase::easeInCirc(float start, float end, float value) {
  return start - (end - start) * (std::sqrt(1.0f - value * value) - 1.0f);
}

// Valid for progress from 0 to 2, for the same reason; at 0.5 the fraction is about 0.87.
float BaseEase::easeOutCirc(float start, float end, float value) {
  const float v = value - 1.0f;
  return start + (end - start) * std::sqrt(1.0f - v * v);
}

float BaseEase::easeInOutCirc(float start, float end, float value) {
  const float c = end - start;
  const float u = value * 2.0f;
  if (u < 1.0f) return start - c / 2.0f * (std::sqrt(1.0f - u * u) - 1.0f);
  const float v = u - 2.0f;
  return start + c / 2.0f * (std::sqrt(1.0f - v * v) + 1.0f);
}

// Plays the "Out" bounce backwards by reversing the progress and subtracting from the full
// distance.
float BaseEase::easeInBounce(float start, float end, float value) {
  const float c = end - start;
  return start + c - easeOutBounce(0.0f, c, 1.0f - value);
}

// Four parabolas of equal curvature; 7.5625 is 2.75 squared, so the first reaches 1 at t = 1/2.75.
// The later ones dip to 0.75, 0.9375 and 0.984375. At 0.5 the second applies: t becomes about
// -0.045 and b is 0.765625.
float BaseEase::easeOutBounce(float start, float end, float value) {
  const float c = end - start;
  float t = value;
  float b;
  if (t < 1.0f / 2.75f) {
    b = 7.5625f * t * t;
  } else if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    b = 7.5625f * t * t + 0.75f;
  } else if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    b = 7.5625f * t * t + 0.9375f;
  } else {
    t -= 2.625f / 2.75f;
    b = 7.5625f * t * t + 0.984375f;
  }
  return start + c * b;
}

// Each half runs a whole bounce at half size: at 0.25 the fraction is (1 - 0.765625) / 2, about
// 0.117.
float BaseEase::easeInOutBounce(float start, float end, float value) {
  const float c = end - start;
  if (value < 0.5f) return start + (c - easeOutBounce(0.0f, c, 1.0f - value * 2.0f)) * 0.5f;
  return start + c * 0.5f + easeOutBounce(0.0f, c, value * 2.0f - 1.0f) * 0.5f;
}

// The bracket is negative until value is about 0.63, so the curve first moves backwards past
// start.
float BaseEase::easeInBack(float start, float end, float value) {
  const float s = kBackS;
  return start + (end - start) * value * value * ((s + 1.0f) * value - s);
}

float BaseEase::easeOutBack(float start, float end, float value) {
  const float s = kBackS;
  const float v = value - 1.0f;
  return start + (end - start) * (v * v * ((s + 1.0f) * v + s) + 1.0f);
}

// Each half covers half the distance, so the larger s is needed to keep the overshoot near 10% of
// the whole.
float BaseEase::easeInOutBack(float start, float end, float value) {
  const float c = end - start;
  const float s = kBackS * 1.525f;
  const float u = value * 2.0f;
  if (u < 1.0f) return start + c / 2.0f * (u * u * ((s + 1.0f) * u - s));
  const float v = u - 2.0f;
  return start + c / 2.0f * (v * v * ((s + 1.0f) * v + s) + 2.0f);
}

// The exact test at 1 is needed because the sine is not 0 there. The first swing is near its top
// at 0.075, with about 0.59 of the amplitude.
float BaseEase::punch(float amplitude, float value) {
  if (value == 0.0f || value == 1.0f) return 0.0f;
  return amplitude * Pow2(-10.0f * value) * std::sin(value * (2 * kPi) / kElasticPeriod);
}

// Without the test for 0 the curve would begin about 1/2048 of the distance away from start.
float BaseEase::easeInElastic(float start, float end, float value) {
  const float c = end - start;
  if (value == 0.0f) return start;
  if (value == 1.0f) return start + c;
  const float v = value - 1.0f;
  return start - c * Pow2(10.0f * v) * ElasticSin(v);
}

float BaseEase::easeOutElastic(float start, float end, float value) {
  const float c = end - start;
  if (value == 0.0f) return start;
  if (value == 1.0f) return start + c;
  return start + c + c * Pow2(-10.0f * value) * ElasticSin(value);
}

// The halves meet at the midpoint, where ElasticSin(0) is -1 in both. u == 2 is the same test as
// value == 1.
float BaseEase::easeInOutElastic(float start, float end, float value) {
  const float c = end - start;
  const float u = value * 2.0f;
  if (value == 0.0f) return start;
  if (u == 2.0f) return start + c;
  const float v = u - 1.0f;
  if (u < 1.0f) return start - 0.5f * c * Pow2(10.0f * v) * ElasticSin(v);
  return start + c + 0.5f * c * Pow2(-10.0f * v) * ElasticSin(v);
}

// The quoted names are what tweens look up, so they must stay the same if a function is renamed,
// and a new curve needs its own line.
void BaseEase::RegisterAll() {
  using engine::Easing;
  Easing::Register("linear", linear);
  Easing::Register("clerp", clerp);
  Easing::Register("spring", spring);
  Easing::Register("easeInQuad", easeInQuad);
  Easing::Register("easeOutQuad", easeOutQuad);
  Easing::Register("easeInOutQuad", easeInOutQuad);
  Easing::Register("easeInCubic", easeInCubic);
  Easing::Register("easeOutCubic", easeOutCubic);
  Easing::Register("easeInOutCubic", easeInOutCubic);
  Easing::Register("easeInQuart", easeInQuart);
  Easing::Register("easeOutQuart", easeOutQuart);
  Easing::Register("easeInOutQuart", easeInOutQuart);
  Easing::Register("easeInQuint", easeInQuint);
  Easing::Register("easeOutQuint", easeOutQuint);
  Easing::Register("easeInOutQuint", easeInOutQuint);
  Easing::Register("easeInSine", easeInSine);
  Easing::Register("easeOutSine", easeOutSine);
  Easing::Register("easeInOutSine", easeInOutSine);
  Easing::Register("easeInExpo", easeInExpo);
  Easing::Register("easeOutExpo", easeOutExpo);
  Easing::Register("easeInOutExpo", easeInOutExpo);
  Easing::Register("easeInCirc", easeInCirc);
  Easing::Register("easeOutCirc", easeOutCirc);
  Easing::Register("easeInOutCirc", easeInOutCirc);
  Easing::Register("easeInBounce", easeInBounce);
  Easing::Register("easeOutBounce", easeOutBounce);
  Easing::Register("easeInOutBounce", easeInOutBounce);
  Easing::Register("easeInBack", easeInBack);
  Easing::Register("easeOutBack", easeOutBack);
  Easing::Register("easeInOutBack", easeInOutBack);
  // The lambda adapts the two-argument punch to the three-argument form; the motion returns to
  // start, not to end.
  Easing::Register("punch", [](float start, float end, float value) {
    return start + punch(end - start, value);
  });
  Easing::Register("easeInElastic", easeInElastic);
  Easing::Register("easeOutElastic", easeOutElastic);
  Easing::Register("easeInOutElastic", easeInOutElastic);
}
