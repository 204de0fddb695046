#pragma once
#include <limits>
#include <type_traits>

namespace engine {

// a + b, held at the end of the type's range instead of overflowing: a stored count at its
// largest value stays there.
template <typename T>
T AddSaturated(T a, T b) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
  T out;
  if (!__builtin_add_overflow(a, b, &out)) return out;
  return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace engine
