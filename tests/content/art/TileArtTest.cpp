#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "ArtTestUtil.h"
#include "common/CleanState.h"
#include "content/art/ArtScale.h"
#include "content/art/EmojiPictures.h"
#include "content/art/FallbackPictures.h"
#include "content/art/TileArt.h"
#include "engine/core/Log.h"

namespace {

using TextureList = std::vector<std::shared_ptr<engine::Texture>>;

const int kTileSize = static_cast<int>(art::Px(art::kTileTextureDesign));
// Silhouettes that overlap more than this are one outline in two colours.
constexpr float kSameOutline = 0.9f;

// The most alike pair of silhouettes in the list.
float WorstOverlap(const TextureList& pictures, int* a, int* b) {
  float worst = 0;
  for (size_t i = 0; i < pictures.size(); ++i) {
    for (size_t j = i + 1; j < pictures.size(); ++j) {
      float overlap = arttest::SilhouetteOverlap(*pictures[i], *pictures[j]);
      if (overlap > worst) {
        worst = overlap;
        *a = static_cast<int>(i);
        *b = static_cast<int>(j);
      }
    }
  }
  return worst;
}

class TileArt : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
};

// Pictures must differ in outline, not only in colour: two round fruits of different colours
// on a tile are easily mixed up in a hurry.
TEST_F(TileArt, EmojiPicturesDifferInOutline) {
  if (!std::filesystem::exists(art::kEmojiFontPath)) GTEST_SKIP() << "no colour emoji font";
  TextureList pictures = art::MakeTilePictures();
  EXPECT_TRUE(engine::Log::Peek().empty());
  ASSERT_EQ(pictures.size(), 23u);
  int a = 0, b = 0;
  float worst = WorstOverlap(pictures, &a, &b);
  EXPECT_LT(worst, kSameOutline) << "pictures " << a << " and " << b;
}

// The measure above is sharp enough: the red and the green apple, which differ only in colour,
// fail it.
TEST_F(TileArt, SameOutlineInTwoColoursIsCaught) {
  if (!std::filesystem::exists(art::kEmojiFontPath)) GTEST_SKIP() << "no colour emoji font";
  auto red = art::MakeEmojiPicture(art::kEmojiFontPath, 0x1F34E);
  auto green = art::MakeEmojiPicture(art::kEmojiFontPath, 0x1F34F);
  ASSERT_TRUE(red && green);
  EXPECT_GT(arttest::SilhouetteOverlap(*red, *green), kSameOutline);
}

TEST_F(TileArt, MissingEmojiFontFallsBackToDrawnShapesWithOneLogLine) {
  TextureList pictures = art::MakeTilePictures("/nonexistent/NoEmoji.ttf");
  auto lines = engine::Log::Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("/nonexistent/NoEmoji.ttf"), std::string::npos);
  ASSERT_EQ(pictures.size(), 23u);
  int a = 0, b = 0;
  float worst = WorstOverlap(pictures, &a, &b);
  EXPECT_LT(worst, kSameOutline) << "shapes " << a << " and " << b;
}

TEST_F(TileArt, FallbackShapesHaveTheirOwnColours) {
  TextureList pictures = art::MakeFallbackPictures();
  ASSERT_EQ(pictures.size(), 23u);
  auto meanColour = [](const engine::Texture& t) {
    double sum[3] = {0, 0, 0};
    int count = 0;
    for (int y = 0; y < t.height; ++y) {
      for (int x = 0; x < t.width; ++x) {
        if (arttest::Alpha(t, x, y) < 250) continue;
        for (int k = 0; k < 3; ++k) sum[k] += arttest::Pixel(t, x, y)[k];
        ++count;
      }
    }
    return std::array<double, 3>{sum[0] / count, sum[1] / count, sum[2] / count};
  };
  std::vector<std::array<double, 3>> colours;
  for (const auto& p : pictures) colours.push_back(meanColour(*p));
  for (size_t i = 0; i < colours.size(); ++i) {
    for (size_t j = i + 1; j < colours.size(); ++j) {
      double d = std::fabs(colours[i][0] - colours[j][0]) +
                 std::fabs(colours[i][1] - colours[j][1]) +
                 std::fabs(colours[i][2] - colours[j][2]);
      EXPECT_GT(d, 20) << "shapes " << i << " and " << j;
    }
  }
}

// Faces and pictures are separate textures of one size that stack on the cell centre; the
// picture stays on the face's top.
TEST_F(TileArt, PicturesSitOnTheFace) {
  TextureList pictures = art::MakeTilePictures();
  ASSERT_EQ(pictures.size(), 23u);
  for (bool selected : {false, true}) {
    auto face = art::MakeTileFace(selected);
    ASSERT_EQ(face->width, kTileSize);
    ASSERT_EQ(face->height, kTileSize);
    // The face is solid over the cell middle and leaves the texture's corners clear.
    EXPECT_EQ(arttest::Alpha(*face, kTileSize / 2, kTileSize / 2), 255);
    EXPECT_EQ(arttest::Alpha(*face, 0, 0), 0);
  }
  arttest::Ink face = arttest::InkOf(*art::MakeTileFace(false), 255);
  for (size_t k = 0; k < pictures.size(); ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(pictures[k]->width, kTileSize);
    ASSERT_EQ(pictures[k]->height, kTileSize);
    arttest::Ink ink = arttest::InkOf(*pictures[k], 64);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.x0, face.x0 + 4);
    EXPECT_LE(ink.x1, face.x1 - 4);
    EXPECT_GE(ink.y0, face.y0 + 4);
    EXPECT_LE(ink.y1, face.y1 - 4);
    // Big enough to recognise: most of the face's width or height.
    EXPECT_GT(std::max(ink.x1 - ink.x0, ink.y1 - ink.y0), (face.x1 - face.x0) * 0.7f);
    EXPECT_EQ(arttest::Alpha(*pictures[k], 2, 2), 0);
  }
}

// The selected face must stand out from a plain one around the picture, where it still shows.
TEST_F(TileArt, SelectedFaceStandsOut) {
  auto plain = art::MakeTileFace(false);
  auto selected = art::MakeTileFace(true);
  int changed = 0, total = 0;
  for (int y = 0; y < kTileSize; ++y) {
    for (int x = 0; x < kTileSize; ++x) {
      const uint8_t* p = arttest::Pixel(*plain, x, y);
      const uint8_t* q = arttest::Pixel(*selected, x, y);
      int d = std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) +
              std::abs(p[3] - q[3]);
      total += p[3] > 0;
      changed += d > 60;
    }
  }
  EXPECT_GT(changed, total / 4);
}

TEST_F(TileArt, ComposedTileIsPictureOverFace) {
  auto face = art::MakeTileFace(false);
  TextureList pictures = art::MakeFallbackPictures();
  auto tile = art::ComposeTile(*face, *pictures[0], "t");
  ASSERT_EQ(tile->width, face->width);
  int c = kTileSize / 2;
  // Where the picture is solid the tile shows the picture, at the corner the bare face.
  arttest::Ink ink = arttest::InkOf(*pictures[0], 255);
  int px = static_cast<int>(ink.cx()), py = static_cast<int>(ink.cy());
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(arttest::Pixel(*tile, px, py)[k], arttest::Pixel(*pictures[0], px, py)[k], 1);
    EXPECT_EQ(arttest::Pixel(*tile, c, 12)[k], arttest::Pixel(*face, c, 12)[k]);
  }
}

}  // namespace
