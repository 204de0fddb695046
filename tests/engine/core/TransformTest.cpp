/*
 * Checks where objects end up in the world and what follows from that: transforms through parents,
 * conversion between screen and world, and which object a touch reaches. It also covers the seeded
 * random source. The transform tests build a scene and read positions directly without running
 * frames, while the touch test drives input through a runner. Expected values are worked out by
 * hand from the small numbers each test sets.
 */
#include <gtest/gtest.h>

#include "common/CleanState.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"

using namespace engine;

namespace {

// The tolerance absorbs float rounding from the sine and cosine of rotations.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5);
  EXPECT_NEAR(a.y, b.y, 1e-5);
  EXPECT_NEAR(a.z, b.z, 1e-5);
}

TEST(Transform, WorldPositionFollowsParentScaleRotationAndOffset) {
  Scene scene;
  SceneObject* parent = scene.Create("parent");
  // Scale is applied first, then rotation, then offset: local (1, 0) becomes (2, 0), turns to (0,
  // 2) and lands on (1, 4).
  parent->SetLocalPosition({1, 2, 0});
  parent->SetLocalScale({2, 2, 1});
  parent->SetLocalRotation(90);
  SceneObject* child = scene.Create("child", parent);
  child->SetLocalPosition({1, 0, 0});
  // A quarter turn counter-clockwise maps local +x onto world +y.
  ExpectNear(child->position(), {1, 4, 0});
  EXPECT_FLOAT_EQ(child->rotation(), 90);

  child->SetPosition({3, 2, 0});
  // The same steps undone: (3, 2) less the parent's (1, 2) is (2, 0), turned back it is (0, -2),
  // and divided by the scale of 2 it is (0, -1).
  ExpectNear(child->localPosition(), {0, -1, 0});
  ExpectNear(child->position(), {3, 2, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPlacement) {
  Scene scene;
  SceneObject* a = scene.Create("a");
  a->SetLocalPosition({5, 0, 0});
  a->SetLocalScale({0.5f, 0.5f, 1});
  SceneObject* b = scene.Create("b");
  b->SetLocalPosition({1, 1, 0});
  // To stay in place, b must take local position (1 - 5, 1 - 0) / 0.5 = (-8, 2) and local scale 2.
  // It also stops being a root, which leaves one.
  b->SetParent(a);
  ExpectNear(b->position(), {1, 1, 0});
  ExpectNear(b->lossyScale(), {1, 1, 1});
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(scene.rootCount(), 1u);
  EXPECT_EQ(a->Find("b"), b);
}

// World transforms are cached: after being read, every kind of change to any object up the chain
// must still reach the grandchild. Each case's expectation is worked out by hand.
TEST(Transform, GrandchildFollowsEveryChangeUpTheChainAfterBeingRead) {
  struct Case {
    const char* what;
    void (*change)(SceneObject& root, SceneObject& mid, SceneObject& other);
    Vec3 expected;
  };
  // The leaf starts at 1 + 1 = 2 on x. Root scale 3 gives 6. A half turn of mid keeps mid at 1 and
  // points the leaf's offset back to 0. Moving mid with false keeps its local (1, 0), so the leaf
  // is at (0 + 1 + 1, 7).
  const Case cases[] = {
      {"root local position",
       [](SceneObject& r, SceneObject&, SceneObject&) {
         r.SetLocalPosition({10, 0, 0});
       },
       {12, 0, 0}},
      {"root scale",
       [](SceneObject& r, SceneObject&, SceneObject&) {
         r.SetLocalScale({3, 3, 1});
       },
       {6, 0, 0}},
      {"root rotation",
       [](SceneObject& r, SceneObject&, SceneObject&) { r.SetLocalRotation(90); },
       {0, 2, 0}},
      {"mid world position",
       [](SceneObject&, SceneObject& m, SceneObject&) {
         m.SetPosition({5, 5, 0});
       },
       {6, 5, 0}},
      {"mid world rotation",
       [](SceneObject&, SceneObject& m, SceneObject&) { m.SetRotation(180); },
       {0, 0, 0}},
      {"mid moved under another parent",
       [](SceneObject&, SceneObject& m, SceneObject& o) { m.SetParent(&o, false); },
       {2, 7, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    SceneObject* root = scene.Create("root");
    SceneObject* mid = scene.Create("mid", root);
    mid->SetLocalPosition({1, 0, 0});
    SceneObject* leaf = scene.Create("leaf", mid);
    leaf->SetLocalPosition({1, 0, 0});
    SceneObject* other = scene.Create("other");
    other->SetLocalPosition({0, 7, 0});
    // This read fills the caches. Without it a change that failed to invalidate them would go
    // unnoticed.
    ExpectNear(leaf->position(), {2, 0, 0});
    c.change(*root, *mid, *other);
    ExpectNear(leaf->position(), c.expected);
  }
}
TEST(Camera, ScreenAndWorldConvertBothWays) {
  // Half the width is 4 * 480 / 800 = 2.4 units, and a pixel is 0.01 units. Screen y grows
  // downwards, so pixel (0, 0) is the top left at y = 4.
  Camera cam;  // 480 x 800 pixels, half-height 4
  Vec2 topLeft = cam.ScreenToWorld({0, 0});
  EXPECT_FLOAT_EQ(topLeft.x, -2.4f);
  EXPECT_FLOAT_EQ(topLeft.y, 4.0f);
  Vec2 centre = cam.ScreenToWorld({240, 400});
  EXPECT_NEAR(centre.x, 0, 1e-6);
  EXPECT_NEAR(centre.y, 0, 1e-6);
  // 1.2 units right of the centre is 240 + 120 = 360, and 2 units below it is 400 + 200 = 600.
  Vec2 back = cam.WorldToScreen({1.2f, -2.0f});
  EXPECT_NEAR(back.x, 360, 1e-3);
  EXPECT_NEAR(back.y, 600, 1e-3);
}

// Counts the touches it receives.
class Touchable : public Component {
 public:
  void OnTouchDown(Vec2) override { downs++; }
  void OnTouchDrag(Vec2) override { drags++; }
  void OnTouchUp(Vec2) override { ups++; }
  int downs = 0, drags = 0, ups = 0;
};

TEST(Touch, TopmostColliderGetsThePressAndTheReleaseGoesToIt) {
  ResetAllState();
  Scene scene;
  // Layers are listed from bottom to top, and the layer is compared before the order within it.
  scene.SetSortingLayers({"Default", "window"});
  HeadlessRunner runner(scene, 0.01);
  SceneObject* back = scene.Create("back");
  back->AddRenderer().sortingLayer = "window";
  back->AddCollider({2, 2});
  auto* backT = back->AddComponent<Touchable>();
  SceneObject* front = scene.Create("front");
  front->AddRenderer().sortingLayer = "window";
  front->renderer()->sortingOrder = 5;
  front->AddCollider({1, 1});
  auto* frontT = front->AddComponent<Touchable>();
  SceneObject* lowLayer = scene.Create("low");
  lowLayer->AddRenderer().sortingOrder = 100;  // a high order on a lower layer loses
  lowLayer->AddCollider({3, 3});
  auto* lowT = lowLayer->AddComponent<Touchable>();

  runner.Press({0, 0});
  runner.Frame();
  runner.Drag({5, 5});
  runner.Release({5, 5});  // released far away: still goes to the pressed object
  runner.Frame();
  EXPECT_EQ(frontT->downs, 1);
  EXPECT_EQ(frontT->drags, 1);
  EXPECT_EQ(frontT->ups, 1);
  EXPECT_EQ(backT->downs + backT->ups + lowT->downs, 0);

  // This takes front out of the hit test although the object and its renderer stay active, so the
  // next press falls to back.
  front->collider()->enabled = false;
  // A tap delivers both press and release without a separate call to Frame.
  runner.Tap({0.8f, 0});
  EXPECT_EQ(backT->downs, 1);
  EXPECT_EQ(backT->ups, 1);
  EXPECT_EQ(frontT->downs, 1);

  // With back inactive too, low is the only one left to hit.
  back->SetActive(false);
  runner.Tap({0.8f, 0});
  EXPECT_EQ(lowT->downs, 1);
}

TEST(RandomSource, SeededRunsRepeatAndRangesHold) {
  Random::Seed(42);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 7));
  // Seeding again restarts the sequence, so the same calls in the same order must repeat it. Any
  // extra draw in between would shift it.
  Random::Seed(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 7), first[i]);
  for (int i = 0; i < 1000; ++i) {
    int v = Random::Range(3, 5);
    // The integer range leaves out its upper bound, so 5 must not appear. The float range below
    // may reach either end.
    EXPECT_TRUE(v == 3 || v == 4);
    float f = Random::Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range answers its minimum";
}

}  // namespace
