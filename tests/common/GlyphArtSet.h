#pragma once
#include <memory>

#include "content/art/ArtLibrary.h"
#include "content/art/GlyphArt.h"

// The glyphs and digits of the game's art, drawn once per test program; labels, counters and
// windows need no tile pictures (windows draw their panels, buttons and icons themselves).
inline const art::ArtSet& GlyphArtSet() {
  static const std::unique_ptr<art::ArtSet> set = [] {
    auto s = std::make_unique<art::ArtSet>();
    s->fonts = art::MakeFontGlyphs(0);
    s->fonts1 = art::MakeFontGlyphs(1);
    s->scoreNum = art::MakeDigitGlyphs("ScoreNum");
    s->gemNum = art::MakeDigitGlyphs("GemNum");
    return s;
  }();
  return *set;
}
