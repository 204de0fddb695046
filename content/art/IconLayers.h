#pragma once
#include <vector>

#include "content/art/ArtColor.h"
#include "content/art/DrawIcons.h"
#include "content/art/Shape.h"

namespace art {

// One part of an icon, in a 100 x 100 space (y downward): its outline and how it is painted.
struct IconLayer {
  Shape shape;
  Rgba top{1, 1, 1, 1}, bottom{1, 1, 1, 1};  // fill gradient over the layer's height
  Rgba edge{0, 0, 0, 0};                     // outline colour; transparent for none
  float edgeWidth = 0;                       // in icon space
};

// Whether the icon is a white button symbol rather than a coloured object.
bool IsSymbol(Icon icon);

// The layers of a button symbol, drawn in order.
std::vector<IconLayer> SymbolLayers(Icon icon);
// The trophy's outline: cup, handles, stem and base.
Shape TrophyShape();

// The layers of a coloured object icon, drawn in order.
std::vector<IconLayer> ObjectLayers(Icon icon);

}  // namespace art
