#pragma once
#include <cstdint>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define SOFTBLIT_AVX2 1
#else
#define SOFTBLIT_AVX2 0
#endif

namespace engine::SoftBlit {
// Where one output pixel of a smooth stretch reads along an axis: i0 weighted 128 - f, i1
// weighted f (7 bits).
struct Tap {
  int i0, i1, f;
};
}  // namespace engine::SoftBlit

#if SOFTBLIT_AVX2
// SoftBlit's row blits for processors with AVX2; each returns how many pixels it drew from the
// front of the row (a multiple of 8), the rest is left to the caller. `mod` is blue, green, red,
// alpha, 255 for none.
namespace engine::SoftBlit::avx2 {
bool Available();
int BlendRow(const uint32_t* s, uint32_t* d, int n);
int ModulateBlendRow(const uint32_t* s, uint32_t* d, int n, const uint16_t mod[4]);
int ModulateRow(const uint32_t* s, uint32_t* d, int n, const uint16_t mod[4]);
// A smooth stretch's two passes over a row: the vertical sums of n columns into `v` (four
// 16-bit channels a column), then the output pixels [x0, x1) from the sums `col` (indexed by
// source column).
int StretchVertical(const uint32_t* r0, const uint32_t* r1, int f, int n, uint64_t* v);
int StretchColumns(const uint64_t* col, const Tap* cols, int x0, int x1, uint32_t* out);
}  // namespace engine::SoftBlit::avx2
#endif
