/*
 * Draws glossy buttons, pill or rounded and round, as a stack of shapes: shadow, dark rim, lip
 * block, lit face, then gloss. The resting and pressed pictures share one canvas size and one
 * foot, and the face moves between them, so they can be swapped in place. Each Make function asks
 * PictureBook under a key of all its arguments, and the callback goes through that function's own
 * static DrawnOnce before anything is drawn.
 */
#include "content/art/DrawButton.h"

#include <algorithm>

#include "content/art/ArtScale.h"
#include "content/art/DrawnOnce.h"
#include "content/art/Fill.h"
#include "content/art/PictureBook.h"

namespace art {

namespace {
std::shared_ptr<engine::Texture> DrawButton(float w, float h, Rgba colour, bool pressed,
                                            float radius) {
  Canvas canvas(static_cast<int>(Px(w)), static_cast<int>(Px(h)));
  // The lip is 9% of the height, held between 2 and 6 design pixels: h = 60 gives 5.4, h = 100
  // gives 6. The margin m leaves room for the rim, which grows 1 design pixel beyond the block.
  float m = Px(2), lip = Px(std::clamp(h * 0.09f, 2.0f, 6.0f));
  float bw = Px(w) - 2 * m, bh = Px(h) - 2 * m - lip;
  // The pill radius comes from the face height bh, not from h, so the ends of the face are full
  // half circles.
  float r = radius < 0 ? bh / 2 : Px(radius);
  // The face sinks most of the way onto its lip when pressed.
  float sink = pressed ? lip * 0.7f : 0;
  Rgba base = pressed ? Shade(colour, -0.12f) : colour;
  Rgba edge = Shade(colour, -0.55f);
  Shape face = Shape::RoundRect(m, m + sink, bw, bh, r);
  // The block loses in height what it sinks, so its foot stays put. With h = 60 in design pixels,
  // bh is 50.6 and the foot is at 2 + 50.6 + 5.4 = 58 in both states, while the visible lip
  // shrinks from 5.4 to 1.62.
  Shape block = Shape::RoundRect(m, m + sink, bw, bh + lip - sink, r);
  Shadow(canvas, block, 0, Px(1.5f), Px(2.5f), pressed ? 0.2f : 0.3f);
  Fill(canvas, block.Grown(Px(1)), edge);
  Fill(canvas, block, Shade(colour, -0.35f));
  Fill(canvas, face,
       VerticalStops(m + sink, m + sink + bh, {Shade(base, 0.35f), base, Shade(base, -0.1f)}));
  // Gloss: a soft light cap over the upper half, narrower than the face.
  float gx = m + std::min(r * 0.6f, bw * 0.12f), gy = m + sink + Px(2);
  // Taking gx - m off both sides keeps the gloss centred. The max stops the corner radius going
  // negative when the button's radius is below 3 design pixels.
  Fill(canvas, Shape::RoundRect(gx, gy, bw - 2 * (gx - m), bh * 0.46f, std::max(r - Px(3), 0.f)),
       VerticalGradient(gy, Rgba{1, 1, 1, pressed ? 0.35f : 0.55f}, gy + bh * 0.46f,
                        Rgba{1, 1, 1, 0.05f}),
       Px(1));
  Bevel(canvas, face, Px(1.5f), 0.3f, 0.15f);
  return canvas.ToTexture(pressed ? "ButtonPressed" : "Button");
}
}  // namespace

std::shared_ptr<engine::Texture> MakeButton(float w, float h, Rgba colour, bool pressed,
                                            float radius) {
  static DrawnOnce<float, float, Rgba, bool, float> drawn;
  return PictureBook::Get(Key("button", w, h, colour, pressed, radius), [&] {
    return drawn.Get({w, h, colour, pressed, radius},
                     [&] { return DrawButton(w, h, colour, pressed, radius); });
  });
}

namespace {
std::shared_ptr<engine::Texture> DrawRoundButton(float diameter, Rgba colour, bool pressed) {
  Canvas canvas(static_cast<int>(Px(diameter)), static_cast<int>(Px(diameter)));
  float m = Px(2), lip = Px(std::clamp(diameter * 0.07f, 2.0f, 5.0f));
  // The lip is taken off the diameter, so face, lip and both margins together fill the canvas
  // height exactly.
  float d = Px(diameter) - 2 * m - lip, r = d / 2;
  float sink = pressed ? lip * 0.7f : 0;
  float cx = Px(diameter) / 2, cy = m + r + sink;
  Rgba base = pressed ? Shade(colour, -0.12f) : colour;
  Shape face = Shape::Circle(cx, cy, r);
  // The second circle ignores sink: it marks the foot, which stays at the same height when the
  // face moves down towards it.
  Shape block = face.Union(Shape::Circle(cx, m + r + lip, r));
  Shadow(canvas, block, 0, Px(1.5f), Px(2.5f), pressed ? 0.2f : 0.3f);
  Fill(canvas, block.Grown(Px(1)), Shade(colour, -0.55f));
  Fill(canvas, block, Shade(colour, -0.35f));
  Fill(canvas, face, VerticalStops(cy - r, cy + r, {Shade(base, 0.35f), base, Shade(base, -0.1f)}));
  Fill(canvas, Shape::Ellipse(cx, cy - r * 0.45f, r * 0.68f, r * 0.42f),
       VerticalGradient(cy - r * 0.9f, Rgba{1, 1, 1, pressed ? 0.35f : 0.55f}, cy,
                        Rgba{1, 1, 1, 0.04f}),
       Px(1));
  return canvas.ToTexture(pressed ? "RoundButtonPressed" : "RoundButton");
}
}  // namespace

std::shared_ptr<engine::Texture> MakeRoundButton(float diameter, Rgba colour, bool pressed) {
  static DrawnOnce<float, Rgba, bool> drawn;
  return PictureBook::Get(Key("round button", diameter, colour, pressed), [&] {
    return drawn.Get({diameter, colour, pressed},
                     [&] { return DrawRoundButton(diameter, colour, pressed); });
  });
}

}  // namespace art
