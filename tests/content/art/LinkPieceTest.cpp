#include <gtest/gtest.h>

#include "ArtTestUtil.h"
#include "common/CleanState.h"
#include "content/anim/LinkGlow.h"
#include "content/art/ArtScale.h"
#include "content/art/DrawLink.h"
#include "content/templates/LinkLineTemplates.h"
#include "data/GameConfig.h"
#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"

namespace {

const int kCell = static_cast<int>(art::Px(art::kLinkCellDesign));

enum Side { kLeft, kRight, kUp, kDown };

// The alpha along one edge of a piece, from its start to its end.
std::vector<int> Edge(const engine::Texture& t, Side side) {
  std::vector<int> line;
  for (int i = 0; i < kCell; ++i) {
    switch (side) {
      case kLeft:
        line.push_back(arttest::Alpha(t, 0, i));
        break;
      case kRight:
        line.push_back(arttest::Alpha(t, kCell - 1, i));
        break;
      case kUp:
        line.push_back(arttest::Alpha(t, i, 0));
        break;
      case kDown:
        line.push_back(arttest::Alpha(t, i, kCell - 1));
        break;
    }
  }
  return line;
}

// Each piece leaves its cell through exactly the sides the route takes, and there it looks
// exactly like a straight piece, so any two neighbours join without a step or a gap.
TEST(LinkPieces, PiecesOpenOnTheirRouteSidesAndJoinSeamlessly) {
  ResetAllState();
  struct Case {
    int kind;
    bool open[4];  // left, right, up, down
  };
  const Case cases[] = {
      {GameConfig::HFLASH, {true, true, false, false}},
      {GameConfig::VFLASH, {false, false, true, true}},
      {GameConfig::LUFLASH, {true, false, true, false}},
      {GameConfig::LDFLASH, {true, false, false, true}},
      {GameConfig::RUFLASH, {false, true, true, false}},
      {GameConfig::RDFLASH, {false, true, false, true}},
  };
  auto horizontal = art::MakeLinkPiece(GameConfig::HFLASH);
  auto vertical = art::MakeLinkPiece(GameConfig::VFLASH);
  std::vector<int> across = Edge(*horizontal, kLeft), down = Edge(*vertical, kUp);
  ASSERT_GT(*std::max_element(across.begin(), across.end()), 250);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto piece = art::MakeLinkPiece(c.kind);
    ASSERT_EQ(piece->width, kCell);
    ASSERT_EQ(piece->height, kCell);
    for (Side side : {kLeft, kRight, kUp, kDown}) {
      SCOPED_TRACE(side);
      std::vector<int> edge = Edge(*piece, side);
      const std::vector<int>& straight = side == kLeft || side == kRight ? across : down;
      for (int i = 0; i < kCell; ++i) {
        if (c.open[side]) {
          ASSERT_NEAR(edge[i], straight[i], 2) << "at " << i;
        } else {
          ASSERT_LT(edge[i], 8) << "at " << i;
        }
      }
    }
  }
}

// The stub is turned by the route's angle and pushed 24 design pixels towards the next cell; it
// reads right whichever way the turn goes only if it is the same mirrored. It must be solid up
// to the cell edge (4 pixels beyond its centre) and fade out before the tile centre.
TEST(LinkPieces, StubIsSymmetricSolidToTheCellEdgeAndFadesOut) {
  auto stub = art::MakeLinkPiece(GameConfig::HFLASH2);
  ASSERT_EQ(stub->width, kCell);
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x < kCell; ++x) {
      ASSERT_NEAR(arttest::Alpha(*stub, x, y), arttest::Alpha(*stub, kCell - 1 - x, y), 2);
      ASSERT_NEAR(arttest::Alpha(*stub, x, y), arttest::Alpha(*stub, x, kCell - 1 - y), 2);
    }
  }
  int mid = kCell / 2;
  auto along = [&](float design) {
    return arttest::Alpha(*stub, mid + static_cast<int>(art::Px(design)), mid);
  };
  for (float design : {-4.0f, 0.0f, 3.5f}) EXPECT_EQ(along(design), 255) << design;
  EXPECT_GT(along(8), along(14));
  EXPECT_EQ(along(-24), 0);  // the tile centre
}

// Over the next cell the stub lies on a straight piece; where that piece is solid, the stub on
// top must not show (no ring or step where the two meet).
TEST(LinkPieces, StubMeltsIntoTheNextPiece) {
  auto stub = art::MakeLinkPiece(GameConfig::HFLASH2);
  auto straight = art::MakeLinkPiece(GameConfig::HFLASH);
  // The cell edge lies 4 design pixels right of the stub's centre: column 0 of the next piece.
  int shift = kCell / 2 + static_cast<int>(art::Px(4));
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x + shift < kCell; ++x) {
      if (arttest::Alpha(*straight, x, y) < 255) continue;
      const uint8_t* under = arttest::Pixel(*straight, x, y);
      const uint8_t* over = arttest::Pixel(*stub, x + shift, y);
      float a = over[3] / 255.0f;
      for (int k = 0; k < 3; ++k) {
        float seen = over[k] * a + under[k] * (1 - a);
        ASSERT_NEAR(seen, under[k], 6) << "at " << x << "," << y;
      }
    }
  }
}

TEST(LinkPieces, UnknownKindIsEmpty) {
  for (int kind : {0, 8, -1}) {
    auto piece = art::MakeLinkPiece(kind);
    EXPECT_TRUE(arttest::InkOf(*piece, 1).empty()) << kind;
  }
}

// Every piece lights up as it is drawn: unseen when made, its line full within kFadeIn while the
// white flare flashes and is gone by kFlareEnd, well inside the 0.2 s a link is shown.
TEST(LinkPieces, EachPieceGlowsInAndSettlesWithinTheLinksTime) {
  ResetAllState();
  engine::Scene scene;
  engine::HeadlessRunner runner{scene, 0.01};
  const std::vector<engine::Template> pieces = templates::TileSkin_link();
  ASSERT_EQ(pieces.size(), 7u);
  std::vector<engine::SceneObject*> made;
  for (const engine::Template& t : pieces) made.push_back(t.Instantiate());
  const double start = engine::Clock::Now();
  auto alphas = [&](engine::SceneObject* o) {
    engine::SceneObject* flare = o->Find("Flare");
    EXPECT_NE(flare, nullptr);
    return std::pair{o->renderer()->color.a, flare ? flare->renderer()->color.a : -1.0f};
  };
  for (engine::SceneObject* o : made) {
    EXPECT_EQ(alphas(o).first, 0) << o->name() << " is unseen before its first frame";
  }
  float peak = 0;
  double fullAt = -1;
  while (engine::Clock::Now() - start < anim::LinkGlow::kFlareEnd + 0.02) {
    runner.Frame();
    const auto [line, flare] = alphas(made[0]);
    if (fullAt < 0 && line >= 1) fullAt = engine::Clock::Now() - start;
    peak = std::max(peak, flare);
    for (engine::SceneObject* o : made) EXPECT_EQ(alphas(o), alphas(made[0])) << o->name();
  }
  EXPECT_GT(fullAt, 0);
  EXPECT_LE(fullAt, anim::LinkGlow::kFadeIn + 0.011);
  EXPECT_GT(peak, 0.9f) << "the flare flashes";
  EXPECT_EQ(alphas(made[0]), (std::pair{1.0f, 0.0f})) << "settled before the link ends";
}

}  // namespace
