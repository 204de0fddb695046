#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/art/FontCache.h"
#include "content/art/GlyphArt.h"
#include "engine/render/SpriteRenderer.h"

namespace art {

using TexturePtr = std::shared_ptr<engine::Texture>;

// Design size of the icons in the set; draw other sizes with MakeIcon.
constexpr float kIconDesign = 64;

// Every picture the game's templates use, drawn once at start-up. All textures are meant
// for kPixelsPerUnit (twice the design size) with a centred pivot unless noted.
struct ArtSet {
  std::vector<Glyph> fonts;     // glyph style 0, index = position in kFontString
  std::vector<Glyph> fonts1;    // glyph style 1
  std::vector<Glyph> scoreNum;  // digits 0..9 of "ScoreNum"
  std::vector<Glyph> gemNum;    // digits 0..9 of "GemNum"
  std::vector<Glyph> popNum;    // digits 0..9 of "PopNum", the flying scores' pictures
  TexturePtr tileFace, tileFaceSelected;
  std::vector<TexturePtr> tilePictures;  // index = picture type
  std::vector<TexturePtr> tiles;         // face and picture together, index = picture type
  std::vector<TexturePtr> linkPieces;    // index = link piece kind - 1
  TexturePtr timerBarFill;               // pivot (0, 0.5), see DrawTimerBar.h
  TexturePtr timerBarFrame;
  TexturePtr starSprite;
  std::vector<TexturePtr> icons;  // index = Icon, kIconDesign design pixels square
  double buildSeconds = 0;        // wall time BuildArt took
};

// A sprite frame showing the whole texture at kPixelsPerUnit with the given pivot.
engine::SpriteFrame ArtFrame(const TexturePtr& texture, engine::Vec2 pivot = {0.5f, 0.5f});

// Draws the whole set; emojiFontPath lets tests take the drawn-shape pictures.
std::unique_ptr<ArtSet> BuildArt(const std::string& emojiFontPath = kEmojiFontPath);

// The process's art, built on the first call and kept.
const ArtSet& Art();

}  // namespace art
