/*
 * Checks how UFont turns a string into glyph objects: which template each character picks, where
 * the glyph lands, and how the whole label is centred. MakeLabel fills both style sets with named
 * templates, init then builds the children, and Glyphs reads their names and offsets back for
 * comparison. The expected numbers follow one running position, which starts at half the first
 * glyph's width and moves on by a full width after each glyph. Characters without a glyph are
 * expected in the log instead.
 */
#include "WidgetsFixture.h"
#include "display/UFont.h"

using namespace engine;

namespace {

class LabelTest : public WidgetsFixture {
 protected:
  // A label under a parent at `at`, its glyph sets named "A".."?" (style 0) and "a1".. (style 1).
  UFont* MakeLabel(Vec3 at, float size = 0, float size1 = 0) {
    SceneObject* parent = scene.Create("parent");
    parent->SetPosition(at);
    UFont* label = scene.Create("label", parent)->AddComponent<UFont>();
    // The glyph and size lists run parallel to Font_String, so index g must mean the same
    // character in each of them. Pushing in one loop keeps them aligned.
    for (int g = 0; g < 40; ++g) {
      std::string ch(1, UFont::Font_String[g]);
      label->Fonts.push_back(Named(ch));
      label->Sizes.push_back(size);
      label->Fonts1.push_back(Named(ch + "1"));
      label->Sizes1.push_back(size1);
    }
    return label;
  }

  struct Placed {
    std::string name;
    float offset;  // from the label's origin
  };
  // Offsets are taken relative to the label, so they stay the same when the label itself is
  // shifted to centre the text.
  static std::vector<Placed> Glyphs(const UFont& label) {
    std::vector<Placed> out;
    const SceneObject& o = label.gameObject();
    for (size_t i = 0; i < o.childCount(); ++i)
      out.push_back({o.child(i)->name(), o.child(i)->position().x - o.position().x});
    return out;
  }
};

struct LabelCase {
  std::string label;
  std::string text;
  float scale;
  std::vector<std::pair<std::string, float>> glyphs;  // name and offset
  // The running position after the last glyph. For "AB" it is 0.075 + 0.15 + 0.15 = 0.375, and a
  // space adds 0.1 whatever the scale.
  float width;
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.label; }

class LabelLayoutTest : public LabelTest, public ::testing::WithParamInterface<LabelCase> {};

// Every glyph here has size 0, so each takes the default width 0.15.
TEST_P(LabelLayoutTest, GlyphsFollowOneAnotherAndTheLabelIsCentred) {
  const LabelCase& c = GetParam();
  const Vec3 at{0.4f, -1.2f, 0.5f};
  UFont* label = MakeLabel(at);
  label->Scale = c.scale;
  label->init(0, c.text);

  auto glyphs = Glyphs(*label);
  ASSERT_EQ(glyphs.size(), c.glyphs.size());
  for (size_t i = 0; i < glyphs.size(); ++i) {
    SCOPED_TRACE("glyph " + std::to_string(i));
    EXPECT_EQ(glyphs[i].name, c.glyphs[i].first);
    EXPECT_NEAR(glyphs[i].offset, c.glyphs[i].second, 1e-5);
  }
  EXPECT_NEAR(label->Width, c.width, 1e-5);
  Vec3 p = label->gameObject().position();
  // Centring moves the label left by half its width: for "AB" from x 0.4 to 0.4 - 0.1875 = 0.2125.
  EXPECT_NEAR(p.x, at.x - c.width * 0.5f, 1e-5);
  EXPECT_FLOAT_EQ(p.y, at.y);
  EXPECT_FLOAT_EQ(p.z, at.z);
  EXPECT_TRUE(Log::Peek().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LabelLayoutTest,
    ::testing::Values(
        LabelCase{"two_letters", "AB", 1, {{"A", 0.075f}, {"B", 0.225f}}, 0.375f},
        LabelCase{"lower_case_is_upper",
                  "Help",
                  1,
                  {{"H", 0.075f}, {"E", 0.225f}, {"L", 0.375f}, {"P", 0.525f}},
                  0.675f},
        LabelCase{"space_between", "A B", 1, {{"A", 0.075f}, {"B", 0.325f}}, 0.475f},
        // A leading space skips the half-width start of the first glyph.
        LabelCase{"leading_space", " A", 1, {{"A", 0.1f}}, 0.25f},
        LabelCase{"space_is_not_scaled", "A B", 2, {{"A", 0.15f}, {"B", 0.55f}}, 0.85f},
        LabelCase{"digits_and_marks", "9!", 1, {{"9", 0.075f}, {"!", 0.225f}}, 0.375f},
        LabelCase{"empty", "", 1, {}, 0}),
    [](const auto& info) { return info.param.label; });

TEST_F(LabelTest, MissingCharactersAreLoggedAndTakeNoRoom) {
  UFont* label = MakeLabel({0, 0, 0});
  label->init(0, "A-B");
  auto glyphs = Glyphs(*label);
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[0].name, "A");
  EXPECT_EQ(glyphs[1].name, "B");
  // The B sits at 0.075 + 0.15, exactly as in "AB", so the unknown dash neither advanced the
  // position nor left a gap.
  EXPECT_NEAR(glyphs[1].offset, 0.225f, 1e-5);
  EXPECT_EQ(Log::Take(), std::vector<std::string>{"ERROR========== CHAR NO FIND!!!"});
}

TEST_F(LabelTest, AMultiByteCharacterIsOneMissingCharacter) {
  UFont* label = MakeLabel({0, 0, 0});
  // The two bytes after the A form one UTF-8 character. One log entry instead of two shows that
  // the text is walked by character, not by byte.
  label->init(0, "A\xC3\xA9");  // "Aé"
  EXPECT_EQ(Glyphs(*label).size(), 1u);
  EXPECT_EQ(Log::Take().size(), 1u);
}

TEST_F(LabelTest, SizesSetTheAdvanceAndZeroFallsBackToTheDefault) {
  UFont* label = MakeLabel({0, 0, 0});
  // A starts at half its width, 0.15. Its full 0.3 puts B at 0.45, B's 0.2 puts C at 0.65, and C's
  // default 0.15 ends the label at 0.8.
  label->Sizes[0] = 0.3f;  // A
  label->Sizes[1] = 0.2f;  // B; C keeps 0
  label->init(0, "ABC");
  auto glyphs = Glyphs(*label);
  ASSERT_EQ(glyphs.size(), 3u);
  EXPECT_NEAR(glyphs[0].offset, 0.15f, 1e-5);
  EXPECT_NEAR(glyphs[1].offset, 0.45f, 1e-5);
  EXPECT_NEAR(glyphs[2].offset, 0.65f, 1e-5);
  EXPECT_NEAR(label->Width, 0.8f, 1e-5);
}

TEST_F(LabelTest, StyleOneUsesTheSecondSet) {
  // The two sets get different sizes so that a mix-up shows: with 0.2 the B lands at 0.1 + 0.2 =
  // 0.3, while the first set's 0.5 would put it at 0.75.
  UFont* label = MakeLabel({0, 0, 0}, 0.5f, 0.2f);
  label->init(1, "AB");
  auto glyphs = Glyphs(*label);
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[0].name, "A1");
  EXPECT_NEAR(glyphs[1].offset, 0.3f, 1e-5);
  EXPECT_EQ(label->Sytle, 1);
}

TEST_F(LabelTest, ScaleAndSortingReachEveryGlyph) {
  UFont* label = MakeLabel({0, 0, 0});
  label->Scale = 0.5f;
  label->init(0, "OK", "wintop", 7);
  const SceneObject& o = label->gameObject();
  ASSERT_EQ(o.childCount(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(o.child(i)->localScale().x, 0.5f);
    EXPECT_EQ(o.child(i)->renderer()->sortingLayer, "wintop");
    EXPECT_EQ(o.child(i)->renderer()->sortingOrder, 7);
  }
}

TEST_F(LabelTest, WithoutSortNameGlyphsKeepTheirTemplatesSorting) {
  UFont* label = MakeLabel({0, 0, 0});
  // Replaces the template for A with one that carries its own sorting, so that an overwrite by
  // init would be noticed.
  label->Fonts[0] = Template("A", [](Scene& s, SceneObject* parent) {
    SceneObject* o = s.Create("A", parent);
    o->AddRenderer().sortingLayer = "Effect";
    o->renderer()->sortingOrder = 3;
    return o;
  });
  // With an empty sort name the order argument is ignored as well: the 9 must not replace the
  // template's 3.
  label->init(0, "A", "", 9);
  const SpriteRenderer* r = label->gameObject().child(0)->renderer();
  EXPECT_EQ(r->sortingLayer, "Effect");
  EXPECT_EQ(r->sortingOrder, 3);
  EXPECT_EQ(label->gameObject().child(0)->localScale().x, 1);
}

}  // namespace
