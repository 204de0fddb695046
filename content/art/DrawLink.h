#pragma once
#include <memory>
#include <vector>

#include "content/art/Canvas.h"
#include "content/art/Shape.h"
#include "engine/render/SpriteRenderer.h"

namespace art {

// Cell spacing of the board and size of every link piece texture, design pixels.
constexpr float kLinkCellDesign = 56;

// Draws the glowing link line along a polyline of canvas points; its widths are design pixels
// times scale, and its ends are round.
void DrawLinkLine(Canvas& canvas, const std::vector<Point>& line, float scale);

// A glowing piece of the link line, by kind: 1 horizontal, 2 vertical, 3 left-up, 4 left-down,
// 5 right-up, 6 right-down corner, 7 end stub (up is towards row 0). Each is a 56 x 56
// design-pixel texture centred on its cell; straight and corner pieces run edge to edge, so
// neighbouring pieces join without a seam. The stub is a short bar, the same both ways round
// (so either sense of turning it is right), solid for 4 design pixels either side of its centre
// and fading out by 18: set 24 pixels from a tile centre it is solid up to the cell edge, melts
// into the next piece beyond it and fades towards the tile centre. Other kinds are empty.
std::shared_ptr<engine::Texture> MakeLinkPiece(int kind);

// The white-hot flash of a piece as it lights up, the same size and shape as MakeLinkPiece's
// (the stub fades the same way) but wider and white.
std::shared_ptr<engine::Texture> MakeLinkFlare(int kind);

}  // namespace art
