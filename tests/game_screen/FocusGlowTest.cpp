#include <string>

#include "common/ScreenFixture.h"
#include "content/anim/FocusGlow.h"
#include "windows/PauseWin.h"

namespace {

using engine::SceneObject;

// The key cursor's glow follows the shape it frames: its corners are arcs of the shape's own
// radius (half the height round a pill, half the width round a round button, a tile's small
// rounding round a board cell), centred inside the framed box at that radius from its sides.
class FocusGlowTest : public ScreenScene {
 protected:
  void Key(const std::string& name) {
    scene.QueueKey(name);
    runner.Frame();
    runner.Frame();
  }
  SceneObject* Cursor() const { return scene.Find("KeyCursor"); }

  // The shown corners' radius (world units) and the top-left arc centre's offset from the
  // cursor's centre.
  void ShownCorner(float* radius, engine::Vec2* topLeft) const {
    SceneObject* c = Cursor();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->activeInHierarchy());
    int shown = 0;
    for (size_t k = 4; k < c->childCount(); ++k) {
      SceneObject* size = c->child(k);
      if (!size->activeSelf()) continue;
      ++shown;
      const SceneObject* piece = size->Find("TopLeft");
      *radius = anim::FocusGlow::kRadii[k - 4] / 100 * piece->localScale().x;
      *topLeft = {piece->localPosition().x, piece->localPosition().y};
    }
    EXPECT_EQ(shown, 1) << "one corner size at a time";
  }

  // The framed box of a button: its touch area and the cursor's 3 design pixels round it.
  static engine::Vec2 Framed(const SceneObject& button) {
    const engine::Vec2 size = button.collider()->size;
    return {size.x * button.lossyScale().x + 0.06f, size.y * button.lossyScale().y + 0.06f};
  }

  void ExpectFollows(engine::Vec2 box, float wantRadius, const char* what) {
    SCOPED_TRACE(what);
    float r = 0;
    engine::Vec2 tl;
    ASSERT_NO_FATAL_FAILURE(ShownCorner(&r, &tl));
    const float w = box.x, h = box.y;
    EXPECT_NEAR(r, wantRadius, 0.005f);
    EXPECT_NEAR(tl.x, -(w / 2 - r), 0.005f);
    EXPECT_NEAR(tl.y, h / 2 - r, 0.005f);
  }
};

TEST_F(FocusGlowTest, TheGlowTakesThePillTheCircleAndTheTilesRounding) {
  engine::PrefStore::Current().SetInt("LastTimes", publicMethods::GetTimes());  // no sign-in
  Start();
  Key("Tab");
  ASSERT_TRUE(menu()->PlayButton);
  const engine::Vec2 start = Framed(menu()->PlayButton->gameObject());
  ExpectFollows(start, start.y / 2, "START, a pill: half its height");

  EnterAndPlay();
  Key("Down");
  // The board cursor frames a cell of 60 design pixels.
  ExpectFollows({0.6f, 0.6f}, 0.10f, "a tile: its small rounding");

  Tap(game()->PauseObj);
  RunFor(1.5);
  Key("Tab");
  PauseWin* pause = OpenWindow<PauseWin>();
  ASSERT_NE(pause, nullptr);
  const engine::Vec2 music = Framed(pause->MusicButton->gameObject());
  ExpectFollows(music, music.x / 2, "the music switch, round: half its width");
}

}  // namespace
