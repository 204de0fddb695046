/*
 * Draws the game's set of textures in one go and keeps one copy for the process. BuildArt fills an
 * ArtSet in order, since the tiles are composed from the face and the pictures made just before
 * them, and records how long it took. Art hands out a set built with the default font path.
 */
#include "content/art/ArtLibrary.h"

#include <chrono>

#include "content/art/ArtScale.h"
#include "content/art/DrawIcons.h"
#include "content/art/DrawLink.h"
#include "content/art/DrawShapes.h"
#include "content/art/DrawTimerBar.h"
#include "content/art/TileArt.h"

namespace art {

std::unique_ptr<ArtSet> BuildArt(const std::string& emojiFontPath) {
  auto start = std::chrono::steady_clock::now();
  auto set = std::make_unique<ArtSet>();
  set->fonts = MakeFontGlyphs(0);
  set->fonts1 = MakeFontGlyphs(1);
  set->scoreNum = MakeDigitGlyphs("ScoreNum");
  set->gemNum = MakeDigitGlyphs("GemNum");
  set->popNum = MakeDigitGlyphs("PopNum");
  set->tileFace = MakeTileFace(false);
  set->tileFaceSelected = MakeTileFace(true);
  set->tilePictures = MakeTilePictures(emojiFontPath);
  // Names count from 1 while indices count from 0, so picture 0 gives "Tile_1".
  for (size_t k = 0; k < set->tilePictures.size(); ++k) {
    set->tiles.push_back(
        ComposeTile(*set->tileFace, *set->tilePictures[k], "Tile_" + std::to_string(k + 1)));
  }
  // Kinds run from 1 to 7 and are stored in that order, so kind 7 is found at index 6.
  for (int kind = 1; kind <= 7; ++kind) set->linkPieces.push_back(MakeLinkPiece(kind));
  set->timerBarFill = MakeTimerBarFill();
  set->timerBarFrame = MakeTimerBarFrame();
  set->starSprite = MakeStarSprite();
  for (int i = 0; i < kIconCount; ++i) {
    set->icons.push_back(MakeIcon(static_cast<Icon>(i), kIconDesign));
  }
  set->buildSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return set;
}

engine::SpriteFrame ArtFrame(const TexturePtr& texture, engine::Vec2 pivot) {
  engine::SpriteFrame frame;
  frame.texture = texture;
  frame.pivot = pivot;
  frame.pixelsPerUnit = kPixelsPerUnit;
  return frame;
}

const ArtSet& Art() {
  // The first caller waits for the whole build; C++ runs this initialiser once even if several
  // threads arrive together.
  static const std::unique_ptr<ArtSet> art = BuildArt();
  return *art;
}

}  // namespace art
