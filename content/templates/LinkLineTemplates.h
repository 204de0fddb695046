#pragma once
#include <vector>

#include "content/art/ArtLibrary.h"
#include "engine/core/Template.h"

namespace templates {

// The link line draws in the effect layer, under the stars and the flying scores.
inline constexpr int kLinkOrder = 0;

// Empty_Sprite_link: an empty display object, the container of the board and of a link line.
engine::Template Empty_Sprite_link();
// TileSkin_link: the seven link-line pieces, entry k - 1 of kind k (1 horizontal, 2 vertical,
// 3 left-up, 4 left-down, 5 right-up, 6 right-down, 7 the stub), each centred on its cell.
std::vector<engine::Template> TileSkin_link(const art::ArtSet& art);
std::vector<engine::Template> TileSkin_link();

}  // namespace templates
