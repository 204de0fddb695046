#pragma once
#include <vector>

#include "content/art/ArtLibrary.h"
#include "engine/core/Template.h"

namespace templates {

// Tiles draw in this sorting layer: the face, then the highlighted face, then the picture, then
// the hint's frame and the wrong pair's red over it.
inline constexpr const char* kTileLayer = "GroundLayer";
inline constexpr int kTileFaceOrder = 0;
inline constexpr int kTileSelectedOrder = 1;
inline constexpr int kTilePictureOrder = 2;
inline constexpr int kTileHintOrder = 3;
inline constexpr int kTileWrongOrder = 4;

// The picture of picture type k (0 .. 22) on transparent ground, centred on the cell.
engine::Template TilePictureTemplate(const art::ArtSet& art, int pictureType);
// The 23 picture templates, index = picture type (a tile's bgs).
std::vector<engine::Template> TilePictureTemplates(const art::ArtSet& art);
// Tile_link: the tile face with a collider of the 56 x 56 cell, the Tile component with its
// pictures, the highlighted face, hidden until the tile is selected, the hint's frame and the
// wrong pair's red, both hidden.
engine::Template TileTemplate(const art::ArtSet& art);
// The same with the process's art.
engine::Template TileTemplate();

}  // namespace templates
