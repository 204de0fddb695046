// The row blits of SoftBlit eight pixels at a time, for processors with AVX2 (picked at run
// time). The arithmetic is that of the SSE2 rows in SoftBlit.cpp lane for lane; AVX2 unpacks and
// packs within each 128-bit half, so pixels come back in their order.
#include "engine/render/SoftBlitAvx2.h"

#if SOFTBLIT_AVX2
#include <immintrin.h>

// Turns on AVX2 code generation for a single function, so the rest of the program can still be
// built for processors without it. Each function here that uses a 256-bit intrinsic needs the
// mark, small helpers included, or the compiler refuses to inline the intrinsic. The row functions
// handle as many whole groups as fit and return how many pixels or columns they did; the caller
// carries on from there with narrower code.
#define AVX2 __attribute__((target("avx2")))

namespace engine::SoftBlit::avx2 {
namespace {

// The high half of the product is a shift by 16, and 7 more make the 23 of the exact division. The
// multiply is unsigned because products reach 65025. For 200 * 128 = 25600 it gives 100.
AVX2 inline __m256i Div255(__m256i x) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(short(0x8081))), 7);
}
AVX2 inline __m256i SpreadAlpha(__m256i x) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, 0xff), 0xff);
}
// With 255 in its own lane, alpha is scaled by 255 rather than by itself when a pixel is
// multiplied by its alpha.
AVX2 inline __m256i Alpha255(__m256i x) {
  const __m256i colour = _mm256_set1_epi64x(0x0000ffffffffffffll);
  return _mm256_or_si256(_mm256_and_si256(x, colour), _mm256_set1_epi64x(0x00ff000000000000ll));
}
// All 32 byte bits set read as -1 in a signed int.
AVX2 inline bool AllAlphaIs(__m256i px, int a) {
  return _mm256_movemask_epi8(
             _mm256_cmpeq_epi32(_mm256_srli_epi32(px, 24), _mm256_set1_epi32(a))) == -1;
}
AVX2 inline __m256i Load(const uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
AVX2 inline void Store(uint32_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// Two pixels of each half in 16-bit lanes: a plain blend and a modulated one.
AVX2 inline __m256i Blend16(__m256i s16, __m256i d16) {
  const __m256i a = SpreadAlpha(s16);
  return _mm256_add_epi16(
      _mm256_srli_epi16(_mm256_mullo_epi16(s16, Alpha255(a)), 8),
      _mm256_srli_epi16(_mm256_mullo_epi16(d16, _mm256_sub_epi16(_mm256_set1_epi16(255), a)), 8));
}
AVX2 inline __m256i ModulateBlend16(__m256i s16, __m256i d16, __m256i m) {
  const __m256i modded = Div255(_mm256_mullo_epi16(s16, m));
  const __m256i a = SpreadAlpha(modded);
  return _mm256_add_epi16(
      Div255(_mm256_mullo_epi16(modded, Alpha255(a))),
      Div255(_mm256_mullo_epi16(d16, _mm256_sub_epi16(_mm256_set1_epi16(255), a))));
}
// Repeats the four mods for each pixel, the first in the lowest lane, to line up with the bytes of
// a pixel once widened.
AVX2 inline __m256i Mods(const uint16_t mod[4]) {
  return _mm256_set1_epi64x(int64_t(uint64_t(mod[0]) | uint64_t(mod[1]) << 16 |
                                    uint64_t(mod[2]) << 32 | uint64_t(mod[3]) << 48));
}

}  // namespace

// Returns the pixels done, a multiple of 8: for n = 21 it is 16, leaving 5 to the caller.
AVX2 int BlendRow(const uint32_t* s, uint32_t* d, int n) {
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sp = Load(s + i);
    if (AllAlphaIs(sp, 0)) continue;
    if (AllAlphaIs(sp, 255)) {
      Store(d + i, sp);
      continue;
    }
    const __m256i dp = Load(d + i);
    const __m256i mixed = _mm256_packus_epi16(
        Blend16(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero)),
        Blend16(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero)));
    // The shift by 8 loses one at the ends: an opaque 200 would become 200 * 255 >> 8 = 199, and a
    // screen value of 100 under a clear pixel 99. Both kinds are therefore picked from the source
    // or the screen unchanged.
    const __m256i a = _mm256_srli_epi32(sp, 24);
    const __m256i clear = _mm256_cmpeq_epi32(a, zero);
    const __m256i opaque = _mm256_cmpeq_epi32(a, _mm256_set1_epi32(255));
    const __m256i drawn = _mm256_blendv_epi8(mixed, sp, opaque);
    Store(d + i, _mm256_blendv_epi8(drawn, dp, clear));
  }
  return i;
}

AVX2 int ModulateBlendRow(const uint32_t* s, uint32_t* d, int n, const uint16_t mod[4]) {
  const __m256i zero = _mm256_setzero_si256(), m = Mods(mod);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sp = Load(s + i);
    if (AllAlphaIs(sp, 0)) continue;
    const __m256i dp = Load(d + i);
    // No masks are needed as in BlendRow, since division by 255 is exact at both ends: alpha 255
    // keeps the source and alpha 0 gives back the screen pixel.
    Store(d + i,
          _mm256_packus_epi16(
              ModulateBlend16(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero), m),
              ModulateBlend16(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero), m)));
  }
  return i;
}

// Writes every pixel of its groups, transparent ones too, because nothing is blended with the
// screen.
AVX2 int ModulateRow(const uint32_t* s, uint32_t* d, int n, const uint16_t mod[4]) {
  const __m256i zero = _mm256_setzero_si256(), m = Mods(mod);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sp = Load(s + i);
    const __m256i lo = Div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sp, zero), m));
    const __m256i hi = Div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sp, zero), m));
    Store(d + i, _mm256_packus_epi16(lo, hi));
  }
  return i;
}

// The weights add up to 128, so a channel is at most 255 * 128 = 32640 and fits the signed 16-bit
// lanes that the multiply in StretchColumns expects. With 200 above, 100 below and f = 32 the sum
// is 96 * 200 + 32 * 100 = 22400.
AVX2 int StretchVertical(const uint32_t* r0, const uint32_t* r1, int f, int n, uint64_t* v) {
  const __m256i w0 = _mm256_set1_epi16(short(128 - f)), w1 = _mm256_set1_epi16(short(f));
  int c = 0;
  for (; c + 4 <= n; c += 4) {
    const __m256i top =
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + c)));
    const __m256i bottom =
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + c)));
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(v + c),
        _mm256_add_epi16(_mm256_mullo_epi16(top, w0), _mm256_mullo_epi16(bottom, w1)));
  }
  return c;
}

namespace {
// One output pixel's two columns, channel by channel side by side, and their weights.
AVX2 inline __m128i Pair(const uint64_t* col, const Tap& t) {
  return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(col + t.i0)),
                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(col + t.i1)));
}
// The low 16 bits weigh column i0 and the high 16 bits column i1, in the order Pair interleaves
// them.
AVX2 inline __m128i Weights(const Tap& t) {
  return _mm_set1_epi32(int(uint32_t(128 - t.f) | (uint32_t(t.f) << 16)));
}
AVX2 inline __m256i Both(__m128i lo, __m128i hi) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}
}  // namespace

// `col` is indexed by source column, while `out` starts at the pixel for x0. The shift by 14
// removes both weightings of 128: two columns of 22400 give 22400 * 128 >> 14 = 175.
AVX2 int StretchColumns(const uint64_t* col, const Tap* cols, int x0, int x1, uint32_t* out) {
  // Pixels 0 and 2 end up in the low half, 1 and 3 in the high one.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  int x = x0;
  for (; x + 4 <= x1; x += 4) {
    const Tap* t = cols + x;
    const __m256i a = _mm256_srli_epi32(_mm256_madd_epi16(Both(Pair(col, t[0]), Pair(col, t[1])),
                                                          Both(Weights(t[0]), Weights(t[1]))),
                                        14);
    const __m256i b = _mm256_srli_epi32(_mm256_madd_epi16(Both(Pair(col, t[2]), Pair(col, t[3])),
                                                          Both(Weights(t[2]), Weights(t[3]))),
                                        14);
    const __m256i words = _mm256_packs_epi32(a, b);
    // Packing leaves pixels 0, 2, 0, 2 in the low half and 1, 3, 1, 3 in the high one; the permute
    // brings 0, 1, 2, 3 into the low 128 bits, which are stored.
    const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(words, words), order);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (x - x0)), _mm256_castsi256_si128(bytes));
  }
  return x - x0;
}

// Has no AVX2 mark itself, so it can run on a processor without it; the other functions may be
// called only when it returns true.
bool Available() { return __builtin_cpu_supports("avx2"); }

}  // namespace engine::SoftBlit::avx2
#endif
