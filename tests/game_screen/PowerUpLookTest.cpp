#include <string>
#include <vector>

#include "board/HammerScript.h"
#include "common/LayoutBoxes.h"
#include "common/ScreenFixture.h"
#include "content/anim/PriceLook.h"
#include "windows/TxtTip.h"

namespace {

using engine::SceneObject;

class PowerUpLook : public ScreenScene {
 protected:
  std::vector<SceneObject*> Buttons() const {
    return {&game()->Frush_Button->gameObject(), &game()->Search_Button->gameObject(),
            &game()->Humer_Button->gameObject()};
  }
  static float FaceRed(const SceneObject& o) { return o.renderer()->color.r; }
};

// Each power-up button shows its price as a number with a gem beside its symbol, none of the
// three touching.
TEST_F(PowerUpLook, EachButtonShowsItsPriceWithAGem) {
  Start();
  EnterAndPlay();
  for (SceneObject* b : Buttons()) {
    SCOPED_TRACE(b->name());
    SceneObject* gem = b->Find("Badge");
    SceneObject* price = b->Find("Caption");
    SceneObject* icon = b->Find("Icon");
    ASSERT_TRUE(gem && price && icon);
    const LayoutBox face = DrawnBox(*b, false);
    const LayoutBox g = DrawnBox(*gem), p = DrawnBox(*price), i = DrawnBox(*icon);
    ExpectInside({g, p, i}, face, 2);
    ExpectApart({g, p, i}, 1);
    EXPECT_LT(p.right, g.left) << "the gem follows the number";
  }
}

// Short of gems the buttons dim, yet a tap still reaches the game, which answers with its tip;
// with gems enough they show in full.
TEST_F(PowerUpLook, ButtonsDimWhileTheGemsAreShortAndStillTakeTheTap) {
  Start();
  EnterAndPlay();
  GameConfig::GEMNUM = 0;
  RunFor(0.1);
  for (SceneObject* b : Buttons()) {
    SCOPED_TRACE(b->name());
    EXPECT_TRUE(b->GetComponent<anim::PriceLook>()->dimmed());
    EXPECT_LT(FaceRed(*b), 0.7f);
    EXPECT_LT(b->Find("Icon")->renderer()->color.r, 0.7f);
  }
  Tap(game()->Search_Button);
  RunFor(0.2);
  EXPECT_TRUE(WindowsBase::Contain(25)) << "the tap was not answered with the text tip";

  GameConfig::GEMNUM = 5;
  RunFor(0.1);
  for (SceneObject* b : Buttons()) {
    SCOPED_TRACE(b->name());
    EXPECT_FALSE(b->GetComponent<anim::PriceLook>()->dimmed());
    EXPECT_FLOAT_EQ(FaceRed(*b), 1);
  }
}

// The hammer is dragged onto a tile: tapped and let go in place its symbol wiggles a moment, then
// stands straight; dragged away it does not.
TEST_F(PowerUpLook, TheHammerWigglesWhenTappedInPlace) {
  Start();
  EnterAndPlay();
  SceneObject& hammer = game()->Humer_Button->gameObject();
  auto* look = hammer.GetComponent<anim::PriceLook>();
  const engine::Vec2 at = hammer.TransformPoint(hammer.collider()->offset);
  runner.Tap(at);
  RunFor(0.2);
  EXPECT_TRUE(look->wiggling());
  EXPECT_NE(hammer.Find("Icon")->localRotation(), 0);
  RunFor(anim::PriceLook::kWiggleSeconds);
  EXPECT_FALSE(look->wiggling());
  EXPECT_EQ(hammer.Find("Icon")->localRotation(), 0);

  runner.Press(at);
  runner.Frame();
  runner.Drag({at.x, at.y + 3});
  runner.Frame();
  runner.Release({at.x, at.y + 3});
  runner.Frame();
  EXPECT_FALSE(look->wiggling());
}

}  // namespace
