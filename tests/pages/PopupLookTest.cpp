#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/LayoutBoxes.h"
#include "common/ScreenFixture.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "pages/GameControl.h"
#include "pages/MenuPage.h"
#include "platform/FlowAds.h"
#include "windows/Popup.h"
#include "windows/PopupRow.h"
#include "windows/winImageload.h"

namespace {

using engine::SceneObject;

struct PopupCase {
  const char* dialog;
  int width, height;
};

std::string CaseName(const testing::TestParamInfo<PopupCase>& info) {
  return std::string(info.param.dialog) + "_" + std::to_string(info.param.width) + "x" +
         std::to_string(info.param.height);
}

// The three popups of the pages, opened over the menu and drawn by the engine's renderer: on
// the window panel within the screen, their text inside the panel's margins, buttons of the
// game's size with their labels inside and beside their symbols, the refusal in a face of its
// own, and the cross-promotion banner dimmed under the popup's shade.
class PopupLook : public ScreenScene, public testing::WithParamInterface<PopupCase> {
 protected:
  void Open(const std::string& dialog) {
    GameData::NetAvailable = 1;
    GameData::tuijian_Rate = 10;
    GameData::RateAppId = "id123456789";
    GameData::Rated = 0;
    GameData::tujian_icon = "icon";
    GameData::tujian_appId = "com.example.other";
    MenuPage* m = menu();
    ASSERT_NE(m, nullptr);
    if (dialog == "rating") {
      GameData::Platform = GameConfig::IPHONE;
      m->ShowPopUpRate(true);
    } else if (dialog == "recommendation") {
      m->showTuijianApp(true);
    } else {
      m->ShowThanksPop();
    }
    ASSERT_TRUE(m->PopupObj) << "no popup";
    RunFor(1);
  }

  // Every object of that name under root, as one box.
  static LayoutBox All(const SceneObject& root, const std::string& name) {
    LayoutBox box{name};
    auto walk = [&](auto& self, const SceneObject& o) -> void {
      if (o.name() == name) box.Add(DrawnBox(o));
      for (size_t i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
    };
    walk(walk, root);
    return box;
  }

  // The drawn colour at a design point of world space (x 100).
  const uint8_t* PixelAt(const std::vector<uint8_t>& pixels, int w, float x, float y) const {
    const engine::Vec2 p = scene.camera().WorldToScreen({x / 100, y / 100});
    return &pixels[(size_t(p.y) * w + size_t(p.x)) * 4];
  }
};

TEST_P(PopupLook, ThePopupIsAWindowPanelWithRoomyTextAndTheGamesButtons) {
  const PopupCase c = GetParam();
  engine::PrefStore::Current().SetInt("LastTimes", publicMethods::GetTimes());  // no sign-in
  Start(c.width, c.height);
  ASSERT_NO_FATAL_FAILURE(Open(c.dialog));
  SceneObject& popup = *menu()->PopupObj;
  Popup* p = popup.GetComponent<Popup>();
  ASSERT_NE(p, nullptr);

  // The banner where the menu shows it, with a plain bright picture.
  SceneObject* bannerImage = nullptr;
  if (FlowAds* banner =
          control->FlowAdsObject ? control->FlowAdsObject->GetComponent<FlowAds>() : nullptr)
    bannerImage = banner->Image.get();
  ASSERT_NE(bannerImage, nullptr);
  auto magenta = std::make_shared<engine::Texture>();
  magenta->width = magenta->height = 16;
  for (int k = 0; k < 16 * 16; ++k) magenta->rgba.insert(magenta->rgba.end(), {255, 0, 255, 255});
  bannerImage->SetActive(true);
  bannerImage->SetPosition({(60 - 240) / 100.0f, (400 - 40) / 100.0f, 0});
  engine::SpriteRenderer& br =
      bannerImage->renderer() ? *bannerImage->renderer() : bannerImage->AddRenderer();
  br.sprite = engine::SpriteFrame{};
  br.sprite.texture = magenta;
  br.sprite.pixelsPerUnit = 16 / 0.6f;
  br.sortingLayer = "FlowAd";

  const LayoutBox screen = ScreenBox(scene.camera());
  const LayoutBox panel = All(popup, "Panel");
  ExpectInside({panel}, screen, 8);
  EXPECT_GE(panel.width(), 380) << "a panel as wide as the game's windows";
  const LayoutBox ribbon = All(popup, "Ribbon");
  EXPECT_FALSE(ribbon.empty());

  std::vector<LayoutBox> rows;  // what each row shows, kept apart from the others
  for (size_t i = 0; i < p->ObjAry.size(); ++i) {
    PopupRow* row = p->ObjAry[i].get();
    ASSERT_NE(row, nullptr);
    SCOPED_TRACE("row " + std::to_string(i));
    SceneObject& o = row->gameObject();
    GameButton* button = nullptr;
    if (auto* wide = dynamic_cast<wincenterbutton*>(row)) button = wide->ButtonBG.get();
    if (auto* low = dynamic_cast<winButtomButton*>(row)) button = low->ButtonBG.get();
    if (button) {
      LayoutBox face = DrawnBox(button->gameObject(), false);
      face.name = "button " + std::to_string(i);
      EXPECT_GE(face.top - face.bottom, 56) << face << ": smaller than the game's buttons";
      EXPECT_GE(face.width(), 220) << face;
      ExpectInside({face}, panel, 12);
      LayoutBox label = All(button->gameObject(), "Label");
      label.name = "label " + std::to_string(i);
      ExpectInside({label}, face, 8);
      if (SceneObject* icon = button->gameObject().Find("Icon")) {
        LayoutBox mark = DrawnBox(*icon);
        ExpectApart({label, mark}, 6);
      }
      rows.push_back(face);
    } else {
      LayoutBox text = All(o, "Label");
      if (dynamic_cast<winImageload*>(row)) continue;
      text.name = "text " + std::to_string(i);
      // Titles sit on the ribbon, messages on the panel with a margin.
      if (i == 0) {
        ExpectInside({text}, ribbon, 10);
      } else {
        ExpectInside({text}, panel, 24);
        rows.push_back(text);
      }
    }
  }
  ExpectApart(rows, 8);

  engine::Renderer renderer(c.width, c.height);
  ASSERT_TRUE(renderer.ok());
  renderer.Draw(scene);
  const std::vector<uint8_t> pixels = renderer.Pixels();
  if (const char* dir = std::getenv("PAIRLINK_SHOT_DIR"))
    engine::Png::Write(std::string(dir) + "/popup_" + CaseName({c, 0}) + ".png", c.width, c.height,
                       pixels);

  // The banner is drawn, and dimmed like the page under the shade.
  const LayoutBox banner = DrawnBox(*bannerImage);
  ASSERT_FALSE(banner.empty());
  const uint8_t* b =
      PixelAt(pixels, c.width, (banner.left + banner.right) / 2, (banner.bottom + banner.top) / 2);
  EXPECT_LT(b[0], 160) << "the banner draws over the popup's shade";

  // The glad answer's face is green; the refusal's is not.
  if (std::string(c.dialog) == "rating") {
    auto faceColour = [&](size_t row) {
      GameButton* button = dynamic_cast<wincenterbutton*>(p->ObjAry[row].get())->ButtonBG.get();
      const LayoutBox face = DrawnBox(button->gameObject(), false);
      // Near the right end, below the gloss: the face's own colour.
      return PixelAt(pixels, c.width, face.right - 12, (face.bottom * 2 + face.top) / 3);
    };
    const uint8_t* love = faceColour(2);
    const uint8_t* notReally = faceColour(3);
    EXPECT_GT(love[1], love[0] + 40);
    EXPECT_GT(love[1], love[2] + 40);
    EXPECT_LT(notReally[1], notReally[2]) << "NOT REALLY reads as green as I LOVE IT!";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, PopupLook,
    testing::Values(PopupCase{"rating", 480, 800}, PopupCase{"thanks", 480, 800},
                    PopupCase{"recommendation", 480, 800}, PopupCase{"rating", 768, 1024},
                    PopupCase{"thanks", 768, 1024}, PopupCase{"recommendation", 768, 1024}),
    CaseName);

}  // namespace
