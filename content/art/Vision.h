#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "content/art/ArtColor.h"
#include "engine/render/SpriteRenderer.h"

namespace art {

// How a picture looks to a player with full colour vision, with one of the three dichromacies,
// or with no colour at all.
enum class Vision { Normal, Deuteranopia, Protanopia, Tritanopia, Grey };

inline constexpr std::array<Vision, 4> kOtherVisions = {Vision::Deuteranopia, Vision::Protanopia,
                                                        Vision::Tritanopia, Vision::Grey};

const char* NameOf(Vision v);
// The vision named "normal", "deuteranopia", "protanopia", "tritanopia" or "grey".
std::optional<Vision> VisionNamed(const std::string& name);

// An sRGB colour as seen with vision v; alpha kept.
Rgba SeenBy(Vision v, Rgba c);
// A copy of a texture as seen with vision v.
std::shared_ptr<engine::Texture> SeenBy(Vision v, const engine::Texture& t);

// CIE L*a*b* (D65) of an sRGB colour, alpha ignored.
struct Lab {
  float l = 0, a = 0, b = 0;
};
Lab LabOf(Rgba c);

}  // namespace art
