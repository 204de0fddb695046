/*
 * Pins down how a sprite's pixel-style view maps onto its scene object: position, rotation,
 * opacity, visibility and scale. Flash coordinates have their origin at the top left of a 480 x
 * 800 stage with y down, while the world has its origin at the centre, y up and 100 pixels to a
 * unit. The sprite remembers the position and alpha it was given, and several tests depend on that
 * memory differing from the object's real state.
 */
#include <cmath>
#include <limits>

#include "DisplayFixture.h"
#include "display/BaseSprite.h"
#include "display/Sprite.h"

using namespace engine;

namespace {

class SpriteTest : public DisplayFixture {
 protected:
  // The object starts with neither renderer nor collider; tests that need them add them through
  // gameObject().
  Sprite* MakeSprite(const std::string& name, SceneObject* parent = nullptr) {
    return scene.Create(name, parent)->AddComponent<Sprite>();
  }
};

// World x is (x - 240) / 100 and world y is (400 - y) / 100, so (120, 600) lands at (-1.2, -2).
TEST_F(SpriteTest, FlashPositionsLandAtTheirWorldPlaces) {
  struct Case {
    float x, y;
    Vec3 world;
  };
  Sprite* s = MakeSprite("s");
  for (const Case& c : {Case{240, 400, {0, 0, 0}}, Case{0, 0, {-2.4f, 4, 0}},
                        Case{480, 800, {2.4f, -4, 0}}, Case{120, 600, {-1.2f, -2, 0}}}) {
    // Moves the object off the plane first, which shows that a flash position also puts z back to
    // 0.
    s->gameObject().SetPosition({9, 9, 9});
    s->SetFlashPostion(c.x, c.y);
    ExpectNear(s->gameObject().position(), c.world);
    EXPECT_EQ(s->x(), c.x);
    EXPECT_EQ(s->y(), c.y);
  }
}

TEST_F(SpriteTest, XAndYMoveOneAxisAndKeepTheOther) {
  Sprite* s = MakeSprite("s");
  // The other axis comes from the remembered value, which starts at 0, and flash y 0 is world y 4.
  s->x(340);
  ExpectNear(s->gameObject().position(), {1, 4, 0});
  s->y(500);
  ExpectNear(s->gameObject().position(), {1, -1, 0});
}

TEST_F(SpriteTest, CapitalXAndYOnlyRemember) {
  Sprite* s = MakeSprite("s");
  s->gameObject().SetPosition({0.5f, 0.5f, 0});
  s->X(100);
  s->Y(200);
  ExpectNear(s->gameObject().position(), {0.5f, 0.5f, 0});
  // Applying x also applies the y stored by Y(200): (400 - 200) / 100 = 2.
  s->x(100);
  ExpectNear(s->gameObject().position(), {-1.4f, 2, 0});
}

TEST_F(SpriteTest, PositionReadsAreCachesOfWhatWasSet) {
  Sprite* s = MakeSprite("s");
  s->SetFlashPostion(10, 20);
  // Moving the object directly bypasses the sprite, so its getters keep the old flash values.
  s->gameObject().SetPosition({1, 1, 0});
  EXPECT_EQ(s->x(), 10);
  EXPECT_EQ(s->y(), 20);
}

TEST_F(SpriteTest, SetPostionIsWorldAndSetLocalPostionIsRelativeToTheParent) {
  SceneObject* parent = scene.Create("parent");
  parent->SetLocalPosition({1, 2, 0});
  Sprite* s = MakeSprite("child", parent);
  // These setters only divide by 100, with no shift of origin and no flip of y. The local call
  // adds (1, -0.5) to the parent's (1, 2), giving (2, 1.5).
  s->SetPostion(100, -50);
  ExpectNear(s->gameObject().position(), {1, -0.5f, 0});
  s->SetLocalPostion(100, -50);
  ExpectNear(s->gameObject().position(), {2, 1.5f, 0});
  // A flash position is a world place whatever the parent.
  s->SetFlashPostion(240, 400);
  ExpectNear(s->gameObject().position(), {0, 0, 0});
}

TEST_F(SpriteTest, PositiveRotationTurnsClockwiseOnScreen) {
  Sprite* s = MakeSprite("s");
  s->rotation(90);
  EXPECT_FLOAT_EQ(s->gameObject().rotation(), -90);
  // A point to the right of the object ends up below it (y up in world space).
  Vec2 p = s->gameObject().TransformPoint({1, 0});
  EXPECT_NEAR(p.x, 0, 1e-5);
  EXPECT_NEAR(p.y, -1, 1e-5);
  EXPECT_EQ(s->rotation(), 90);
}

TEST_F(SpriteTest, RotationIsWorldRotationUnderATurnedParent) {
  SceneObject* parent = scene.Create("parent");
  parent->SetLocalRotation(30);
  Sprite* s = MakeSprite("child", parent);
  // The sign is flipped and the result set as world rotation, so the parent's 30 degrees do not
  // add to the -45.
  s->rotation(45);
  EXPECT_FLOAT_EQ(s->gameObject().rotation(), -45);
}

TEST_F(SpriteTest, NanRotationIsLoggedAndIgnored) {
  Sprite* s = MakeSprite("s");
  s->rotation(30);
  // Empties the log so that the count below covers only the NaN call.
  Log::Take();
  s->rotation(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(s->gameObject().rotation(), -30);
  auto lines = Log::Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("is Nan============", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("nan"), std::string::npos) << lines[0];
}

TEST_F(SpriteTest, AlphaWhitensEveryRendererBelowAndWalksPastBareObjects) {
  Sprite* s = MakeSprite("parent");
  s->gameObject().AddRenderer().materialColor = {1, 0, 0, 1};
  SceneObject* bare = scene.Create("bare", &s->gameObject());
  SceneObject* leaf = scene.Create("leaf", bare);
  SpriteRenderer& leafRenderer = leaf->AddRenderer();
  leafRenderer.materialColor = {0.2f, 0.4f, 0.6f, 1};
  leafRenderer.color = {0, 1, 0, 1};
  SpriteRenderer& second = scene.Create("second", &s->gameObject())->AddRenderer();
  second.materialColor = {0, 0, 1, 0.3f};

  // Replaces each material colour outright with white at the given alpha, so earlier tints and the
  // 0.3 alpha are lost. The walk must continue through objects without a renderer, or leaf would
  // be missed.
  s->alpha(0.5f);

  EXPECT_EQ(s->alpha(), 0.5f);
  for (const SpriteRenderer* r : {s->gameObject().renderer(), leaf->renderer(), &second})
    EXPECT_EQ(r->materialColor, (Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(bare->renderer(), nullptr);
  // The sprite colour is the picture's own and stays.
  EXPECT_EQ(leafRenderer.color, (Color{0, 1, 0, 1}));
}

TEST_F(SpriteTest, VisibleSwitchesOpacityAndTouches) {
  Sprite* s = MakeSprite("s");
  SpriteRenderer& r = s->gameObject().AddRenderer();
  BoxCollider2D& collider = s->gameObject().AddCollider({1, 1});

  s->visible(false);
  EXPECT_FALSE(s->visible());
  EXPECT_EQ(s->alpha(), 0);
  EXPECT_EQ(r.materialColor.a, 0);
  EXPECT_FALSE(collider.enabled);
  // The point lies inside the collider, so only its being disabled makes the hit test miss.
  EXPECT_EQ(scene.HitTest({0, 0}), nullptr);

  s->visible(true);
  EXPECT_TRUE(s->visible());
  EXPECT_EQ(r.materialColor, (Color{1, 1, 1, 1}));
  EXPECT_TRUE(collider.enabled);
  EXPECT_EQ(scene.HitTest({0, 0}), &s->gameObject());
}

TEST_F(SpriteTest, HidingWhatIsAlreadyTransparentLeavesTheColliderAlone) {
  Sprite* s = MakeSprite("s");
  BoxCollider2D& collider = s->gameObject().AddCollider({1, 1});
  s->alpha(0);
  ASSERT_TRUE(collider.enabled);
  // Hiding takes effect only when the alpha is not already 0, so an object faded out through
  // alpha(0) keeps its collider enabled.
  s->visible(false);
  EXPECT_TRUE(collider.enabled);
}

TEST_F(SpriteTest, ShowingAFadedObjectMakesItOpaque) {
  Sprite* s = MakeSprite("s");
  SpriteRenderer& r = s->gameObject().AddRenderer();
  s->alpha(0.4f);
  // Showing sets alpha to 1; the earlier 0.4 is not restored.
  s->visible(true);
  EXPECT_EQ(s->alpha(), 1);
  EXPECT_EQ(r.materialColor.a, 1);
}

TEST_F(SpriteTest, VisibleWithoutAColliderOnlyFades) {
  Sprite* s = MakeSprite("s");
  SpriteRenderer& r = s->gameObject().AddRenderer();
  s->visible(false);
  EXPECT_EQ(r.materialColor.a, 0);
  s->visible(true);
  EXPECT_EQ(r.materialColor.a, 1);
}

TEST_F(SpriteTest, ScaleIsUniformAndReadFromTheLocalX) {
  Sprite* s = MakeSprite("s");
  s->scale(0.75f);
  EXPECT_EQ(s->gameObject().localScale(), (Vec3{0.75f, 0.75f, 0.75f}));
  // A non-uniform scale set on the object shows which axis the getter reads, and that it reads the
  // object rather than a remembered value.
  s->gameObject().SetLocalScale({2, 3, 1});
  EXPECT_EQ(s->scale(), 2);
}

TEST_F(SpriteTest, BaseSpriteHasTheSameView) {
  BaseSprite* b = scene.Create("b")->AddComponent<BaseSprite>();
  b->SetFlashPostion(0, 0);
  ExpectNear(b->gameObject().position(), {-2.4f, 4, 0});
  b->rotation(90);
  EXPECT_FLOAT_EQ(b->gameObject().rotation(), -90);
}

}  // namespace
