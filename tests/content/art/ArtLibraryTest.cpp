/*
 * Builds the art set once and checks it in two passes. The first checks how many pictures each
 * list holds and gathers the textures into one table with a label and a design size; the second
 * puts every row through the same checks, so a failure names its picture. A picture is covered
 * only if the first pass enters it in the table.
 */
#include <gtest/gtest.h>

#include "ArtTestUtil.h"
#include "common/CleanState.h"
#include "content/art/ArtLibrary.h"
#include "content/art/ArtScale.h"
#include "content/art/DrawIcons.h"
#include "content/art/DrawLink.h"
#include "content/art/DrawTimerBar.h"
#include "content/art/TileArt.h"
#include "engine/core/Log.h"

namespace {

// Every picture of the start-up set is drawn, at twice its design size, and not blank.
TEST(ArtLibrary, EveryPictureIsDrawnAtItsSize) {
  ResetAllState();
  auto set = art::BuildArt();
  struct Entry {
    std::string what;
    art::TexturePtr texture;
    float designW, designH;  // 0: any size
  };
  std::vector<Entry> entries;
  auto glyphs = [&](const char* what, const std::vector<art::Glyph>& list, size_t count) {
    // A wrong count is reported without stopping, so the glyphs that do exist are still checked.
    EXPECT_EQ(list.size(), count) << what;
    for (size_t i = 0; i < list.size(); ++i) {
      // Zero sizes make the second pass skip the width and height check, while the buffer, ink and
      // name checks still apply.
      entries.push_back({what + std::to_string(i), list[i].texture, 0, 0});
    }
  };
  glyphs("Fonts", set->fonts, 40);
  glyphs("Fonts1", set->fonts1, 40);
  glyphs("ScoreNum", set->scoreNum, 10);
  glyphs("GemNum", set->gemNum, 10);
  const float tile = art::kTileTextureDesign, cell = art::kLinkCellDesign;
  entries.push_back({"tileFace", set->tileFace, tile, tile});
  entries.push_back({"tileFaceSelected", set->tileFaceSelected, tile, tile});
  EXPECT_EQ(set->tilePictures.size(), 23u);
  EXPECT_EQ(set->tiles.size(), 23u);
  for (size_t k = 0; k < set->tilePictures.size(); ++k) {
    entries.push_back({"tilePicture" + std::to_string(k), set->tilePictures[k], tile, tile});
    entries.push_back({"tile" + std::to_string(k), set->tiles[k], tile, tile});
  }
  EXPECT_EQ(set->linkPieces.size(), 7u);
  for (size_t k = 0; k < set->linkPieces.size(); ++k) {
    // Labels count from 1, so linkPieces[0] is reported as "linkPiece1".
    entries.push_back({"linkPiece" + std::to_string(k + 1), set->linkPieces[k], cell, cell});
  }
  entries.push_back(
      {"timerBarFill", set->timerBarFill, art::kTimerBarLength, art::kTimerBarHeight});
  entries.push_back(
      {"timerBarFrame", set->timerBarFrame, art::kTimerFrameWidth, art::kTimerFrameHeight});
  entries.push_back({"starSprite", set->starSprite, 40, 40});
  EXPECT_EQ(set->icons.size(), static_cast<size_t>(art::kIconCount));
  for (size_t i = 0; i < set->icons.size(); ++i) {
    // The list index is cast straight to art::Icon, so the labels are right only while the icons
    // are stored in enum order.
    entries.push_back({art::IconName(static_cast<art::Icon>(i)), set->icons[i], art::kIconDesign,
                       art::kIconDesign});
  }
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.what);
    // This has to stop the test, because the lines after it dereference the texture.
    ASSERT_TRUE(e.texture);
    // Four bytes per pixel with no row padding: an 80 x 80 texture holds exactly 25600.
    ASSERT_EQ(e.texture->rgba.size(),
              static_cast<size_t>(e.texture->width) * e.texture->height * 4);
    if (e.designW > 0) {
      EXPECT_EQ(e.texture->width, static_cast<int>(art::Px(e.designW)));
      EXPECT_EQ(e.texture->height, static_cast<int>(art::Px(e.designH)));
    }
    EXPECT_FALSE(arttest::InkOf(*e.texture, 200).empty());
    EXPECT_FALSE(e.texture->name.empty());
  }
  EXPECT_GT(set->buildSeconds, 0);
}

}  // namespace
