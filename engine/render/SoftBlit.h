#pragma once
#include <cstdint>

namespace engine {

// Draws upright sprites into an ARGB8888 picture in memory with the arithmetic of SDL 2's
// software renderer (SDL_RenderCopyF from an ARGB8888 texture with a colour and alpha mod, blended
// or copied, at the same or another size with smooth scaling), so a picture drawn here is the
// same pixel for pixel as one SDL draws, only faster: faded and scaled sprites take SDL's slowest
// paths (a scaled copy in a fresh surface, then a per-pixel blit that tests its flags each pixel).
namespace SoftBlit {

// ARGB8888 pixels, `pitch` pixels from one row to the next.
struct Picture {
  uint32_t* pixels = nullptr;
  int pitch = 0, w = 0, h = 0;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct FRect {
  float x = 0, y = 0, w = 0, h = 0;
};

// How the source is drawn: colour and alpha mods (255: none) and whether it is blended or copied.
struct Look {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool blend = true;
};

// Draws `src` of `from` onto `to` at `dst` as SDL_RenderCopyF of a software renderer does, only
// the pixels within `clip`. SDL's own clip rectangle gives the same pixels, except for a stretch
// wholly on the screen: SDL cuts that in floating point into a slightly different stretch, here
// it is cut from the whole one (so a part of the screen can be redrawn to match a whole frame).
void Draw(const Picture& from, Rect src, const Picture& to, FRect dst, Rect clip, Look look);

// Stretches `src` of `from` smoothly over the whole of `to`, as SDL_SoftStretchLinear does.
void StretchLinear(const Picture& from, Rect src, const Picture& to);

// Whether the row blits and stretches may use AVX2 where the processor has it (on by default,
// off to test the narrower ones); returns whether they now do.
bool UseWideVectors(bool on);

}  // namespace SoftBlit
}  // namespace engine
