#include <gtest/gtest.h>

#include "ArtTestUtil.h"
#include "content/art/AppIcon.h"

namespace {

// How many pixels of the box [x0, x1) x [y0, y1) are the cherries' red.
int RedPixels(const engine::Texture& t, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = arttest::Pixel(t, x, y);
      n += p[3] > 200 && p[0] > 150 && p[1] < 90 && p[2] < 100;
    }
  return n;
}

// Every size of the icon theme fills its square without being cut at an edge; the detailed
// sizes show two tiles with a picture each, joined by the link line between them.
TEST(AppIcon, FillsEverySizeWithoutCroppingAndShowsTwoLinkedTilesWhereThereIsRoom) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    SCOPED_TRACE(size);
    auto icon = art::MakeAppIcon(size).ToTexture("icon");
    ASSERT_EQ(icon->width, size);
    ASSERT_EQ(icon->height, size);
    // Round corners and a margin: the corner pixels stay clear, so nothing runs off the square.
    for (int x : {0, size - 1})
      for (int y : {0, size - 1}) EXPECT_LT(arttest::Alpha(*icon, x, y), 40) << x << ", " << y;
    arttest::Ink ink = arttest::InkOf(*icon);
    EXPECT_GE(ink.x1 - ink.x0, size * 0.8f);
    EXPECT_GE(ink.y1 - ink.y0, size * 0.8f);
    int half = size / 2;
    if (size < art::kAppIconDetailSize) {
      EXPECT_GT(RedPixels(*icon, 0, 0, size, size), size * size / 20) << "one tile, one picture";
      continue;
    }
    EXPECT_GT(RedPixels(*icon, 0, 0, half, half), size * size / 80) << "the first tile's picture";
    EXPECT_GT(RedPixels(*icon, half, half, size, size), size * size / 80) << "the second's";
    EXPECT_EQ(RedPixels(*icon, half, 0, size, half / 2), 0) << "empty ground by the link";
    // The link's white core crosses the middle of the top half, between the two tiles.
    const uint8_t* link = arttest::Pixel(*icon, size * 5 / 8, size * 27 / 100);
    EXPECT_GT(link[3], 200);
    EXPECT_GT(link[2], 200) << "blue or white, the link's colours";
  }
}

}  // namespace
