/*
 * Paints a page background in layers on one canvas: the gradient, the light from above, then the
 * optional spots, each over what came before. MakeBackground asks PictureBook under a key of all
 * five arguments; the callback it passes goes through a DrawnOnce that lives across calls and is
 * keyed by the same five. An argument that changes the picture has to enter both keys.
 */
#include "content/art/DrawBackground.h"

#include <cstdint>

#include "content/art/ArtScale.h"
#include "content/art/DrawnOnce.h"
#include "content/art/Fill.h"
#include "content/art/PictureBook.h"

namespace art {

namespace {
std::shared_ptr<engine::Texture> DrawBackground(float w, float h, Rgba top, Rgba bottom,
                                                bool spots) {
  float pw = Px(w), ph = Px(h);
  Canvas canvas(static_cast<int>(pw), static_cast<int>(ph));
  Fill(canvas, Shape::RoundRect(0, 0, pw, ph, 0), VerticalGradient(0, top, ph, bottom));
  // The centre sits above the top edge, so the light has faded out by 0.45 - 0.05 = 0.40 of the
  // height.
  Fill(canvas, Shape::Ellipse(pw / 2, -ph * 0.05f, pw * 0.9f, ph * 0.45f),
       RadialGradient(pw / 2, -ph * 0.05f, ph * 0.45f, Rgba{1, 1, 1, 0.35f}, Rgba{1, 1, 1, 0}),
       Px(2));
  if (spots) {
    // A fixed little generator, so every start draws the same pattern.
    uint32_t seed = 0x2545F491u;
    auto next = [&seed]() {
      seed ^= seed << 13;
      seed ^= seed >> 17;
      seed ^= seed << 5;
      // The low 24 bits over 2^24 give a value in [0, 1), exact in a float.
      return (seed & 0xffffff) / static_cast<float>(0x1000000);
    };
    for (int i = 0; i < 18; ++i) {
      // Each spot takes four draws in the order x, y, radius, alpha; an added or reordered draw
      // moves the spots after it.
      float x = next() * pw, y = next() * ph, r = Px(12 + next() * 46);
      Fill(canvas, Shape::Circle(x, y, r), Rgba{1, 1, 1, 0.05f + next() * 0.08f}, Px(6));
    }
  }
  return canvas.ToTexture("Background");
}
}  // namespace

std::shared_ptr<engine::Texture> MakeBackground(float w, float h, Rgba top, Rgba bottom,
                                                bool spots) {
  static DrawnOnce<float, float, Rgba, Rgba, bool> drawn;
  return PictureBook::Get(Key("background", w, h, top, bottom, spots), [&] {
    return drawn.Get({w, h, top, bottom, spots},
                     [&] { return DrawBackground(w, h, top, bottom, spots); });
  });
}

}  // namespace art
