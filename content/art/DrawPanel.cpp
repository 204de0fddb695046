/*
 * Paints rounded panels in layers, back to front, and returns them as shared textures. Both public
 * functions hand PictureBook a key and a callback, and the callback goes through a DrawnOnce
 * store, so one size and style is painted once however often it runs. The key must name every
 * style field that changes the picture.
 */
#include "content/art/DrawPanel.h"

#include "content/art/ArtScale.h"
#include "content/art/DrawnOnce.h"
#include "content/art/Fill.h"
#include "content/art/PictureBook.h"

namespace art {

namespace {
std::shared_ptr<engine::Texture> DrawPanel(float w, float h, const PanelStyle& style,
                                           bool shadow = true) {
  Canvas canvas(static_cast<int>(Px(w)), static_cast<int>(Px(h)));
  // The blur reaches half its width, 2 design pixels, past the moved shadow, so a margin of 3
  // holds it at the sides and 3 + 4 below. A 100 x 60 panel gets a 94 x 50 body.
  float m = Px(shadow ? 3 : 1), drop = shadow ? Px(4) : 0;
  float x = m, y = m, bw = Px(w) - 2 * m, bh = Px(h) - 2 * m - drop;
  Shape outer = Shape::RoundRect(x, y, bw, bh, Px(style.radius));
  float inset = Px(style.borderWidth);
  Shape inner = Shape::RoundRect(x + inset, y + inset, bw - 2 * inset, bh - 2 * inset,
                                 Px(style.radius) - inset);
  if (shadow) Shadow(canvas, outer, 0, drop, Px(4), 0.35f);
  Fill(canvas, outer,
       VerticalGradient(y, Shade(style.border, 0.15f), y + bh, Shade(style.border, -0.2f)));
  Bevel(canvas, outer, Px(2), 0.35f, 0.2f);
  Fill(canvas, inner, VerticalGradient(y + inset, style.top, y + bh - inset, style.bottom));
  // A light rim just inside the border and a darker line where the border meets the fill.
  Stroke(canvas, inner.Grown(-Px(1.5f)), Rgba{1, 1, 1, 0.55f}, Px(1.2f));
  Stroke(canvas, inner, WithAlpha(Shade(style.border, -0.3f), 0.5f), Px(1));
  return canvas.ToTexture("Panel");
}
}  // namespace

std::shared_ptr<engine::Texture> MakePanel(float w, float h, const PanelStyle& style) {
  static DrawnOnce<float, float, PanelStyle> drawn;
  return PictureBook::Get(
      Key("panel", w, h, style.top, style.bottom, style.border, style.radius, style.borderWidth),
      [&] {
        return drawn.Get({w, h, style}, [&] { return DrawPanel(w, h, style); });
      });
}

std::shared_ptr<engine::Texture> MakePill(float w, float h, const PanelStyle& style) {
  // Kept apart from MakePanel's store: the tuple does not say whether there is a shadow.
  static DrawnOnce<float, float, PanelStyle> drawn;
  return PictureBook::Get(
      Key("pill", w, h, style.top, style.bottom, style.border, style.radius, style.borderWidth),
      [&] {
        return drawn.Get({w, h, style}, [&] { return DrawPanel(w, h, style, false); });
      });
}

}  // namespace art
