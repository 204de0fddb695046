#pragma once
#include <memory>
#include <vector>

#include "engine/render/SpriteRenderer.h"

namespace art {

// 23 pictures drawn by our own code, each a different outline in its own colour, on
// tile-sized textures; they stand in when the emoji font is missing.
std::vector<std::shared_ptr<engine::Texture>> MakeFallbackPictures();

}  // namespace art
