/*
 * Turns an icon's list of layers into a texture: the layers are painted in order on one canvas,
 * whose silhouette then becomes the shadow beneath it on a second. IsSymbol picks the layer source
 * and the finish, and IconName supplies both the texture name and part of the PictureBook key.
 */
#include "content/art/DrawIcons.h"

#include <algorithm>

#include "content/art/ArtScale.h"
#include "content/art/Fill.h"
#include "content/art/IconLayers.h"
#include "content/art/PictureBook.h"

namespace art {

std::string IconName(Icon icon) {
  // Entries follow the order of the enum. A missing one would leave a null pointer at the end, and
  // a repeated name would give two icons the same key in MakeIcon.
  static const char* const names[kIconCount] = {
      "play",    "question", "leaderboard", "music",      "speaker", "feedback",  "social", "pause",
      "refresh", "trophy",   "cross",       "shopbag",    "hammer",  "magnifier", "gem",    "heart",
      "clock",   "star",     "musicoff",    "speakeroff", "home",    "cup"};
  return names[static_cast<int>(icon)];
}

bool IsSymbol(Icon icon) {
  // The first test goes by position, so an enumerator inserted before kRefresh becomes a symbol;
  // later symbols must be named here.
  return static_cast<int>(icon) <= static_cast<int>(Icon::kRefresh) || icon == Icon::kMusicOff ||
         icon == Icon::kSpeakerOff || icon == Icon::kHome || icon == Icon::kCup;
}

namespace {
std::shared_ptr<engine::Texture> DrawIcon(Icon icon, float size) {
  // Layers are laid out on a square of 100 units, and s turns those units into texture pixels.
  float px = Px(size), s = px / 100;
  bool symbol = IsSymbol(icon);
  Canvas art(static_cast<int>(px), static_cast<int>(px));
  for (const IconLayer& layer : symbol ? SymbolLayers(icon) : ObjectLayers(icon)) {
    Shape shape = layer.shape.Placed(s, 0, 0);
    if (layer.edge.a > 0 && layer.edgeWidth > 0) {
      // Growing before scaling keeps the edge in the same units, so it thickens with the icon.
      Fill(art, layer.shape.Grown(layer.edgeWidth).Placed(s, 0, 0), layer.edge);
    }
    const Box& b = shape.bounds();
    Fill(art, shape, VerticalGradient(b.y0, layer.top, b.y1, layer.bottom));
    if (!symbol) Bevel(art, shape, 3 * s, 0.35f, 0.1f);
  }
  // The drop shadow is the finished icon's silhouette, blurred and moved down.
  Canvas canvas(art.width(), art.height());
  Canvas shadow = art.Silhouette({0.05f, 0.02f, 0, symbol ? 0.35f : 0.3f});
  // Truncation would turn the blur into 0 when s is below 0.5, hence the minimum of 1.
  canvas.Draw(shadow.Blurred(std::max(1, static_cast<int>(2 * s))), 0, static_cast<int>(3 * s));
  canvas.Draw(art, 0, 0);
  return canvas.ToTexture("Icon_" + IconName(icon));
}
}  // namespace

std::shared_ptr<engine::Texture> MakeIcon(Icon icon, float size) {
  return PictureBook::Get(Key("icon " + IconName(icon), size),
                          [&] { return DrawIcon(icon, size); });
}

}  // namespace art
