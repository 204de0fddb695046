#include <gtest/gtest.h>

#include <cmath>

#include "ArtTestUtil.h"
#include "content/art/ArtScale.h"
#include "content/art/DrawBackground.h"
#include "content/art/DrawButton.h"
#include "content/art/DrawIcons.h"
#include "content/art/DrawPanel.h"
#include "content/art/DrawShapes.h"
#include "content/art/DrawTimerBar.h"

namespace {

int Px(float design) { return static_cast<int>(art::Px(design)); }

float Luminance(const uint8_t* p) { return (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255; }

// A pressed button is the same size but its face sits lower, so swapping textures reads as a
// press; the bottom of its block stays put.
TEST(Buttons, PressedFaceSitsLowerOnTheSameFootprint) {
  struct Case {
    const char* what;
    std::shared_ptr<engine::Texture> up, down;
    float w, h;
  };
  const Case cases[] = {
      {"pill", art::MakeButton(200, 64, art::kButtonGreen, false),
       art::MakeButton(200, 64, art::kButtonGreen, true), 200, 64},
      {"rounded", art::MakeButton(120, 50, art::kButtonBlue, false, 12),
       art::MakeButton(120, 50, art::kButtonBlue, true, 12), 120, 50},
      {"round", art::MakeRoundButton(72, art::kButtonPink, false),
       art::MakeRoundButton(72, art::kButtonPink, true), 72, 72},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& t : {c.up, c.down}) {
      EXPECT_EQ(t->width, Px(c.w));
      EXPECT_EQ(t->height, Px(c.h));
    }
    arttest::Ink up = arttest::InkOf(*c.up, 250), down = arttest::InkOf(*c.down, 250);
    EXPECT_GE(down.y0, up.y0 + Px(1.5f));
    EXPECT_NEAR(down.y1, up.y1, 2);
    // The light gloss sits on the upper half of the face.
    int x = c.up->width / 2;
    EXPECT_GT(Luminance(arttest::Pixel(*c.up, x, up.y0 + (up.y1 - up.y0) / 5)),
              Luminance(arttest::Pixel(*c.up, x, up.y0 + (up.y1 - up.y0) * 4 / 5)));
  }
}

TEST(Panels, RoundedBorderedGradientOfTheGivenSize) {
  art::PanelStyle style;
  style.top = art::Hex(0xFFFFFF);
  style.bottom = art::Hex(0x3060C0);
  auto panel = art::MakePanel(300, 200, style);
  ASSERT_EQ(panel->width, Px(300));
  ASSERT_EQ(panel->height, Px(200));
  EXPECT_EQ(arttest::Alpha(*panel, 1, 1), 0);  // rounded corner
  int x = panel->width / 2;
  const uint8_t* top = arttest::Pixel(*panel, x, Px(30));
  const uint8_t* bottom = arttest::Pixel(*panel, x, panel->height - Px(30));
  EXPECT_GT(top[0], 220);    // near the top colour
  EXPECT_LT(bottom[0], 90);  // near the bottom colour
  // The border frames the fill: a dark band at the panel's left edge, mid-height.
  EXPECT_LT(Luminance(arttest::Pixel(*panel, Px(5), panel->height / 2)),
            Luminance(arttest::Pixel(*panel, Px(30), panel->height / 2)));
}

// A page background covers every pixel, from the top colour down to the bottom one.
TEST(Backgrounds, OpaqueGradientFromTopToBottom) {
  auto bg = art::MakeBackground(48, 80, art::Hex(0xFF0000), art::Hex(0x0000FF));
  ASSERT_EQ(bg->width, Px(48));
  ASSERT_EQ(bg->height, Px(80));
  for (int y = 0; y < bg->height; ++y) {
    for (int x = 0; x < bg->width; ++x) ASSERT_EQ(arttest::Alpha(*bg, x, y), 255);
  }
  const uint8_t* top = arttest::Pixel(*bg, 2, 2);
  const uint8_t* bottom = arttest::Pixel(*bg, 2, bg->height - 2);
  EXPECT_GT(top[0], top[2]);
  EXPECT_GT(bottom[2], bottom[0]);
}

class Icons : public ::testing::TestWithParam<int> {};

// Every icon is drawn, stays clear of its texture's edge (nothing cut off) and button symbols
// are light enough to read on a coloured button.
TEST_P(Icons, DrawnInsideTheirSquare) {
  art::Icon icon = static_cast<art::Icon>(GetParam());
  auto t = art::MakeIcon(icon, 64);
  ASSERT_EQ(t->width, Px(64));
  ASSERT_EQ(t->height, Px(64));
  arttest::Ink ink = arttest::InkOf(*t, 128);
  ASSERT_FALSE(ink.empty());
  EXPECT_GT(std::max(ink.x1 - ink.x0, ink.y1 - ink.y0), t->width / 2);
  for (int i = 0; i < t->width; ++i) {
    ASSERT_LT(arttest::Alpha(*t, i, 0), 16);
    ASSERT_LT(arttest::Alpha(*t, i, t->height - 1), 16);
    ASSERT_LT(arttest::Alpha(*t, 0, i), 16);
    ASSERT_LT(arttest::Alpha(*t, t->width - 1, i), 16);
  }
  if (GetParam() <= static_cast<int>(art::Icon::kRefresh)) {
    double sum = 0;
    int count = 0;
    for (int y = 0; y < t->height; ++y) {
      for (int x = 0; x < t->width; ++x) {
        if (arttest::Alpha(*t, x, y) < 250) continue;
        sum += Luminance(arttest::Pixel(*t, x, y));
        ++count;
      }
    }
    EXPECT_GT(sum / count, 0.85);
  }
}

INSTANTIATE_TEST_SUITE_P(All, Icons, ::testing::Range(0, art::kIconCount), [](const auto& info) {
  return art::IconName(static_cast<art::Icon>(info.param));
});

TEST(IconSet, NoTwoIconsShareAnOutline) {
  std::vector<std::shared_ptr<engine::Texture>> icons;
  for (int i = 0; i < art::kIconCount; ++i)
    icons.push_back(art::MakeIcon(static_cast<art::Icon>(i), 48));
  for (int i = 0; i < art::kIconCount; ++i) {
    for (int j = i + 1; j < art::kIconCount; ++j) {
      EXPECT_LT(arttest::SilhouetteOverlap(*icons[i], *icons[j]), 0.8f)
          << art::IconName(static_cast<art::Icon>(i)) << " and "
          << art::IconName(static_cast<art::Icon>(j));
    }
  }
}

// The countdown scales the fill from its left end and puts the heart at the fill's full length,
// so the fill must run the whole length of its texture.
TEST(TimerBar, FillRunsTheFullLengthInsideItsFrame) {
  auto fill = art::MakeTimerBarFill();
  auto frame = art::MakeTimerBarFrame();
  ASSERT_EQ(fill->width, Px(art::kTimerBarLength));
  ASSERT_EQ(fill->height, Px(art::kTimerBarHeight));
  int mid = fill->height / 2;
  EXPECT_GT(arttest::Alpha(*fill, 0, mid), 200);
  EXPECT_GT(arttest::Alpha(*fill, fill->width - 1, mid), 200);
  ASSERT_EQ(frame->width, Px(art::kTimerFrameWidth));
  ASSERT_EQ(frame->height, Px(art::kTimerFrameHeight));
  EXPECT_GE(frame->width, fill->width + 2 * Px(art::kTimerFrameInset));
  // The track behind the fill is dark, so an emptied bar reads as empty.
  int left = Px(art::kTimerFrameInset);
  EXPECT_LT(Luminance(arttest::Pixel(*frame, left + Px(20), frame->height / 2)), 0.3f);
  EXPECT_LT(Luminance(arttest::Pixel(*frame, frame->width - left - Px(20), frame->height / 2)),
            0.3f);
}

TEST(Stars, FivePointsAroundTheCentre) {
  auto star = art::MakeStar(60, art::kGold);
  ASSERT_EQ(star->width, Px(60));
  // Walking round the centre enters the star's points five times (with some hysteresis, so an
  // antialiased edge counts once).
  float cx = star->width / 2.0f, cy = star->height * 0.53f, r = star->width * 0.36f;
  int entries = 0;
  // The walk starts inside the top point, so a full turn enters it again at the end.
  bool inside = true;
  for (int step = 0; step <= 360; ++step) {
    float a = (step - 90) * 3.14159265f / 180;
    int alpha = arttest::Alpha(*star, static_cast<int>(cx + r * std::cos(a)),
                               static_cast<int>(cy + r * std::sin(a)));
    if (!inside && alpha > 200) {
      inside = true;
      ++entries;
    } else if (inside && alpha < 60) {
      inside = false;
    }
  }
  EXPECT_EQ(entries, 5);
  EXPECT_FALSE(arttest::InkOf(*art::MakeStarSprite()).empty());
  EXPECT_EQ(arttest::Alpha(*art::MakeCircle(50, art::kGold), Px(25), Px(25)), 255);
  auto dot = art::MakeGlowDot(40, art::Hex(0x80E0FF));
  EXPECT_GT(arttest::Alpha(*dot, Px(20), Px(20)), 200);
  EXPECT_LT(arttest::Alpha(*dot, Px(2), Px(20)), 40);
}

}  // namespace
