#pragma once

namespace art {

// Every picture is drawn at twice its design size, so on screen it needs 200 texture pixels per
// world unit (a design pixel is 0.01 world units). Sprites built from these textures use this.
constexpr int kArtScale = 2;
constexpr float kPixelsPerUnit = 100.0f * kArtScale;

// Texture pixels for a length in design pixels.
constexpr float Px(float design) { return design * kArtScale; }

}  // namespace art
