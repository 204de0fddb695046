#pragma once
#include <utility>
#include <vector>

// A one-dimensional cubic Hermite spline with Catmull-Rom tangents through a list of keys.
// Built once, then only read; progress runs from 0 (first key) to 1 (last key).
class Spline {
 public:
  // A key: (value, tangent).
  using Key = std::pair<float, float>;

  Spline() = default;
  // A spline through three values (InitSpline).
  Spline(float p1, float p2, float p3);

  // Replaces every key with the three values and computes the tangents (not cycled).
  void InitSpline(float p1, float p2, float p3);
  // Appends a key whose value and tangent are both key; Calculate sets the tangent.
  void addKey(float key);
  // Computes every tangent; cycled first repeats key 0 at the end to close the curve.
  void Calculate(bool cycled);
  // Segments between keys: key count - 1.
  float getSectors() const;
  // The value at global progress t in [0, 1]; at or past 1 the last key's value.
  float getPoint(float t) const;
  // The value inside sector i at local progress t.
  float getFrame(int i, float t) const;
  // The derivative of sector i at local progress t, per unit of local progress.
  float getGradient(int i, float t) const;
  // The derivative at global progress t; at or past 1 the last key's tangent.
  float getGlobalGradient(float t) const;
  // The Hermite value between end values x1, x2 with tangents r1, r2.
  static float SplineInterpolation(float x1, float x2, float r1, float r2, float t);
  // The Hermite derivative between end values x1, x2 with tangents r1, r2.
  static float GetGradient(float x1, float x2, float r1, float r2, float t);
  // Member j (0 value, 1 tangent) of key i.
  float Get2Keys(int i, int j) const;
  void Set2Keys(int i, int j, float value);

  std::vector<Key> keys;
};
