#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ArtTestUtil.h"
#include "common/CleanState.h"
#include "content/art/EmojiPictures.h"
#include "content/art/FallbackPictures.h"
#include "content/art/PictureBook.h"
#include "content/art/TileArt.h"
#include "content/art/Vision.h"

namespace {

using TextureList = std::vector<std::shared_ptr<engine::Texture>>;

// Every level deals its pictures at random from all 23 (the endless mode from level 9 on deals
// them all), so any two can meet on one board.
//
// The measure: the tile as the game shows it (picture over the plain face) through a simulation
// (content/art/Vision: Machado et al. 2009 at severity 1.0 for the dichromacies, luminance for
// grey), averaged in linear light over 8 x 8 texture-pixel blocks (a 16 x 16 grid: 4 design pixels,
// what a 56-pixel cell on a 480-wide screen resolves); then the CIE76 Delta E of CIE L*a*b*, block
// by block, averaged over the blocks that either picture covers at least half. In grey that is the
// lightness difference alone, so two pictures stay apart only by where their ink lies (shape) or by
// how light it is.
constexpr int kGrid = 16;
constexpr float kMinPairDeltaE = 12;
// The same measure between a tile and the bare face, over the blocks its picture covers.
constexpr float kMinFaceDeltaE = 18;

struct Blocks {
  std::vector<art::Lab> lab;
  std::vector<float> cover;  // the picture's mean alpha over the block
};

float Linear(uint8_t v) {
  float c = v / 255.0f;
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Srgb(float c) {
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

// `tile` as seen, in blocks, with the cover of `picture` (of the same size; null for none).
Blocks BlocksOf(const engine::Texture& tile, const engine::Texture* picture) {
  Blocks out;
  int step = tile.width / kGrid;
  for (int by = 0; by < kGrid; ++by) {
    for (int bx = 0; bx < kGrid; ++bx) {
      float sum[3] = {0, 0, 0}, alpha = 0;
      for (int y = by * step; y < (by + 1) * step; ++y) {
        for (int x = bx * step; x < (bx + 1) * step; ++x) {
          const uint8_t* p = arttest::Pixel(tile, x, y);
          for (int k = 0; k < 3; ++k) sum[k] += Linear(p[k]);
          if (picture) alpha += arttest::Alpha(*picture, x, y) / 255.0f;
        }
      }
      float n = static_cast<float>(step * step);
      out.lab.push_back(art::LabOf({Srgb(sum[0] / n), Srgb(sum[1] / n), Srgb(sum[2] / n), 1}));
      out.cover.push_back(alpha / n);
    }
  }
  return out;
}

float MeanDeltaE(const Blocks& p, const Blocks& q) {
  float sum = 0;
  int count = 0;
  for (size_t i = 0; i < p.lab.size(); ++i) {
    if (p.cover[i] < 0.5f && q.cover[i] < 0.5f) continue;
    const art::Lab &u = p.lab[i], &v = q.lab[i];
    sum += std::sqrt((u.l - v.l) * (u.l - v.l) + (u.a - v.a) * (u.a - v.a) +
                     (u.b - v.b) * (u.b - v.b));
    ++count;
  }
  return count ? sum / count : 0;
}

struct Seen {
  std::vector<Blocks> tiles;
  Blocks face;
};

Seen SeeTiles(art::Vision v, const TextureList& pictures) {
  auto face = art::MakeTileFace(false);
  Seen seen;
  seen.face = BlocksOf(*art::SeenBy(v, *face), nullptr);
  for (size_t k = 0; k < pictures.size(); ++k) {
    auto tile = art::ComposeTile(*face, *pictures[k], "seen " + pictures[k]->name);
    seen.tiles.push_back(BlocksOf(*art::SeenBy(v, *tile), pictures[k].get()));
  }
  return seen;
}

class TileVision : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    // The pictures as our code draws them (the bake writes the same).
    art::PictureBook::UseDrawing();
  }
  static bool HasEmojiFont() { return std::filesystem::exists(art::kEmojiFontPath); }
};

void ExpectApartInEveryVision(const TextureList& pictures) {
  ASSERT_EQ(pictures.size(), 23u);
  for (art::Vision v : art::kOtherVisions) {
    SCOPED_TRACE(art::NameOf(v));
    Seen seen = SeeTiles(v, pictures);
    for (size_t i = 0; i < pictures.size(); ++i) {
      EXPECT_GE(MeanDeltaE(seen.tiles[i], seen.face), kMinFaceDeltaE)
          << pictures[i]->name << " on the face";
      for (size_t j = i + 1; j < pictures.size(); ++j) {
        EXPECT_GE(MeanDeltaE(seen.tiles[i], seen.tiles[j]), kMinPairDeltaE)
            << pictures[i]->name << " and " << pictures[j]->name;
      }
    }
  }
}

TEST_F(TileVision, EveryTwoPicturesStayApartInEveryVision) {
  if (!HasEmojiFont()) GTEST_SKIP() << "no colour emoji font";
  ExpectApartInEveryVision(art::MakeTilePictures());
}

// The shapes our code draws when the emoji font is missing hold to the same measure.
TEST_F(TileVision, DrawnStandInsStayApartInEveryVision) {
  ExpectApartInEveryVision(art::MakeFallbackPictures());
}

// The simulations take away what each dichromacy loses: the red and the green apple, one
// outline in two colours, are far apart in full colour; either red-green dichromacy brings them
// within a third of that, tritanopia (blue-yellow) keeps most of it, and in grey they are closer
// than two pictures may be.
TEST_F(TileVision, SimulationsTakeAwayTheColoursEachVisionLoses) {
  if (!HasEmojiFont()) GTEST_SKIP() << "no colour emoji font";
  TextureList apples = {art::MakeEmojiPicture(art::kEmojiFontPath, 0x1F34E),
                        art::MakeEmojiPicture(art::kEmojiFontPath, 0x1F34F)};
  ASSERT_TRUE(apples[0] && apples[1]);
  auto apart = [&](art::Vision v) {
    Seen seen = SeeTiles(v, apples);
    return MeanDeltaE(seen.tiles[0], seen.tiles[1]);
  };
  float normal = apart(art::Vision::Normal);
  EXPECT_GT(normal, 3 * kMinPairDeltaE);
  struct Case {
    art::Vision vision;
    float least, most;  // of the distance in full colour
  };
  const Case cases[] = {{art::Vision::Deuteranopia, 0, 1 / 3.0f},
                        {art::Vision::Protanopia, 0, 1 / 3.0f},
                        {art::Vision::Tritanopia, 0.8f, 1.2f},
                        {art::Vision::Grey, 0, kMinPairDeltaE / normal}};
  for (const Case& c : cases) {
    SCOPED_TRACE(art::NameOf(c.vision));
    float d = apart(c.vision);
    EXPECT_GE(d, c.least * normal);
    EXPECT_LT(d, c.most * normal);
  }
}

}  // namespace
