#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"

namespace art {

// Fruit, vegetables and nuts whose outlines and lightness differ at tile size, index = picture
// type.
const std::array<uint32_t, 23>& TileEmoji();

// One emoji of the font at `path` as a tile picture, outlined in dark brown; null when the font or
// the emoji is missing.
std::shared_ptr<engine::Texture> MakeEmojiPicture(const std::string& path, uint32_t codepoint);

// The pictures drawn from the colour emoji font at `path`, centred on tile-sized textures;
// empty when the font cannot be opened or lacks one of them.
std::vector<std::shared_ptr<engine::Texture>> MakeEmojiPictures(const std::string& path);

}  // namespace art
