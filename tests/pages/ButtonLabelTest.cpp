#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/LayoutBoxes.h"
#include "common/ScreenFixture.h"
#include "engine/render/Renderer.h"
#include "pages/HelpPage.h"
#include "pages/HighPage.h"
#include "windows/ContinueWin.h"
#include "windows/LevelCompleteWin.h"
#include "windows/PauseWin.h"
#include "windows/WindowRegistry.h"

namespace {

using engine::SceneObject;

struct Screen {
  int width, height;
};

std::string ScreenName(const testing::TestParamInfo<Screen>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// WCAG 2 relative luminance and contrast ratio of sRGB bytes.
double Luminance(const uint8_t* p) {
  auto lin = [](uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
}
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The labelled buttons of the pages and windows with a symbol: every label stands clear of its
// symbol, inside the face and centred in the room beside the symbol, and reads against the face
// at 4.5:1 or more; the level-complete table's labels start on one edge.
class ButtonLabels : public ScreenScene, public testing::WithParamInterface<Screen> {
 protected:
  struct Labelled {
    std::string name;
    LayoutBox face, icon, label, room;
  };

  static void Collect(const SceneObject& o, std::vector<Labelled>& out) {
    if (!o.activeSelf() || o.destroyPending()) return;
    if (o.GetComponent<GameButton>()) {
      const SceneObject* icon = o.Find("Icon");
      const SceneObject* spot = o.Find("LabelSpot");
      const SceneObject* label = spot ? spot->Find("Label") : nullptr;
      if (icon && label) {
        Labelled l{o.name(), DrawnBox(o, false), DrawnBox(*icon), DrawnBox(*label), {}};
        l.room = {"room", l.icon.right, l.face.bottom, l.face.right, l.face.top};
        out.push_back(l);
      }
    }
    for (size_t i = 0; i < o.childCount(); ++i) Collect(*o.child(i), out);
  }

  static std::vector<Labelled> Buttons(const SceneObject& root) {
    std::vector<Labelled> out;
    Collect(root, out);
    return out;
  }

  // Layout everywhere; the contrast on the design's own shape, where the pictures are drawn.
  // The buttons under root (the page, or the window open over it).
  void Check(const std::string& where, const SceneObject& root, int expectAtLeast) {
    SCOPED_TRACE(where);
    const std::vector<Labelled> buttons = Buttons(root);
    EXPECT_GE(static_cast<int>(buttons.size()), expectAtLeast);
    for (const Labelled& b : buttons) {
      SCOPED_TRACE(b.name);
      EXPECT_TRUE(Apart(b.label, b.icon, 2)) << b.label << " meets " << b.icon;
      EXPECT_TRUE(Inside(b.label, b.face, 2)) << b.label << " leaves " << b.face;
      // Centred in the room between the symbol and the face's right end (give or take the end's
      // margin, the same on every button).
      const float roomMiddle = (b.icon.right + b.face.right) / 2;
      EXPECT_NEAR((b.label.left + b.label.right) / 2, roomMiddle, 6) << b.label;
    }
    if (GetParam().width == 480) ExpectContrast(buttons);
  }

  void ExpectContrast(const std::vector<Labelled>& buttons) {
    engine::Renderer renderer(GetParam().width, GetParam().height);
    ASSERT_TRUE(renderer.ok());
    renderer.Draw(scene);
    const std::vector<uint8_t> px = renderer.Pixels();
    const int w = GetParam().width, h = GetParam().height;
    auto at = [&](float x, float y) {
      const engine::Vec2 p = scene.camera().WorldToScreen({x / 100, y / 100});
      const int ix = std::clamp(int(p.x), 0, w - 1), iy = std::clamp(int(p.y), 0, h - 1);
      return &px[(size_t(iy) * w + ix) * 4];
    };
    for (const Labelled& b : buttons) {
      SCOPED_TRACE(b.name);
      // Each pixel row through the middle half of the label: the face beside the label's end in
      // that row against the text's darkest and lightest pixels in it; one of the two carries it.
      const float rowsFrom = b.label.bottom + (b.label.top - b.label.bottom) * 0.25f;
      const float rowsTo = b.label.top - (b.label.top - b.label.bottom) * 0.25f;
      double worst = 1e9;
      for (float y = rowsFrom; y <= rowsTo; y += 1) {
        const double face = Luminance(at(std::min(b.label.right + 4, b.face.right - 6), y));
        double dark = 1, light = 0;
        for (float x = b.label.left; x <= b.label.right; x += 0.5f) {
          const double l = Luminance(at(x, y));
          dark = std::min(dark, l), light = std::max(light, l);
        }
        worst = std::min(worst, std::max(Contrast(dark, face), Contrast(light, face)));
      }
      EXPECT_GE(worst, 4.5) << b.name << " label against its face";
    }
  }
};

TEST_P(ButtonLabels, LabelsStandBesideTheirSymbolsAndReadAgainstTheirFaces) {
  engine::PrefStore::Current().SetInt("LastTimes", publicMethods::GetTimes());  // no sign-in
  engine::PrefStore::Current().SetInt("InAdShow", 1);
  Start(GetParam().width, GetParam().height);
  Check("menu", *page(), 4);

  SceneObject* cont = WindowRegistry::Of<ContinueWin>().Instantiate(page());
  cont->GetComponent<ContinueWin>()->init(3, 1200);
  RunFor(1);
  Check("continue", *cont, 2);
  cont->GetComponent<ContinueWin>()->Dispose();
  RunFor(0.1);

  Tap(menu()->HelpButton);
  ASSERT_TRUE(RunUntil([&] { return page() && page()->GetComponent<HelpPage>(); }));
  RunFor(1);
  Check("help", *page(), 2);
  Tap(page()->GetComponent<HelpPage>()->Back);
  ASSERT_TRUE(BackOnMenu());
  Tap(menu()->HighButton);
  ASSERT_TRUE(RunUntil([&] { return page() && page()->GetComponent<HighPage>(); }));
  RunFor(1);
  Check("high", *page(), 3);
  Tap(page()->GetComponent<HighPage>()->Back);
  ASSERT_TRUE(BackOnMenu());

  EnterAndPlay();
  Tap(game()->PauseObj);
  RunFor(1.5);
  Check("pause", OpenWindow<PauseWin>()->gameObject(), 2);
  Tap(OpenWindow<PauseWin>()->Resume);
  RunFor(1.5);

  SceneObject* done = WindowRegistry::Of<LevelCompleteWin>().Instantiate(page());
  LevelCompleteWin* w = done->GetComponent<LevelCompleteWin>();
  w->init(2, 1500, 17900, 987654);
  RunFor(1.5);
  Check("level complete", *done, 3);
  // The table's three labels start on one edge.
  const float bonus = DrawnBox(*w->BounsTxt).left;
  EXPECT_NEAR(DrawnBox(*w->ScoreTxt).left, bonus, 2);
  EXPECT_NEAR(DrawnBox(*w->HighScoreTxt).left, bonus, 2);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ButtonLabels,
                         testing::Values(Screen{480, 800}, Screen{768, 1024}, Screen{1080, 2340},
                                         Screen{320, 480}, Screen{1280, 720}),
                         ScreenName);

}  // namespace
