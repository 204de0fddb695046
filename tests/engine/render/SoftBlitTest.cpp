/*
 * Compares SoftBlit with SDL pixel for pixel, without tolerance: Draw against SDL's software
 * renderer, StretchLinear against SDL_SoftStretchLinear. Both sides read the same generated
 * texture, and for Draw both start from the same patterned screen, so a pixel written outside the
 * picture shows up as well. Each test goes through its table once per row blit setting. That
 * setting is shared by the whole program, so each test ends by asking for the wide rows again.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/SoftBlit.h"

using namespace engine;

namespace {

constexpr int kScreenW = 320, kScreenH = 200;
// Every alpha along the rows (0 and 255 included), colours and the screen's alpha scattered.
constexpr int kTexW = 256, kTexH = 64;

// Mixes the bits with shifts and odd multipliers, steps that can each be undone modulo 2^32, so
// different inputs give different outputs. There is no seed: the patterns are the same in every
// run and a failure comes back at the same pixels.
uint32_t Scatter(uint32_t x) {
  x ^= x >> 16, x *= 0x7feb352d, x ^= x >> 15, x *= 0x846ca68b, x ^= x >> 16;
  return x;
}

std::vector<uint32_t> TexturePixels() {
  std::vector<uint32_t> px(size_t(kTexW) * kTexH);
  for (int y = 0; y < kTexH; ++y)
    for (int x = 0; x < kTexW; ++x) {
      // Each row starts 37 further on: row 0 at alpha 0, row 1 at 37, row 7 at 259 & 255 = 3. As a
      // row is 256 texels wide it still holds each alpha exactly once, and neighbours above and
      // below differ in cover too.
      const uint32_t a = uint32_t((x + 37 * y) & 255);
      // The colour bytes ignore the alpha and may be larger than it: these are straight, not
      // premultiplied, texels, which is what SDL_BLENDMODE_BLEND works on.
      px[size_t(y) * kTexW + x] = (a << 24) | (Scatter(uint32_t(y * kTexW + x)) & 0xffffff);
    }
  return px;
}

std::vector<uint32_t> ScreenPixels() {
  std::vector<uint32_t> px(size_t(kScreenW) * kScreenH);
  // All 32 bits are kept, so the screen's alpha varies and is compared along with its colours. The
  // inputs start at 99991, past the texture's last one, 16383, so the two patterns have no input
  // in common.
  for (size_t i = 0; i < px.size(); ++i) px[i] = Scatter(uint32_t(i) + 99991);
  return px;
}

struct Case {
  std::string name;
  SoftBlit::Look look;
  SDL_Rect src;
  SDL_FRect dst;
  SDL_Rect clip;  // w == 0: none
};

// kPlain takes whatever Look's defaults are, and the rows named as blended count on those meaning
// a blend with no tint and no fade.
constexpr SoftBlit::Look kPlain{}, kCopy{255, 255, 255, 255, false};
constexpr SoftBlit::Look kFaded{255, 255, 255, 128, true}, kTinted{200, 90, 30, 255, true};
constexpr SoftBlit::Look kBoth{250, 180, 1, 77, true}, kTintedCopy{128, 255, 64, 255, false};
constexpr SoftBlit::Look kAlmostGone{255, 255, 255, 1, true};

// What SDL's software renderer draws for a case over the screen pattern, with no clip rectangle
// and then only the pixels within the case's one kept: the picture a whole frame has there.
std::vector<uint32_t> DrawnBySdl(const Case& c) {
  // SDL does not copy this memory: the surface draws straight into the vector, which must
  // therefore keep its size and outlive the surface. Freeing the surface leaves the pixels in
  // place to be returned.
  std::vector<uint32_t> screen = ScreenPixels();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(screen.data(), kScreenW, kScreenH, 32,
                                                            kScreenW * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  SDL_Texture* tex =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kTexW, kTexH);
  const std::vector<uint32_t> pixels = TexturePixels();
  SDL_UpdateTexture(tex, nullptr, pixels.data(), kTexW * 4);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(tex, c.look.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(tex, c.look.r, c.look.g, c.look.b);
  SDL_SetTextureAlphaMod(tex, c.look.a);
  SDL_RenderCopyF(renderer, tex, &c.src, &c.dst);
  // SDL may hold draw commands back in a queue. Presenting carries them out, so the copy has
  // reached the pixels before the renderer is destroyed.
  SDL_RenderPresent(renderer);
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  // The clip is applied afterwards by putting the old pattern back outside it. Its far edges are
  // exclusive: a clip of {50, 45, 70, 30} keeps columns 50 to 119 and rows 45 to 74.
  if (c.clip.w > 0) {
    const std::vector<uint32_t> before = ScreenPixels();
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x)
        if (!(x >= c.clip.x && x < c.clip.x + c.clip.w && y >= c.clip.y && y < c.clip.y + c.clip.h))
          screen[size_t(y) * kScreenW + x] = before[size_t(y) * kScreenW + x];
  }
  return screen;
}

// Pixels that differ, with the first few named.
std::string Differences(const std::vector<uint32_t>& want, const std::vector<uint32_t>& got,
                        int pitch) {
  std::string out;
  int n = 0;
  // The count goes up only on a mismatch, because && skips n++ for equal pixels; all mismatches
  // are counted but four are described. The pitch is in pixels: with 320, index 325 is named
  // (5,1). Both vectors must have the same length.
  for (size_t i = 0; i < want.size(); ++i)
    if (want[i] != got[i] && n++ < 4) {
      char line[96];
      std::snprintf(line, sizeof line, " (%d,%d) SDL %08x ours %08x;", int(i % size_t(pitch)),
                    int(i / size_t(pitch)), want[i], got[i]);
      out += line;
    }
  return n == 0 ? "" : std::to_string(n) + " pixels differ:" + out;
}

TEST(SoftBlit, DrawsEveryPixelAsSdlsSoftwareRendererDrawsTheWholeFrame) {
  // The numbers choose the path. A size of 200.6 x 40.2 truncates to the source's own 200 x 40, so
  // nothing is stretched. A source of 100 x 50 at (200, 40) has only 56 x 24 texels left inside
  // the texture, just the size of its destination. A width of 0.6 truncates to 0.
  const Case cases[] = {
      {"blended at its size", kPlain, {0, 0, 256, 64}, {10, 20, 256, 64}, {}},
      {"fractions of a pixel truncated",
       kPlain,
       {3, 5, 200, 40},
       {10.7f, 20.9f, 200.6f, 40.2f},
       {}},
      {"past the left and top edges", kPlain, {0, 0, 256, 64}, {-30.5f, -7.2f, 256, 64}, {}},
      {"past the right and bottom edges", kFaded, {0, 0, 256, 64}, {150, 170, 256, 64}, {}},
      {"source past the texture", kPlain, {200, 40, 100, 50}, {5, 5, 56, 24}, {}},
      {"copied", kCopy, {0, 0, 256, 64}, {30, 40, 256, 64}, {}},
      {"faded", kFaded, {0, 0, 256, 64}, {30, 40, 256, 64}, {}},
      {"almost gone", kAlmostGone, {0, 0, 256, 64}, {30, 40, 256, 64}, {}},
      {"tinted", kTinted, {0, 0, 256, 64}, {30, 40, 256, 64}, {}},
      {"tinted and faded", kBoth, {0, 0, 256, 64}, {30, 40, 256, 64}, {}},
      {"tinted and copied", kTintedCopy, {0, 0, 256, 64}, {30, 40, 256, 64}, {}},
      {"cut by the clip rectangle", kBoth, {0, 0, 256, 64}, {30, 40, 256, 64}, {50, 45, 70, 30}},
      {"grown", kPlain, {40, 10, 60, 30}, {12.5f, 8.25f, 151.3f, 97.9f}, {}},
      {"shrunk", kPlain, {0, 0, 256, 64}, {20, 30, 173, 41}, {}},
      {"grown and faded", kFaded, {40, 10, 60, 30}, {12, 8, 151, 98}, {}},
      {"shrunk and tinted", kBoth, {0, 0, 256, 64}, {20, 30, 99, 17}, {}},
      {"stretched and copied", kCopy, {17, 3, 90, 50}, {40, 60, 200, 31}, {}},
      {"stretched, tinted and copied", kTintedCopy, {17, 3, 90, 50}, {40, 60, 200, 31}, {}},
      {"stretched in one direction only", kFaded, {0, 0, 256, 64}, {0, 0, 256, 150}, {}},
      {"one texel stretched", kBoth, {100, 20, 1, 1}, {10, 10, 33, 21}, {}},
      {"one column stretched", kPlain, {100, 0, 1, 64}, {10, 10, 15, 90}, {}},
      {"stretched past the left edge", kFaded, {0, 0, 256, 64}, {-80.6f, 30, 300, 80}, {}},
      {"stretched past the bottom, clipped",
       kBoth,
       {0, 0, 256, 64},
       {10, 150, 300, 80},
       {0, 100, 200, 100}},
      {"stretched within the screen, clipped",
       kBoth,
       {0, 0, 256, 64},
       {10, 10, 300, 80},
       {37, 21, 100, 49}},
      {"thinner than a pixel", kPlain, {0, 0, 256, 64}, {10, 10, 0.6f, 50}, {}},
      {"off the screen", kPlain, {0, 0, 256, 64}, {400, 10, 256, 64}, {}},
  };
  std::vector<uint32_t> texture = TexturePixels();
  const SoftBlit::Picture from{texture.data(), kTexW, kTexW, kTexH};
  // The wide row blits where the processor has them, then the narrow ones.
  for (bool wide : {true, false}) {
    // The call returns the setting now in force. Where the wide rows cannot be had, that pass is
    // skipped, so the narrow ones are not tested twice under the wrong name.
    if (SoftBlit::UseWideVectors(wide) != wide) continue;
    SCOPED_TRACE(wide ? "wide rows" : "narrow rows");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // Each row needs a fresh screen: blending depends on what is already there, and DrawnBySdl
      // starts from this same pattern.
      std::vector<uint32_t> screen = ScreenPixels();
      const SoftBlit::Picture to{screen.data(), kScreenW, kScreenW, kScreenH};
      // Draw is always handed a clip, so a case without one gets the whole screen.
      const SoftBlit::Rect clip = c.clip.w > 0
                                      ? SoftBlit::Rect{c.clip.x, c.clip.y, c.clip.w, c.clip.h}
                                      : SoftBlit::Rect{0, 0, kScreenW, kScreenH};
      SoftBlit::Draw(from, {c.src.x, c.src.y, c.src.w, c.src.h}, to,
                     {c.dst.x, c.dst.y, c.dst.w, c.dst.h}, clip, c.look);
      EXPECT_EQ(Differences(DrawnBySdl(c), screen, kScreenW), "");
    }
  }
  SoftBlit::UseWideVectors(true);
}

TEST(SoftBlit, StretchesAsSdlsSmoothStretch) {
  struct Size {
    SDL_Rect src;
    int w, h;
  };
  // Between them these grow both ways, shrink across while growing down (100 x 40 to 37 x 91),
  // lose a single pixel each way, and stretch sources one or two texels wide, where there is
  // hardly a neighbour to blend with.
  const Size sizes[] = {{{0, 0, 256, 64}, 512, 128},
                        {{5, 7, 100, 40}, 37, 91},
                        {{0, 0, 256, 64}, 255, 63},
                        {{9, 9, 2, 2}, 50, 3},
                        {{9, 9, 1, 3}, 4, 40}};
  std::vector<uint32_t> texture = TexturePixels();
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(texture.data(), kTexW, kTexH, 32, kTexW * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
  for (bool wide : {true, false}) {
    if (SoftBlit::UseWideVectors(wide) != wide) continue;
    SCOPED_TRACE(wide ? "wide rows" : "narrow rows");
    for (const Size& s : sizes) {
      SCOPED_TRACE(std::to_string(s.src.w) + "x" + std::to_string(s.src.h) + " to " +
                   std::to_string(s.w) + "x" + std::to_string(s.h));
      std::vector<uint32_t> want(size_t(s.w) * s.h), got(want.size());
      // This surface also wraps the vector's own memory, so the result can still be read from it
      // after SDL_FreeSurface. Source and destination share one 32-bit format, as SDL's linear
      // stretch requires.
      SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(want.data(), s.w, s.h, 32, s.w * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
      ASSERT_EQ(SDL_SoftStretchLinear(src, &s.src, dst, nullptr), 0) << SDL_GetError();
      SDL_FreeSurface(dst);
      SoftBlit::StretchLinear({texture.data(), kTexW, kTexW, kTexH},
                              {s.src.x, s.src.y, s.src.w, s.src.h}, {got.data(), s.w, s.w, s.h});
      EXPECT_EQ(Differences(want, got, s.w), "");
    }
  }
  SoftBlit::UseWideVectors(true);
  SDL_FreeSurface(src);
}

}  // namespace
