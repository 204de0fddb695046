#include "engine/render/SoftBlit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/render/SoftBlitAvx2.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine::SoftBlit {
namespace {

Rect Cut(const Rect& a, const Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Empty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

#if SOFTBLIT_AVX2
bool& Avx2() {
  static bool on = avx2::Available();
  return on;
}
#endif

#ifdef __SSE2__
// Four pixels at a time, in 16-bit lanes two pixels to a register. x / 255 is exact as
// (x * 0x8081) >> 23 for every x below 1 << 16.
inline __m128i Div255(__m128i x) {
  return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7);
}
// Each pixel's alpha in all four of its lanes.
inline __m128i SpreadAlpha(__m128i x) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xff), 0xff);
}
// The colour lanes of `x` with 255 in the alpha lanes.
inline __m128i Alpha255(__m128i x) {
  const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  return _mm_or_si128(_mm_and_si128(x, colour), _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
}
inline bool AllAlphaIs(__m128i px, int a) {
  return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(px, 24), _mm_set1_epi32(a))) == 0xffff;
}
#endif

// One row of n pixels, blended as SDL blends an unmodulated picture with per-pixel alpha: the
// colour as (s * a >> 8) + (d * (255 - a) >> 8), a fully
// transparent pixel leaves the screen alone and an opaque one is copied. Alpha is carried as
// (a * 255 >> 8) + (da * (255 - a) >> 8), as SDL's MMX blit does.
void BlendRow(const uint32_t* s, uint32_t* d, int n) {
  int i = 0;
#if SOFTBLIT_AVX2
  if (Avx2()) i = avx2::BlendRow(s, d, n);
#endif
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  for (; i + 4 <= n; i += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    if (AllAlphaIs(sp, 0)) continue;
    __m128i* out = reinterpret_cast<__m128i*>(d + i);
    if (AllAlphaIs(sp, 255)) {
      _mm_storeu_si128(out, sp);
      continue;
    }
    const __m128i dp = _mm_loadu_si128(out);
    auto half = [&](__m128i s16, __m128i d16) {
      const __m128i a = SpreadAlpha(s16);
      return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, Alpha255(a)), 8),
                           _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(full, a)), 8));
    };
    const __m128i mixed =
        _mm_packus_epi16(half(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero)),
                         half(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero)));
    const __m128i a = _mm_srli_epi32(sp, 24);
    const __m128i clear = _mm_cmpeq_epi32(a, _mm_setzero_si128());
    const __m128i opaque = _mm_cmpeq_epi32(a, _mm_set1_epi32(255));
    const __m128i drawn = _mm_or_si128(_mm_and_si128(opaque, sp), _mm_andnot_si128(opaque, mixed));
    _mm_storeu_si128(out, _mm_or_si128(_mm_and_si128(clear, dp), _mm_andnot_si128(clear, drawn)));
  }
#endif
  for (; i < n; ++i) {
    const uint32_t sp = s[i], a = sp >> 24;
    if (a == 0) continue;
    if (a == 255) {
      d[i] = sp;
      continue;
    }
    const uint32_t dp = d[i], na = 255 - a;
    // Red and blue side by side: each product stays below 1 << 16.
    const uint32_t rb =
        (((sp & 0xff00ff) * a >> 8) & 0xff00ff) + (((dp & 0xff00ff) * na >> 8) & 0xff00ff);
    const uint32_t g = (((sp >> 8) & 0xff) * a >> 8) + (((dp >> 8) & 0xff) * na >> 8);
    const uint32_t da = (a * 255 >> 8) + ((dp >> 24) * na >> 8);
    d[i] = rb | (g << 8) | (da << 24);
  }
}

// SDL's generic modulating blit: the colour and alpha mods divided by 255, the colour
// multiplied by its alpha, then blended over the screen with (255 - alpha) / 255.
struct Modulate {
  uint32_t r, g, b, a;
  bool color, alpha;
  // Blue, green, red and alpha mods in the order of a pixel's bytes (255 where SDL sets no flag).
  uint16_t lanes[4];
  explicit Modulate(const Look& look)
      : r(look.r),
        g(look.g),
        b(look.b),
        a(look.a),
        color(look.r != 255 || look.g != 255 || look.b != 255),
        alpha(look.a != 255),
        lanes{uint16_t(color ? b : 255), uint16_t(color ? g : 255), uint16_t(color ? r : 255),
              uint16_t(alpha ? a : 255)} {}
#ifdef __SSE2__
  __m128i Lanes() const {
    return _mm_set_epi16(short(lanes[3]), short(lanes[2]), short(lanes[1]), short(lanes[0]),
                         short(lanes[3]), short(lanes[2]), short(lanes[1]), short(lanes[0]));
  }
#endif
};

void ModulateBlendRow(const uint32_t* s, uint32_t* d, int n, const Modulate& m) {
  int i = 0;
#if SOFTBLIT_AVX2
  if (Avx2()) i = avx2::ModulateBlendRow(s, d, n, m.lanes);
#endif
#ifdef __SSE2__
  // A mod of 255 changes nothing (x * 255 / 255 == x), and neither does multiplying by an alpha
  // of 255, so the flags SDL tests each pixel need no test here.
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  const __m128i mod = m.Lanes();
  for (; i + 4 <= n; i += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    if (AllAlphaIs(sp, 0)) continue;
    __m128i* out = reinterpret_cast<__m128i*>(d + i);
    const __m128i dp = _mm_loadu_si128(out);
    auto half = [&](__m128i s16, __m128i d16) {
      const __m128i modded = Div255(_mm_mullo_epi16(s16, mod));
      const __m128i a = SpreadAlpha(modded);
      return _mm_add_epi16(Div255(_mm_mullo_epi16(modded, Alpha255(a))),
                           Div255(_mm_mullo_epi16(d16, _mm_sub_epi16(full, a))));
    };
    _mm_storeu_si128(
        out, _mm_packus_epi16(half(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero)),
                              half(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero))));
  }
#endif
  for (; i < n; ++i) {
    const uint32_t sp = s[i];
    uint32_t sa = sp >> 24;
    if (m.alpha) sa = sa * m.a / 255;
    // Nothing of it shows: the screen keeps its pixel exactly.
    if (sa == 0) continue;
    uint32_t sr = (sp >> 16) & 0xff, sg = (sp >> 8) & 0xff, sb = sp & 0xff;
    if (m.color) sr = sr * m.r / 255, sg = sg * m.g / 255, sb = sb * m.b / 255;
    if (sa < 255) sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
    const uint32_t dp = d[i], na = 255 - sa;
    const uint32_t dr = sr + na * ((dp >> 16) & 0xff) / 255;
    const uint32_t dg = sg + na * ((dp >> 8) & 0xff) / 255;
    const uint32_t db = sb + na * (dp & 0xff) / 255;
    const uint32_t da = sa + na * (dp >> 24) / 255;
    d[i] = (da << 24) | (dr << 16) | (dg << 8) | db;
  }
}

void ModulateRow(const uint32_t* s, uint32_t* d, int n, const Modulate& m) {
  int i = 0;
#if SOFTBLIT_AVX2
  if (Avx2()) i = avx2::ModulateRow(s, d, n, m.lanes);
#endif
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i mod = m.Lanes();
  for (; i + 4 <= n; i += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i lo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(sp, zero), mod));
    const __m128i hi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(sp, zero), mod));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) {
    const uint32_t sp = s[i];
    uint32_t sa = sp >> 24, sr = (sp >> 16) & 0xff, sg = (sp >> 8) & 0xff, sb = sp & 0xff;
    if (m.color) sr = sr * m.r / 255, sg = sg * m.g / 255, sb = sb * m.b / 255;
    if (m.alpha) sa = sa * m.a / 255;
    d[i] = (sa << 24) | (sr << 16) | (sg << 8) | sb;
  }
}

// Draws n pixels of a row with the blit SDL picks for the look.
class RowBlit {
 public:
  explicit RowBlit(const Look& look) : m_(look), blend_(look.blend) {}
  void operator()(const uint32_t* s, uint32_t* d, int n) const {
    if (m_.color || m_.alpha) {
      if (blend_)
        ModulateBlendRow(s, d, n, m_);
      else
        ModulateRow(s, d, n, m_);
    } else if (blend_) {
      BlendRow(s, d, n);
    } else {
      std::memcpy(d, s, size_t(n) * 4);
    }
  }

 private:
  Modulate m_;
  bool blend_;
};

// Where the output pixels of a smooth stretch read along an axis, in SDL's fixed point (the first
// pixel's centre matched to pixman's, the edges held to the end pixels).
std::vector<Tap> Taps(int src, int dst) {
  const int step = int((uint32_t(src) << 16) / uint32_t(dst));
  int64_t fp = int64_t((int64_t(step) * 32768 + 0x8000) >> 16) - 32768;
  std::vector<Tap> taps(size_t(std::max(dst, 0)));
  for (Tap& t : taps) {
    if (fp < 0) {
      t = {0, 0, 0};
    } else {
      const int index = int(uint32_t(fp) >> 16);
      if (index > src - 2)
        t = {src - 1, src - 1, 128};
      else
        t = {index, index + 1, int((uint32_t(fp) >> 9) & 127)};
    }
    fp += step;
  }
  return taps;
}

// One output row of a smooth stretch, columns [x0, x1): vertical first (16 bits a channel, not
// rounded), then horizontal, then shifted down by 14 bits, as SDL's SSE2 stretch does. The
// vertical sums of the source columns the row reads are made once into `v` (four 16-bit
// channels a column), so a column read by several output pixels costs one.
void StretchRow(const uint32_t* r0, const uint32_t* r1, int fh, const Tap* cols, int x0, int x1,
                uint32_t* out, std::vector<uint64_t>& v) {
  if (x1 <= x0) return;
  const int c0 = cols[x0].i0, c1 = cols[x1 - 1].i1 + 1;
  v.resize(size_t(c1 - c0));
  const uint32_t gh0 = uint32_t(128 - fh), gh1 = uint32_t(fh);
  int c = c0;
#if SOFTBLIT_AVX2
  if (Avx2()) c += avx2::StretchVertical(r0 + c0, r1 + c0, fh, c1 - c0, v.data());
#endif
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i w0 = _mm_set1_epi16(short(gh0)), w1 = _mm_set1_epi16(short(gh1));
  for (; c + 2 <= c1; c += 2) {
    const __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + c));
    const __m128i bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1 + c));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&v[size_t(c - c0)]),
                     _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), w0),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), w1)));
  }
#endif
  for (; c < c1; ++c) {
    uint64_t sum = 0;
    for (int sh = 0; sh < 32; sh += 8)
      sum |= uint64_t(((r0[c] >> sh) & 0xff) * gh0 + ((r1[c] >> sh) & 0xff) * gh1) << (2 * sh);
    v[size_t(c - c0)] = sum;
  }
  const uint64_t* col = v.data() - c0;
  int x = x0;
#if SOFTBLIT_AVX2
  if (Avx2()) x += avx2::StretchColumns(col, cols, x0, x1, out);
#endif
#ifdef __SSE2__
  // One pixel: its two columns' channels interleaved, weighted and summed by one madd.
  auto pixel = [&](const Tap& t) {
    const __m128i pairs =
        _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(col + t.i0)),
                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(col + t.i1)));
    const __m128i w = _mm_set1_epi32(int(uint32_t(128 - t.f) | (uint32_t(t.f) << 16)));
    return _mm_srli_epi32(_mm_madd_epi16(pairs, w), 14);
  };
  for (; x + 2 <= x1; x += 2) {
    const __m128i two = _mm_packs_epi32(pixel(cols[x]), pixel(cols[x + 1]));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + (x - x0)), _mm_packus_epi16(two, two));
  }
#endif
  for (; x < x1; ++x) {
    const Tap& t = cols[x];
    const uint64_t a = col[t.i0], b = col[t.i1];
    const uint64_t gw0 = uint64_t(128 - t.f), gw1 = uint64_t(t.f);
    uint32_t px = 0;
    for (int sh = 0; sh < 64; sh += 16)
      px |= uint32_t(((((a >> sh) & 0xffff) * gw0 + ((b >> sh) & 0xffff) * gw1) >> 14) << (sh / 2));
    out[x - x0] = px;
  }
}

const uint32_t* Row(const Picture& p, int y) { return p.pixels + size_t(y) * size_t(p.pitch); }

}  // namespace

bool UseWideVectors(bool on) {
#if SOFTBLIT_AVX2
  Avx2() = on && avx2::Available();
  return Avx2();
#else
  (void)on;
  return false;
#endif
}

void StretchLinear(const Picture& from, Rect src, const Picture& to) {
  if (Empty(src) || to.w <= 0 || to.h <= 0) return;
  const std::vector<Tap> cols = Taps(src.w, to.w), rows = Taps(src.h, to.h);
  const uint32_t* base = from.pixels + size_t(src.y) * size_t(from.pitch) + size_t(src.x);
  std::vector<uint64_t> v;
  for (int y = 0; y < to.h; ++y) {
    const Tap& t = rows[size_t(y)];
    StretchRow(base + size_t(t.i0) * size_t(from.pitch), base + size_t(t.i1) * size_t(from.pitch),
               t.f, cols.data(), 0, to.w, to.pixels + size_t(y) * size_t(to.pitch), v);
  }
}

void Draw(const Picture& from, Rect src, const Picture& to, FRect dst, Rect clip, Look look) {
  // SDL_RenderCopyF: the source cut to the texture, nothing when the destination misses the
  // screen, then the destination truncated to whole pixels.
  src = Cut(src, {0, 0, from.w, from.h});
  if (Empty(src) || dst.w <= 0 || dst.h <= 0) return;
  if (std::min(dst.x + dst.w, float(to.w)) <= std::max(dst.x, 0.0f) ||
      std::min(dst.y + dst.h, float(to.h)) <= std::max(dst.y, 0.0f))
    return;
  const Rect d{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
  clip = Cut(clip, {0, 0, to.w, to.h});
  const RowBlit blit(look);
  if (d.w == src.w && d.h == src.h) {
    const Rect cut = Cut(d, clip);
    if (Empty(cut)) return;
    const int sx = src.x + cut.x - d.x, sy = src.y + cut.y - d.y;
    for (int y = 0; y < cut.h; ++y)
      blit(Row(from, sy + y) + sx, to.pixels + size_t(cut.y + y) * size_t(to.pitch) + cut.x, cut.w);
    return;
  }
  if (d.w <= 0 || d.h <= 0) return;
  // SDL refuses to stretch past 16 bits.
  if (src.w > 0xffff || src.h > 0xffff || d.w > 0xffff || d.h > 0xffff) return;
  // The stretch is cut from the whole one, as SDL cuts it off the screen's edges (it stretches
  // into a picture of the whole size first and blits that unscaled).
  const Rect cut = Cut(d, clip);
  if (Empty(cut)) return;
  // The stretched picture is made row by row and blitted at once.
  const std::vector<Tap> cols = Taps(src.w, d.w), rows = Taps(src.h, d.h);
  const uint32_t* base = from.pixels + size_t(src.y) * size_t(from.pitch) + size_t(src.x);
  std::vector<uint32_t> line(size_t(cut.w));
  std::vector<uint64_t> v;
  for (int y = cut.y; y < cut.y + cut.h; ++y) {
    const Tap& t = rows[size_t(y - d.y)];
    StretchRow(base + size_t(t.i0) * size_t(from.pitch), base + size_t(t.i1) * size_t(from.pitch),
               t.f, cols.data(), cut.x - d.x, cut.x - d.x + cut.w, line.data(), v);
    blit(line.data(), to.pixels + size_t(y) * size_t(to.pitch) + cut.x, cut.w);
  }
}

}  // namespace engine::SoftBlit
