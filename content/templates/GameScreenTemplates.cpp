#include "content/templates/GameScreenTemplates.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/HammerScript.h"
#include "content/anim/CoverView.h"
#include "content/anim/HammerStrike.h"
#include "content/anim/KeepClear.h"
#include "content/anim/PriceLook.h"
#include "content/art/DrawBackground.h"
#include "content/art/DrawIcons.h"
#include "content/art/DrawTimerBar.h"
#include "content/templates/ButtonTemplates.h"
#include "content/templates/CounterTemplates.h"
#include "content/templates/EffectTemplates.h"
#include "content/templates/FeedbackTemplates.h"
#include "content/templates/LinkLineTemplates.h"
#include "content/templates/TileTemplates.h"
#include "content/templates/TimerBarTemplates.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "display/GameButton.h"
#include "display/GameScoreScript.h"
#include "display/ScreenAdaptation.h"
#include "engine/core/Scene.h"
#include "events/IntervalTimer.h"
#include "game_screen/GameTimer.h"
#include "game_screen/MainPage.h"

namespace templates {

namespace {

// A child placed at a design point of the screen (the page stands at the origin).
void Place(engine::SceneObject* o, float x, float y) {
  if (o) o->SetLocalPosition({(x - 240) / 100, (400 - y) / 100, 0});
}

engine::SceneObject* Picture(engine::Scene& scene, engine::SceneObject* parent,
                             const std::string& name, const art::TexturePtr& texture,
                             const char* layer, int order) {
  engine::SceneObject* o = scene.Create(name, parent);
  engine::SpriteRenderer& r = o->AddRenderer();
  r.sprite = art::ArtFrame(texture);
  r.sortingLayer = layer;
  r.sortingOrder = order;
  return o;
}

ButtonSetup TopButton(const std::string& name, art::Icon icon, art::Rgba colour, float diameter) {
  ButtonSetup s;
  s.objectName = name;
  s.width = diameter;
  s.round = true;
  s.colour = colour;
  s.icon = icon;
  s.iconSize = diameter * 0.62f;
  s.sortingLayer = kHudLayer;
  s.sortingOrder = kHudOrder;
  s.Anim_type = 1;
  return s;
}

// A power-up button: its symbol and its gem price side by side, height design pixels tall.
ButtonSetup PowerUpButton(const std::string& name, art::Icon icon, art::Rgba colour, int price,
                          float height) {
  const float k = height / kPowerUpHeight;
  ButtonSetup s;
  s.objectName = name;
  s.width = 116;
  s.height = height;
  s.radius = 22 * k;
  s.colour = colour;
  s.icon = icon;
  // A low button keeps its symbol and price readable: they shrink less than its height.
  s.iconSize = std::min(44.0f, height * 0.62f);
  s.iconOffset = {-26, -8 * k};
  // The price: its number and a gem, so it reads as what a press costs.
  s.caption = std::to_string(price);
  s.captionScale = 0.8f * std::min(1.0f, height / 70);
  s.captionOffset = {14, -6 * k};
  s.badge = art::Icon::kGem;
  s.badgeSize = 26 * std::min(1.0f, height / 70);
  s.badgeOffset = {36, -6 * k};
  s.sortingLayer = kHudLayer;
  s.sortingOrder = kHudOrder;
  s.Anim_type = 1;
  return s;
}

CounterSetup Counter(const std::string& objectName, const std::string& digits, int wei, float sale,
                     int fitDigits) {
  CounterSetup s;
  s.objectName = objectName;
  s.Name = digits;
  s.wei = wei;
  s.fitDigits = fitDigits;
  s.align = "left";
  s.Sale = sale;
  s.SortName = kHudLayer;
  s.SortId = kHudOrder + 1;
  return s;
}

}  // namespace

engine::Template HammerSelect_link(const art::ArtSet& art) {
  art::TexturePtr hammer = art::MakeIcon(art::Icon::kHammer, 72);
  return engine::Template(
      "HammerSelect_link", [hammer](engine::Scene& scene, engine::SceneObject* parent) {
        // The object stands on the finger and turns about it, so the swing brings the head down
        // onto the point under the finger.
        engine::SceneObject* o = scene.Create("HammerSelect", parent);
        engine::SceneObject* head = Picture(scene, o, "Hammer", hammer, kEffectLayer, 40);
        head->SetLocalPosition({0.12f, 0.22f, 0});
        o->AddComponent<anim::HammerStrike>();
        return o;
      });
}

namespace {

// Every template the screen is made of, drawn once when the screen's template is made.
struct ScreenParts {
  art::TexturePtr background;
  std::vector<std::pair<std::string, art::TexturePtr>> icons;
  engine::Template Tile_link, Empty_Sprite_link, FlyScore_link, Comobtip_link, clearAnim_link,
      StarRadius_link;
  std::vector<engine::Template> TileSkin_link;
  engine::Template scoreCounter, highScoreCounter, gemCounter, timerBar;
  // The Pause and Shop buttons, full size and small for screens cut at the bottom.
  engine::Template pauseButton[2], shopButton[2];
  // The power-up row, full size and low for screens cut at the bottom.
  engine::Template frushButton[2], searchButton[2], hammerButton[2];
  engine::Template HammerSelect_link, HammerMark_link, HammerImpact_link;
};

}  // namespace

engine::Template MainPage_link(const art::ArtSet& art) {
  auto parts = std::make_shared<ScreenParts>();
  ScreenParts& p = *parts;
  p.background = art::MakeBackground(480, 800, art::kMeadowTop, art::kMeadowBottom, true);
  p.Tile_link = TileTemplate(art);
  p.Empty_Sprite_link = Empty_Sprite_link();
  p.TileSkin_link = TileSkin_link(art);
  p.FlyScore_link = FlyScore_link(art);
  p.Comobtip_link = Comobtip_link(art);
  p.clearAnim_link = clearAnim_link();
  p.StarRadius_link = StarRadius_link();
  // Each counter keeps to the room of six score or three gem digits (see the top row below).
  p.scoreCounter = ChangeCounterTemplate(art, Counter("Score_num", "ScoreNum", 7, 0.52f, 6));
  p.highScoreCounter =
      ChangeCounterTemplate(art, Counter("HighScore_num", "ScoreNum", 7, 0.52f, 6));
  p.gemCounter = SaleCounterTemplate(art, Counter("Gem_num", "GemNum", 3, 0.58f, 3));
  p.timerBar = TimerBarTemplate(art);
  const float diameters[2] = {kTopButtonSize, kSmallTopButtonSize};
  for (int k = 0; k < 2; ++k) {
    p.pauseButton[k] = ButtonTemplate(
        art, TopButton("PauseObj", art::Icon::kPause, art::kButtonBlue, diameters[k]));
    p.shopButton[k] = ButtonTemplate(
        art, TopButton("ShopButtom", art::Icon::kShopBag, art::kButtonPink, diameters[k]));
  }
  const float heights[2] = {kPowerUpHeight, kLowPowerUpHeight};
  for (int k = 0; k < 2; ++k) {
    p.frushButton[k] =
        ButtonTemplate(art, PowerUpButton("Frush_Button", art::Icon::kRefresh, art::kButtonGreen,
                                          GameConfig::Frush_UseNum, heights[k]));
    p.searchButton[k] =
        ButtonTemplate(art, PowerUpButton("Search_Button", art::Icon::kMagnifier, art::kButtonBlue,
                                          GameConfig::Search_UseNum, heights[k]));
    p.hammerButton[k] =
        ButtonTemplate(art, PowerUpButton("Humer_Button", art::Icon::kHammer, art::kButtonOrange,
                                          GameConfig::Humber_UseNum, heights[k]));
  }
  p.HammerSelect_link = HammerSelect_link(art);
  p.HammerMark_link = HammerMark_link();
  p.HammerImpact_link = HammerImpact_link();
  auto icon = [&](art::Icon i) { return art.icons.at(static_cast<int>(i)); };
  p.icons = {{"ScoreIcon", icon(art::Icon::kStar)},
             {"HighScoreIcon", icon(art::Icon::kTrophy)},
             {"GemIcon", icon(art::Icon::kGem)}};

  return engine::Template(
      "MainPage_link", [parts](engine::Scene& scene, engine::SceneObject* parent) {
        const ScreenParts& p = *parts;
        engine::SceneObject* root = scene.Create("MainPage", parent);
        MainPage* page = root->AddComponent<MainPage>();
        Picture(scene, root, "Background", p.background, "Default", -10)
            ->AddComponent<anim::CoverView>();

        page->TimerLink = IntervalTimer::TimerTemplate();
        page->Tile_link = p.Tile_link;
        page->Empty_Sprite_link = p.Empty_Sprite_link;
        page->TileSkin_link = p.TileSkin_link;
        page->FlyScore_link = p.FlyScore_link;
        page->Comobtip_link = p.Comobtip_link;
        page->clearAnim_link = p.clearAnim_link;
        page->StarRadius_link = p.StarRadius_link;

        // On screens cut at the bottom the game screen raises its board by 60 x clip_height design
        // pixels; the top row and the timer bar rise with it (within the room above them) so the
        // bar stays clear of the first row of tiles. The top row keeps 2 design pixels below the
        // screen's top edge: where the full-size buttons would not, the small ones stand there.
        const float cut = ScreenAdaptation::clip_height;
        float topRowY = kTopRowY - std::min(10.0f, 22.0f * cut);
        const int small = topRowY - kTopButtonSize / 2 < 2 ? 1 : 0;
        const float buttonSize = small ? kSmallTopButtonSize : kTopButtonSize;
        if (small) topRowY = 2 + buttonSize / 2;
        // The bar shows 440 design pixels of fill, so the heart riding its end stays on screen at
        // full and at empty; the beating heart keeps 3 design pixels clear of the buttons above.
        const float barScale = 440 / art::kTimerBarLength;
        const float heartClear = buttonSize / 2 + 3 + kTimerHeartReach * barScale;
        const float timerBarY =
            std::max(kTimerBarY - std::min(26.0f, 55.0f * cut), topRowY + heartClear);

        // Star, trophy and gem (centre x, size) before the score, high score and gem counters
        // (left end): six-digit scores and three-digit gem counts end 4 design pixels before the
        // next piece, and longer ones are drawn smaller to end there too.
        constexpr float kHighX = 230, kGemX = 370;
        const float iconAt[][2] = {{kScoreX - 20, 28}, {kHighX - 20, 28}, {kGemX - 20, 28}};
        for (size_t k = 0; k < p.icons.size(); ++k) {
          engine::SceneObject* o =
              Picture(scene, root, p.icons[k].first, p.icons[k].second, kHudLayer, kHudOrder);
          const float s = iconAt[k][1] / art::kIconDesign;
          o->SetLocalScale({s, s, 1});
          Place(o, iconAt[k][0], topRowY);
          o->AddComponent<anim::KeepClear>();
        }

        auto counter = [&](const engine::Template& link, float x) {
          engine::SceneObject* o = link.Instantiate(root);
          Place(o, x, topRowY);
          if (o) o->AddComponent<anim::KeepClear>();
          return o ? o->GetComponent<GameScoreScript>() : nullptr;
        };
        page->Score_num = counter(p.scoreCounter, kScoreX);
        page->HighScore_num = counter(p.highScoreCounter, kHighX);
        page->Gem_num = counter(p.gemCounter, kGemX);

        engine::SceneObject* bar = p.timerBar.Instantiate(root);
        Place(bar, 240, timerBarY);
        if (bar) {
          bar->SetLocalScale({barScale, barScale, 1});
          bar->AddComponent<anim::KeepClear>();
        }
        page->gameTimer = bar ? bar->GetComponent<GameTimer>() : nullptr;

        auto button = [&](const engine::Template& link, float x, float y) {
          engine::SceneObject* o = link.Instantiate(root);
          Place(o, x, y);
          return o;
        };
        auto gameButton = [](engine::SceneObject* o) {
          return o ? o->GetComponent<GameButton>() : nullptr;
        };
        // Pause and Shop stand 4 design pixels in from the sides.
        const float side = 4 + buttonSize / 2;
        page->PauseObj = gameButton(button(p.pauseButton[small], side, topRowY));
        page->ShopButtom = gameButton(button(p.shopButton[small], 480 - side, topRowY));
        // The power-up row sits midway between the board's last row and the screen's bottom edge
        // once the page has lifted it; where the full-size row would not keep clear of both, the
        // low one is used.
        const float clip = 100 * cut;
        const float boardBottom = kBoardBottomY - 60 * cut;
        const float screenBottom = 800 - 2 * clip;
        const int low = screenBottom - boardBottom - 2 * kPowerUpMargin < kPowerUpHeight ? 1 : 0;
        const float lift = GameData::Adaptable ? 1.25f * clip : 0;
        const float powerUpY = (boardBottom + screenBottom) / 2 + lift;
        auto priced = [&](engine::SceneObject* o, int price, bool dragged) {
          if (!o) return o;
          anim::PriceLook* look = o->AddComponent<anim::PriceLook>();
          look->price = price;
          look->dragged = dragged;
          return o;
        };
        page->Frush_Button = gameButton(
            priced(button(p.frushButton[low], 96, powerUpY), GameConfig::Frush_UseNum, false));
        page->Search_Button = gameButton(
            priced(button(p.searchButton[low], 384, powerUpY), GameConfig::Search_UseNum, false));

        // The hammer button handles its touches itself: its GameButton gives way to a HammerScript.
        engine::SceneObject* hammerButton =
            priced(button(p.hammerButton[low], 240, powerUpY), GameConfig::Humber_UseNum, true);
        if (hammerButton) {
          GameButton* plain = hammerButton->GetComponent<GameButton>();
          HammerScript* hammer = hammerButton->AddComponent<HammerScript>();
          // The hammer is the button's child: a sinking button would drag it off the finger.
          hammer->Anim_type = 0;
          if (plain) {
            hammer->PressAlpha = plain->PressAlpha;
            hammerButton->RemoveComponent(plain);
          }
          hammer->HammerSelect_link = p.HammerSelect_link;
          hammer->HammerMark_link = p.HammerMark_link;
          hammer->HammerImpact_link = p.HammerImpact_link;
          page->Humer_Button = hammer;
        }
        return root;
      });
}

engine::Template MainPage_link() { return MainPage_link(art::Art()); }

}  // namespace templates
