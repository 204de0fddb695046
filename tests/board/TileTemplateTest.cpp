/*
 * Makes tiles from the real artwork and checks how they are put together: which texture each part
 * shows, what is drawn over what, and where a touch hits. Each test gets its tile through Make,
 * which places it away from the origin, so a child left at the origin would be noticed.
 */
#include <gtest/gtest.h>

#include "board/Tile.h"
#include "common/CleanState.h"
#include "content/art/ArtLibrary.h"
#include "content/templates/TileTemplates.h"
#include "data/GameConfig.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

class TileTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
  Tile* Make(int pictureType) {
    // The tile has no parent, so this position is also its world position.
    SceneObject* o = tileLink.Instantiate(nullptr, {0.3f, -1.2f, 0});
    Tile* tile = o->GetComponent<Tile>();
    tile->setPer(pictureType, 1, 1, GameConfig::tileWidth, GameConfig::tileHeigh);
    return tile;
  }

  Scene scene;
  // Must stay above tileLink: members are initialised in the order they are declared, and the
  // template is built from this reference.
  const art::ArtSet& art = art::Art();
  Template tileLink = templates::TileTemplate(art);
};

TEST_F(TileTemplateTest, EveryPictureShowsOnTheFace) {
  for (int k = 0; k < 23; ++k) {
    Tile* tile = Make(k);
    ASSERT_EQ(tile->bgs.size(), 23u);
    ASSERT_TRUE(tile->bg) << k;
    const SpriteRenderer* face = tile->gameObject().renderer();
    const SpriteRenderer* picture = tile->bg->renderer();
    ASSERT_TRUE(face && picture);
    EXPECT_EQ(face->sprite.texture, art.tileFace);
    // setPer takes the index from 0, so picture k must show texture k without a shift.
    EXPECT_EQ(picture->sprite.texture, art.tilePictures[k]) << k;
    EXPECT_EQ(picture->sortingLayer, face->sortingLayer);
    EXPECT_GT(picture->sortingOrder, face->sortingOrder) << "the face hides the picture";
    EXPECT_NEAR(tile->bg->position().x, 0.3f, 1e-6);
    EXPECT_NEAR(tile->bg->position().y, -1.2f, 1e-6);
  }
}

TEST_F(TileTemplateTest, SelectionLightsTheFaceUnderThePicture) {
  Tile* tile = Make(4);
  ASSERT_TRUE(tile->SelectedLook);
  SceneObject& look = *tile->SelectedLook;
  EXPECT_FALSE(look.activeInHierarchy());
  tile->Selected(true);
  EXPECT_TRUE(look.activeInHierarchy());
  EXPECT_EQ(look.renderer()->sprite.texture, art.tileFaceSelected);
  // The highlight has to lie between the two: above the plain face, or it would be hidden, and
  // below the picture, or it would cover it.
  EXPECT_GT(look.renderer()->sortingOrder, tile->gameObject().renderer()->sortingOrder);
  EXPECT_LT(look.renderer()->sortingOrder, tile->bg->renderer()->sortingOrder);
  tile->Selected(false);
  EXPECT_FALSE(look.activeInHierarchy());
}

TEST_F(TileTemplateTest, TouchAreaIsTheCell) {
  Tile* tile = Make(0);
  SceneObject* o = &tile->gameObject();
  struct Case {
    Vec2 at;
    bool hits;
  };
  // The cell is 0.56 wide, so the area reaches 0.28 from the centre: 0.27 off hits, even on both
  // axes at once, and 0.29 misses.
  for (Case c : {Case{{0.3f, -1.2f}, true}, Case{{0.3f + 0.27f, -1.2f + 0.27f}, true},
                 Case{{0.3f + 0.29f, -1.2f}, false}, Case{{0.3f, -1.2f - 0.29f}, false}})
    EXPECT_EQ(scene.HitTest(c.at) == o, c.hits) << c.at.x << ", " << c.at.y;
}

}  // namespace
