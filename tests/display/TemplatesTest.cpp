/*
 * Builds objects from the content templates with the real glyph art and checks that they come out
 * wired as the widgets expect. Glyph and digit templates are checked for names, pictures and
 * advances, then labels, counters and buttons built on them are initialised and driven through the
 * scene. Expected sizes are worked out from the same art set, so the tests follow the art when
 * advances change. Setup values are in pixels for button sizes and offsets, at 100 to a world
 * unit, but in world units for a counter's numWidth.
 */
#include <memory>

#include "WidgetsFixture.h"
#include "common/GlyphArtSet.h"
#include "content/art/ArtScale.h"
#include "content/templates/ButtonTemplates.h"
#include "content/templates/CounterTemplates.h"
#include "content/templates/DigitTemplates.h"
#include "content/templates/FontTemplates.h"
#include "display/ChangeTweenNum.h"
#include "display/GameButton.h"
#include "display/SaleTweenNum.h"
#include "display/UFont.h"
#include "engine/render/Renderer.h"
#include "events/Event.h"

using namespace engine;

namespace {

const art::ArtSet& Glyphs() { return GlyphArtSet(); }

class TemplatesTest : public WidgetsFixture {
 protected:
  // The base set-up resets shared state and must run first. A failed ASSERT here makes GoogleTest
  // skip the test body, so the tests can index all 40 glyphs without checking again.
  void SetUp() override {
    WidgetsFixture::SetUp();
    ASSERT_EQ(Glyphs().fonts.size(), 40u) << "the caption font did not load";
    ASSERT_EQ(Glyphs().fonts1.size(), 40u);
  }
};

// The parameter is the glyph style: 0 takes its pictures from fonts and the prefix Font_, 1 from
// fonts1 and Font1_.
class GlyphStyleTest : public TemplatesTest, public ::testing::WithParamInterface<int> {};

TEST_P(GlyphStyleTest, EveryGlyphHasItsPictureAndAdvance) {
  const int style = GetParam();
  auto fonts = templates::GlyphTemplates(Glyphs(), style);
  auto sizes = templates::GlyphSizes(Glyphs(), style);
  ASSERT_EQ(fonts.size(), 40u);
  ASSERT_EQ(sizes.size(), 40u);
  for (int g = 0; g < 40; ++g) {
    // Adds the current character to failure messages, since the loop index alone says little.
    SCOPED_TRACE(std::string(1, UFont::Font_String[g]));
    SceneObject* o = fonts[g].Instantiate();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name(), (style == 0 ? "Font_" : "Font1_") + std::string(1, UFont::Font_String[g]));
    const SpriteRenderer* r = o->renderer();
    ASSERT_NE(r, nullptr);
    // Compares the texture handles, not the pixels, so a template must share the art set's texture
    // rather than copy it.
    EXPECT_EQ(r->sprite.texture, (style == 0 ? Glyphs().fonts : Glyphs().fonts1)[g].texture);
    EXPECT_EQ(r->sprite.pixelsPerUnit, art::kPixelsPerUnit);
    EXPECT_GT(sizes[g], 0);
  }
  // Valid indices are 0 to 39; the first one past the end gives an empty template that tests as
  // false.
  EXPECT_FALSE(templates::GlyphTemplate(Glyphs(), style, 40));
}

INSTANTIATE_TEST_SUITE_P(Styles, GlyphStyleTest, ::testing::Values(0, 1));

// The parameter is the digit set's name, which also becomes the prefix of its objects, as in
// GemNum_5.
class DigitSetTest : public TemplatesTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(DigitSetTest, EveryDigitHasItsPicture) {
  const std::string name = GetParam();
  auto digits = templates::DigitTemplates(Glyphs(), name);
  ASSERT_EQ(digits.size(), 10u);
  const auto& set = name == "ScoreNum" ? Glyphs().scoreNum : Glyphs().gemNum;
  for (int d = 0; d < 10; ++d) {
    SceneObject* o = digits[d].Instantiate();
    EXPECT_EQ(o->name(), name + "_" + std::to_string(d));
    EXPECT_EQ(o->renderer()->sprite.texture, set[d].texture);
  }
  EXPECT_GT(templates::DigitAdvance(Glyphs(), name), 0);
}

INSTANTIATE_TEST_SUITE_P(Sets, DigitSetTest, ::testing::Values("ScoreNum", "GemNum"));

TEST_F(TemplatesTest, AnUnknownDigitSetHasNoTemplates) {
  // An unknown name gives an empty list and a zero advance, so callers must check before indexing
  // a digit.
  EXPECT_TRUE(templates::DigitTemplates(Glyphs(), "Other").empty());
  EXPECT_EQ(templates::DigitAdvance(Glyphs(), "Other"), 0);
}

TEST_F(TemplatesTest, ALabelIsLaidOutWithTheGlyphWidths) {
  SceneObject* parent = scene.Create("title");
  parent->SetPosition({0.5f, 2, 0});
  SceneObject* o = templates::LabelTemplate(Glyphs()).Instantiate(parent);
  UFont* label = o->GetComponent<UFont>();
  // Lower-case letters use the capital glyphs, so "Play" builds P, L, A and Y. Style 0 gives the
  // Font_ prefix.
  label->init(0, "Play");
  ASSERT_EQ(o->childCount(), 4u);
  const char* names[] = {"Font_P", "Font_L", "Font_A", "Font_Y"};
  float expectedWidth = Glyphs().fonts[15].advance * 0.5f;  // P starts half its width in
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(o->child(i)->name(), names[i]);
    // Index 5 is the character after the five of "Font_", and its place in Font_String is also its
    // index in the art set.
    expectedWidth += Glyphs().fonts[UFont::Font_String.find(names[i][5])].advance;
  }
  EXPECT_NEAR(label->Width, expectedWidth, 1e-5);
  // Centring shifts the label left by half its width from the parent's x of 0.5.
  EXPECT_NEAR(o->position().x, 0.5f - expectedWidth / 2, 1e-5);
}

TEST_F(TemplatesTest, CountersCarryTheirSetupAndEffect) {
  templates::CounterSetup setup;
  setup.Name = "GemNum";
  setup.wei = 3;
  setup.align = "right";
  setup.Sale = 0.8f;
  setup.SortName = "window";
  setup.SortId = 4;

  SceneObject* o = templates::SaleCounterTemplate(Glyphs(), setup).Instantiate();
  GameScoreScript* counter = o->GetComponent<GameScoreScript>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->Name, "GemNum");
  EXPECT_EQ(counter->wei, 3);
  EXPECT_EQ(counter->align, "right");
  // With no numWidth in the setup, the digit advance is scaled by Sale to get the spacing.
  EXPECT_FLOAT_EQ(counter->numWidth, templates::DigitAdvance(Glyphs(), "GemNum") * 0.8f);
  // Builds the digit positions, one for each of wei, so NumList may only be read after this call.
  counter->init();
  ASSERT_EQ(counter->NumList.size(), 3u);
  SceneObject* five = counter->NumList[0]->NumberArray[5].get();
  EXPECT_EQ(five->name(), "GemNum_5");
  EXPECT_EQ(five->renderer()->sortingLayer, "window");
  counter->TweenToNumber(25, Params::Make({{"SaleDelay", 0.0f}}));
  EXPECT_NE(dynamic_cast<SaleTweenNum*>(counter->NumTween.get()), nullptr);
  // The score already holds the target here, before a single frame has run.
  EXPECT_EQ(counter->crrrentScore, 25);

  setup.Name = "ScoreNum";
  // An explicit width is used as it stands: Sale is still 0.8 in this reused setup, yet the
  // counter gets 0.3 and not 0.24.
  setup.numWidth = 0.3f;
  o = templates::ChangeCounterTemplate(Glyphs(), setup).Instantiate();
  counter = o->GetComponent<GameScoreScript>();
  EXPECT_FLOAT_EQ(counter->numWidth, 0.3f);
  counter->init();
  counter->TweenToNumber(10, Params::Make({{"addNum", 5}}));
  EXPECT_NE(dynamic_cast<ChangeTweenNum*>(counter->NumTween.get()), nullptr);
  // Half a second, or 50 frames of 10 ms, is enough for this tween to reach 10.
  runner.RunFor(0.5);
  EXPECT_EQ(counter->crrrentScore, 10);
  EXPECT_TRUE(Log::Peek().empty());
}

TEST_F(TemplatesTest, AButtonIsAPictureWithAColliderOfItsSizeThatClicks) {
  templates::ButtonSetup setup;
  setup.width = 200;
  setup.height = 80;
  setup.icon = art::Icon::kPlay;
  setup.iconOffset = {-60, 0};
  setup.caption = "Play";
  setup.captionOffset = {20, 0};
  setup.sortingLayer = "window";
  setup.sortingOrder = 5;
  setup.Anim_type = 1;
  setup.onceClick = true;

  SceneObject* parent = scene.Create("page");
  SceneObject* o = templates::ButtonTemplate(Glyphs(), setup).Instantiate(parent, {1, -2, 0});
  ASSERT_NE(o->renderer(), nullptr);
  const Texture& picture = *o->renderer()->sprite.texture;
  // The picture's size goes through art::Px, while the collider is the setup size divided by 100:
  // 200 x 80 becomes 2 x 0.8.
  EXPECT_EQ(picture.width, art::Px(200));
  EXPECT_EQ(picture.height, art::Px(80));
  EXPECT_EQ(o->renderer()->sortingLayer, "window");
  ASSERT_NE(o->collider(), nullptr);
  EXPECT_FLOAT_EQ(o->collider()->size.x, 2);
  EXPECT_FLOAT_EQ(o->collider()->size.y, 0.8f);

  SceneObject* icon = o->Find("Icon");
  ASSERT_NE(icon, nullptr);
  // The offset of -60 pixels is -0.6 units from the button's x of 1. Icon and caption draw one
  // order above the button's 5, so its picture cannot cover them.
  EXPECT_NEAR(icon->position().x, 0.4f, 1e-5);
  EXPECT_EQ(icon->renderer()->sortingOrder, 6);
  SceneObject* caption = o->Find("Caption");
  ASSERT_NE(caption, nullptr);
  UFont* label = caption->GetComponentInChildren<UFont>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->gameObject().childCount(), 4u);
  // Centred on its holder, wherever the button was put afterwards.
  EXPECT_NEAR(label->gameObject().position().x + label->Width / 2, 1.2f, 1e-5);
  EXPECT_EQ(label->gameObject().child(0)->renderer()->sortingOrder, 6);

  GameButton* button = o->GetComponent<GameButton>();
  EXPECT_EQ(button->Anim_type, 1);
  EXPECT_TRUE(button->onceClick);
  int clicks = 0;
  button->addEventListener(Event::EVENT_MOUSE_UP,
                           EventHandlerFunction::Free("count", [&] { ++clicks; }));
  // The box spans x from 0 to 2 and y from -2.4 to -1.6, so this tap near a corner would miss a
  // collider much smaller than the picture.
  runner.Tap({1.9f, -1.7f});  // inside the 2 x 0.8 box around (1, -2)
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->sr, o->renderer());
}

TEST_F(TemplatesTest, ARoundButtonIsAsTallAsItIsWide) {
  templates::ButtonSetup setup;
  // A round button takes its height from width, so setup.height is left unset: 90 pixels give a
  // 0.9 x 0.9 collider.
  setup.round = true;
  setup.width = 90;
  SceneObject* o = templates::ButtonTemplate(Glyphs(), setup).Instantiate();
  EXPECT_FLOAT_EQ(o->collider()->size.x, 0.9f);
  EXPECT_FLOAT_EQ(o->collider()->size.y, 0.9f);
  // Without an icon or caption in the setup, the child objects are not created at all, so Find
  // returns null.
  EXPECT_EQ(o->Find("Icon"), nullptr);
  EXPECT_EQ(o->Find("Caption"), nullptr);
}

}  // namespace
