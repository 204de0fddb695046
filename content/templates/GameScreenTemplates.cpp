#include "content/templates/GameScreenTemplates.h"

#include <string>

#include "board/HammerScript.h"
#include "content/anim/HammerStrike.h"
#include "content/art/DrawBackground.h"
#include "content/art/DrawIcons.h"
#include "content/templates/ButtonTemplates.h"
#include "content/templates/CounterTemplates.h"
#include "content/templates/EffectTemplates.h"
#include "content/templates/LinkLineTemplates.h"
#include "content/templates/TileTemplates.h"
#include "content/templates/TimerBarTemplates.h"
#include "content/templates/WindowTemplates.h"
#include "data/GameConfig.h"
#include "display/GameButton.h"
#include "display/GameScoreScript.h"
#include "engine/Scene.h"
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

ButtonSetup TopButton(const std::string& name, art::Icon icon, art::Rgba colour) {
  ButtonSetup s;
  s.objectName = name;
  s.width = 52;
  s.round = true;
  s.colour = colour;
  s.icon = icon;
  s.iconSize = 32;
  s.sortingLayer = kHudLayer;
  s.sortingOrder = kHudOrder;
  s.Anim_type = 1;
  return s;
}

// A power-up button: its symbol above and the gem price below.
ButtonSetup PowerUpButton(const std::string& name, art::Icon icon, art::Rgba colour, int price) {
  ButtonSetup s;
  s.objectName = name;
  s.width = 116;
  s.height = 84;
  s.radius = 22;
  s.colour = colour;
  s.icon = icon;
  s.iconSize = 44;
  s.iconOffset = {-22, -8};
  s.caption = std::to_string(price);
  s.captionScale = 0.9f;
  s.captionOffset = {30, -6};
  s.sortingLayer = kHudLayer;
  s.sortingOrder = kHudOrder;
  s.Anim_type = 1;
  return s;
}

CounterSetup Counter(const std::string& objectName, const std::string& digits, int wei,
                     float sale) {
  CounterSetup s;
  s.objectName = objectName;
  s.Name = digits;
  s.wei = wei;
  s.align = "left";
  s.Sale = sale;
  s.SortName = kHudLayer;
  s.SortId = kHudOrder + 1;
  return s;
}

}  // namespace

engine::Template HammerSelect_link(const art::ArtSet& art) {
  art::TexturePtr hammer = art::MakeIcon(art::Icon::kHammer, 72);
  return engine::Template("HammerSelect_link", [hammer](engine::Scene& scene,
                                                        engine::SceneObject* parent) {
    // The object stands on the finger and turns about it, so the swing brings the head down
    // onto the point under the finger.
    engine::SceneObject* o = scene.Create("HammerSelect", parent);
    engine::SceneObject* head = Picture(scene, o, "Hammer", hammer, kEffectLayer, 40);
    head->SetLocalPosition({0.12f, 0.22f, 0});
    o->AddComponent<anim::HammerStrike>();
    return o;
  });
}

engine::Template MainPage_link(const art::ArtSet& art) {
  const art::ArtSet* a = &art;
  art::TexturePtr background =
      art::MakeBackground(480, 800, art::kMeadowTop, art::kMeadowBottom, true);
  return engine::Template("MainPage_link", [a, background](engine::Scene& scene,
                                                            engine::SceneObject* parent) {
    const art::ArtSet& art = *a;
    engine::SceneObject* root = scene.Create("MainPage", parent);
    MainPage* page = root->AddComponent<MainPage>();
    Picture(scene, root, "Background", background, "Default", -10);

    page->TimerLink = IntervalTimer::TimerTemplate();
    page->Tile_link = TileTemplate(art);
    page->Empty_Sprite_link = Empty_Sprite_link();
    page->TileSkin_link = TileSkin_link(art);
    page->FlyScore_link = FlyScore_link(art);
    page->Comobtip_link = Comobtip_link(art);
    page->clearAnim_link = clearAnim_link();
    page->StarRadius_link = StarRadius_link();
    page->Nomore_link = Nomore_link(art);
    page->PauseWin_link = PauseWin_link(art);
    page->TxtTip_link = TxtTip_link(art);
    page->LevelTip_link = LevelTip_link(art);
    page->GameOverWin_link = GameOverWin_link(art);
    page->LevelComplete_link = LevelComplete_link(art);
    page->Shop_link = Shop_link(art);
    page->record_link = record_link(art);

    auto icon = [&](const std::string& name, art::Icon i, float x, float y, float design) {
      engine::SceneObject* o = Picture(scene, root, name, art.icons.at(static_cast<int>(i)),
                                       kHudLayer, kHudOrder);
      const float s = design / art::kIconDesign;
      o->SetLocalScale({s, s, 1});
      Place(o, x, y);
    };
    icon("ScoreIcon", art::Icon::kStar, kScoreX - 28, kTopRowY, 34);
    icon("HighScoreIcon", art::Icon::kTrophy, 244, kTopRowY, 34);
    icon("GemIcon", art::Icon::kGem, 356, kTopRowY, 32);

    auto counter = [&](engine::Template link, float x) {
      engine::SceneObject* o = link.Instantiate(root);
      Place(o, x, kTopRowY);
      return o ? o->GetComponent<GameScoreScript>() : nullptr;
    };
    page->Score_num = counter(ChangeCounterTemplate(art, Counter("Score_num", "ScoreNum", 7, 0.8f)),
                              kScoreX);
    page->HighScore_num =
        counter(ChangeCounterTemplate(art, Counter("HighScore_num", "ScoreNum", 7, 0.8f)), 266);
    page->Gem_num = counter(SaleCounterTemplate(art, Counter("Gem_num", "GemNum", 3, 0.8f)), 376);

    engine::SceneObject* bar = TimerBarTemplate(art).Instantiate(root);
    Place(bar, 240, kTimerBarY);
    page->gameTimer = bar ? bar->GetComponent<GameTimer>() : nullptr;

    auto button = [&](const ButtonSetup& setup, float x, float y) {
      engine::SceneObject* o = ButtonTemplate(art, setup).Instantiate(root);
      Place(o, x, y);
      return o;
    };
    auto gameButton = [](engine::SceneObject* o) {
      return o ? o->GetComponent<GameButton>() : nullptr;
    };
    page->PauseObj = gameButton(button(TopButton("PauseObj", art::Icon::kPause, art::kButtonBlue),
                                       30, kTopRowY));
    page->ShopButtom = gameButton(
        button(TopButton("ShopButtom", art::Icon::kShopBag, art::kButtonPink), 450, kTopRowY));
    page->Frush_Button = gameButton(button(
        PowerUpButton("Frush_Button", art::Icon::kRefresh, art::kButtonGreen,
                      GameConfig::Frush_UseNum),
        96, kPowerUpY));
    page->Search_Button = gameButton(button(
        PowerUpButton("Search_Button", art::Icon::kMagnifier, art::kButtonBlue,
                      GameConfig::Search_UseNum),
        384, kPowerUpY));

    // The hammer button handles its touches itself: its GameButton gives way to a HammerScript.
    engine::SceneObject* hammerButton =
        button(PowerUpButton("Humer_Button", art::Icon::kHammer, art::kButtonOrange,
                             GameConfig::Humber_UseNum),
               240, kPowerUpY);
    if (hammerButton) {
      GameButton* plain = hammerButton->GetComponent<GameButton>();
      HammerScript* hammer = hammerButton->AddComponent<HammerScript>();
      // The hammer is the button's child: a sinking button would drag it off the finger.
      hammer->Anim_type = 0;
      if (plain) {
        hammer->PressAlpha = plain->PressAlpha;
        hammerButton->RemoveComponent(plain);
      }
      hammer->HammerSelect_link = HammerSelect_link(art);
      page->Humer_Button = hammer;
    }
    return root;
  });
}

engine::Template MainPage_link() { return MainPage_link(art::Art()); }

}  // namespace templates
