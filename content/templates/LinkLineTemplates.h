#pragma once
#include <vector>

#include "content/art/ArtLibrary.h"
#include "engine/core/Template.h"

namespace templates {

// The link line draws in the effect layer above the HUD, the score pops and the combo banner:
// for the 0.2 s it shows, the route is what the player reads.
inline constexpr int kLinkOrder = 40;

// Empty_Sprite_link: an empty display object, the container of the board and of a link line.
engine::Template Empty_Sprite_link();
// TileSkin_link: the seven link-line pieces, entry k - 1 of kind k (1 horizontal, 2 vertical,
// 3 left-up, 4 left-down, 5 right-up, 6 right-down, 7 the stub), each centred on its cell and
// glowing in (anim::LinkGlow) with its white-hot "Flare" child, kept to BoardClearArea.
std::vector<engine::Template> TileSkin_link(const art::ArtSet& art);
std::vector<engine::Template> TileSkin_link();

}  // namespace templates
