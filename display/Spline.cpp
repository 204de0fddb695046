/*
 * Stores keys as value and tangent pairs and evaluates the curve between two neighbouring keys.
 * Keys are added first, then Calculate derives the tangents, and only then do the readers give the
 * intended curve. The global readers turn overall progress into a sector and a local progress and
 * pass these to the Hermite formulas. They need at least one key and a progress that is not
 * negative.
 */
#include "display/Spline.h"

#include <cmath>

Spline::Spline(float p1, float p2, float p3) { InitSpline(p1, p2, p3); }

void Spline::InitSpline(float p1, float p2, float p3) {
  keys.clear();
  addKey(p1);
  addKey(p2);
  addKey(p3);
  Calculate(false);
}

void Spline::addKey(float key) { keys.emplace_back(key, key); }

void Spline::Calculate(bool cycled) {
  if (keys.empty()) return;
  if (cycled) {
    // Each cycled call appends another key, so it belongs once after the last addKey. Values 0, 1,
    // 3 become 0, 1, 3, 0, and both ends get the tangent 0.5 * (1 - 3) = -1, which makes the join
    // smooth.
    keys.push_back(keys.front());
    const size_t n = keys.size();
    const float tangent = 0.5f * (keys[1].first - keys[n - 2].first);
    keys[0].second = tangent;
    keys[n - 1].second = tangent;
  } else if (keys.size() > 1) {
    const size_t n = keys.size();
    // An end key has one neighbour, so its tangent is the plain difference: for 0, 1, 3 that is 1
    // at the start and 2 at the end.
    keys[0].second = keys[1].first - keys[0].first;
    keys[n - 1].second = keys[n - 1].first - keys[n - 2].first;
  }
  for (size_t i = 1; i + 1 < keys.size(); ++i) {
    const float before = keys[i].first - keys[i - 1].first;
    const float after = keys[i + 1].first - keys[i].first;
    // The mean of both differences: for 0, 1, 3 the middle key gets 1 + (2 - 1) * 0.5 = 1.5.
    keys[i].second = before + (after - before) * 0.5f;
  }
}

float Spline::getSectors() const { return static_cast<float>(keys.size()) - 1.0f; }

float Spline::getPoint(float t) const {
  const float sectors = getSectors();
  const float s = 1.0f / sectors;
  // Three keys make two sectors of 0.5 each, so t 0.75 falls in sector 1 at local progress 0.5.
  const int i = static_cast<int>(std::floor(t / s));
  // At t 1 the index equals the sector count, and that sector would need a key past the end.
  if (i >= sectors) return keys.back().first;
  return getFrame(i, (t - s * i) / s);
}

float Spline::getFrame(int i, float t) const {
  return SplineInterpolation(keys[i].first, keys[i + 1].first, keys[i].second, keys[i + 1].second,
                             t);
}

float Spline::getGradient(int i, float t) const {
  return GetGradient(keys[i].first, keys[i + 1].first, keys[i].second, keys[i + 1].second, t);
}

float Spline::getGlobalGradient(float t) const {
  const float sectors = getSectors();
  const float s = 1.0f / sectors;
  const int i = static_cast<int>(std::floor(t / s));
  if (i >= sectors) return keys.back().second;
  return getGradient(i, (t - s * i) / s);
}

float Spline::SplineInterpolation(float x1, float x2, float r1, float r2, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  // The weights give exactly x1 at t 0 and x2 at t 1; at t 0.5 they are 0.5, 0.125, 0.5 and
  // -0.125.
  return (2 * t3 - 3 * t2 + 1) * x1 + (t3 - 2 * t2 + t) * r1 + (-2 * t3 + 3 * t2) * x2 +
         (t3 - t2) * r2;
}

float Spline::GetGradient(float x1, float x2, float r1, float r2, float t) {
  const float t2 = t * t;
  // The derivative of the formula above: r1 at t 0 and r2 at t 1, so neighbouring sectors meet
  // with the same slope.
  return (6 * t2 - 6 * t) * x1 + (3 * t2 - 4 * t + 1) * r1 + (6 * t - 6 * t2) * x2 +
         (3 * t2 - 2 * t) * r2;
}

float Spline::Get2Keys(int i, int j) const { return j == 0 ? keys[i].first : keys[i].second; }

void Spline::Set2Keys(int i, int j, float value) {
  (j == 0 ? keys[i].first : keys[i].second) = value;
}
