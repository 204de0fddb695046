#pragma once
#include <memory>

#include "engine/render/SpriteRenderer.h"

namespace art {

// Pictures that answer the player's actions on the board. Tile-sized ones are kTileTextureDesign
// square with the cell centre at the texture centre, like the tile face.

// A wrong pair: the tile block tinted red with a bright red rim and glow, laid over the picture.
std::shared_ptr<engine::Texture> MakeWrongTileFlash();

// A hinted tile: a cool blue-white frame with a glow and a small twinkle at its top-right
// corner, over the picture, so a hint never reads as the warm face of a selected tile.
std::shared_ptr<engine::Texture> MakeHintTileLook();

// Where the dragged hammer would strike: red corner brackets round the cell on a faint red
// ground.
std::shared_ptr<engine::Texture> MakeHammerMark();

// The hammer's impact: a jagged white-gold burst with short crack strokes; size design pixels.
std::shared_ptr<engine::Texture> MakeHammerImpact(float size);

}  // namespace art
