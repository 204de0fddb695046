#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/art/Canvas.h"
#include "content/art/FontCache.h"
#include "engine/render/SpriteRenderer.h"

namespace art {

constexpr int kTilePictureCount = 23;
// Tile textures are this many design pixels square (the cell is 56); the cell centre is the
// texture centre, so faces, pictures and composed tiles stack at the same position.
constexpr float kTileTextureDesign = 64;

// The block of a tile face, design pixels: its lower 4 are the block's visible side.
constexpr float kTileBlockWidth = 53, kTileBlockHeight = 55;

// Draws the tile face's block with its top-left at (x, y), scale canvas pixels per design pixel.
void DrawTileFace(Canvas& canvas, float x, float y, float scale, bool selected);

// The tile face: a rounded, shaded block with a slight bevel and a lip; `selected` gives the
// highlighted variant with a warm glow.
std::shared_ptr<engine::Texture> MakeTileFace(bool selected);

// The 23 tile pictures on transparent ground, index = picture type (tile type - 1). They come
// from the colour emoji font; without it one line goes to the engine log and pictures drawn by
// our own code stand in.
std::vector<std::shared_ptr<engine::Texture>> MakeTilePictures(
    const std::string& emojiFontPath = kEmojiFontPath);

// A picture laid on a face (both of the tile texture size).
std::shared_ptr<engine::Texture> ComposeTile(const engine::Texture& face,
                                             const engine::Texture& picture,
                                             const std::string& name);

}  // namespace art
