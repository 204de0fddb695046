#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// The pixel steps between a drawn picture and what the renderer blits, shared by the renderer and
// the bake so baked atlases hold exactly what the renderer would have made.
class Mipmap {
 public:
  // Fully transparent pixels take the colour of their visible neighbours, so smooth scaling does
  // not pull a dark fringe in from their (usually black) colour. RGBA8, w x h.
  static std::vector<uint8_t> BleedEdges(const std::vector<uint8_t>& rgba, int w, int h);
  // A picture of half the size (rounded down, at least 1), each pixel the alpha-weighted mean of
  // its 2 x 2 block, so edges keep their colour.
  static std::vector<uint8_t> Halve(const std::vector<uint8_t>& rgba, int w, int h, int& hw,
                                    int& hh);
};

}  // namespace engine
