#include "content/art/DrawIcons.h"

#include "content/art/ArtScale.h"
#include "content/art/Fill.h"
#include "content/art/IconLayers.h"

namespace art {

std::string IconName(Icon icon) {
  static const char* const names[kIconCount] = {
      "play",   "question", "leaderboard", "music",  "speaker",   "feedback",
      "social", "pause",    "refresh",     "trophy", "cross",     "shopbag",
      "hammer", "magnifier", "gem",        "heart",  "clock",     "star"};
  return names[static_cast<int>(icon)];
}

bool IsSymbol(Icon icon) { return static_cast<int>(icon) <= static_cast<int>(Icon::kRefresh); }

std::shared_ptr<engine::Texture> MakeIcon(Icon icon, float size) {
  float px = Px(size), s = px / 100;
  Canvas canvas(static_cast<int>(px), static_cast<int>(px));
  bool symbol = IsSymbol(icon);
  std::vector<IconLayer> layers = symbol ? SymbolLayers(icon) : ObjectLayers(icon);
  if (layers.empty()) return canvas.ToTexture("Icon_" + IconName(icon));
  Shape all = layers[0].shape.Grown(layers[0].edgeWidth);
  for (const IconLayer& layer : layers) all = all.Union(layer.shape.Grown(layer.edgeWidth));
  Shape placedAll = all.Placed(s, 0, 0);
  Shadow(canvas, placedAll, 0, 3 * s, 4 * s, symbol ? 0.35f : 0.3f);
  for (const IconLayer& layer : layers) {
    Shape shape = layer.shape.Placed(s, 0, 0);
    if (layer.edge.a > 0 && layer.edgeWidth > 0) {
      Fill(canvas, layer.shape.Grown(layer.edgeWidth).Placed(s, 0, 0), layer.edge);
    }
    const Box& b = shape.bounds();
    Fill(canvas, shape, VerticalGradient(b.y0, layer.top, b.y1, layer.bottom));
    if (!symbol) Bevel(canvas, shape, 3 * s, 0.35f, 0.1f);
  }
  return canvas.ToTexture("Icon_" + IconName(icon));
}

}  // namespace art
