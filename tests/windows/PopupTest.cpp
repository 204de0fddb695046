/*
 * Builds popups from lists of rows and checks their geometry, the single result they report and
 * the loading of the picture row. Most tests go through Open, which puts the popup on the fake
 * page with PopUpCloseHandle listening, and then read the rows from ObjAry or tap a row's button.
 * The fixture points the data folder at a temporary one and the image host at an address where
 * nothing answers, so a picture can only come from a file the test wrote itself.
 */
#include <cmath>
#include <filesystem>
#include <vector>

#include "WindowsFixture.h"
#include "common/GlyphArtSet.h"
#include "common/TempFolder.h"
#include "content/templates/PopupTemplates.h"
#include "display/GameButton.h"
#include "engine/render/Png.h"
#include "engine/store/DataFolder.h"
#include "engine/web/Web.h"
#include "platform/UHttp.h"
#include "windows/OpenWindow.h"
#include "windows/Popup.h"
#include "windows/PopupRow.h"
#include "windows/winImageload.h"

using namespace engine;

namespace {

// The first number selects the kind of row: 0 title, 1 message, 2 wide button, 3 bottom button, 4
// picture. The second is the index of its caption, and the string is the name a button reports
// when pressed.
const std::vector<poppara> kRate = {
    {0, 0, "", ""}, {1, 0, "", ""}, {2, 0, "like", ""}, {2, 1, "nolike", ""}, {3, 2, "close", ""}};
const std::vector<poppara> kThanks = {{0, 0, "", ""}, {1, 1, "", ""}, {3, 2, "close", ""}};
const std::vector<poppara> kTuijian = {
    {0, 2, "", ""}, {4, 0, "", ""}, {2, 3, "view", ""}, {3, 2, "close", ""}};

class PopupTest : public WindowsFixture {
 protected:
  void SetUp() override {
    // The base goes first, because it resets the shared state and creates the page that the steps
    // below build on.
    WindowsFixture::SetUp();
    engine::Web::Reset();
    engine::Web::Install(scene);
    engine::DataFolder::SetOverride(dir.File("data"));
    GameData::tujian_icon = "sunfield";
    GameData::ImageServiceHost = "http://127.0.0.1:9/";  // nothing answers there
  }
  void TearDown() override {
    // The popups go before the web layer and the data folder are reset, so no picture row is left
    // using either.
    scene.Clear();
    engine::Web::Reset();
    engine::DataFolder::Reset();
    WindowsFixture::TearDown();
  }
  // A popup opened on the fake page as a page opens it.
  Popup* Open(const std::vector<poppara>& rows) {
    Popup* p =
        OpenWindow<Popup>(templates::PopUp_link(GlyphArtSet()), *host, &FakeHost::PopUpCloseHandle);
    p->init(rows);
    return p;
  }
  // Finds the button of a wide or bottom row. Other kinds of row give null, which Press would
  // dereference, so callers must pass the index of a button row; an index past the end throws.
  static GameButton* Button(Popup* p, size_t row) {
    PopupRow* r = p->ObjAry.at(row).get();
    if (auto* c = dynamic_cast<wincenterbutton*>(r)) return c->ButtonBG.get();
    if (auto* b = dynamic_cast<winButtomButton*>(r)) return b->ButtonBG.get();
    return nullptr;
  }
  void Press(GameButton* b) {
    Vec3 p = b->gameObject().position();
    runner.Tap({p.x, p.y});
  }

  TempFolder dir;
};

// One column to lay out, with the row heights expected in design pixels, 100 of which make one
// world unit.
struct LayoutCase {
  const char* name;
  std::vector<poppara> rows;
  std::vector<float> heights;
  float lift;  // world units
};

// The lift is half the column's height rounded up to a whole unit. The rating rows add up to 356
// pixels, half of which is 1.78 units, so the lift is 2 and the rows sit at 2, 1.4, 0.96, 0.18 and
// -0.6. The 466 pixel column gives 2.33 and so 3, while exactly 200 gives 1 with no rounding.
TEST_F(PopupTest, RowsStackFromTheTopAndTheColumnIsLiftedByHalfItsHeightInWholeUnits) {
  std::vector<poppara> tall = kRate;
  tall.push_back({4, 0, "", ""});
  // The template's row heights: title 60, message 44, wide button 78, bottom button 96,
  // picture 110 design pixels.
  const std::vector<LayoutCase> cases = {
      {"rating", kRate, {60, 44, 78, 78, 96}, 2},
      {"thanks, 200 high", kThanks, {60, 44, 96}, 1},
      {"recommendation", kTuijian, {60, 110, 78, 96}, 2},
      {"a column above 400", tall, {60, 44, 78, 78, 96, 110}, 3},
      {"type 5 adds nothing", {{0, 0, "", ""}, {5, 0, "", ""}, {3, 2, "close", ""}}, {60, 96}, 1},
  };
  // Off the origin, so that a layout mixing world and local positions would show up in the numbers
  // below.
  page->SetPosition({0.3f, -0.2f, 0});
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    Popup* p = Open(c.rows);
    // Asserted, since the loop below indexes ObjAry by the expected count.
    ASSERT_EQ(p->ObjAry.size(), c.heights.size());
    float total = 0;
    for (size_t i = 0; i < c.heights.size(); ++i) {
      PopupRow* row = p->ObjAry[i].get();
      EXPECT_EQ(row->height, c.heights[i]);
      // Positions as laid out, before the popup grows in from its centre.
      Vec3 at = row->gameObject().localPosition();
      EXPECT_NEAR(at.x, -1.1f, 1e-4);
      EXPECT_NEAR(at.y, -total / 100 + c.lift, 1e-4) << "row " << i;
      total += c.heights[i];
    }
    // After the layout init_y holds the height of the whole column, 356 for the rating rows.
    EXPECT_EQ(p->init_y, total);
    p->Dispose();
    runner.Frame();
  }
}

TEST_F(PopupTest, APopupWithoutAParentPlacesItsRowsFromItsOwnPosition) {
  SceneObject* o = templates::PopUp_link(GlyphArtSet()).Instantiate(nullptr);
  o->SetPosition({1.5f, 0.5f, 0});
  Popup* p = o->GetComponent<Popup>();
  // Set by hand, because this popup is made straight from the template and not through OpenWindow.
  p->Game = host;
  p->init(kThanks);
  ASSERT_EQ(p->ObjAry.size(), 3u);
  EXPECT_NEAR(p->ObjAry[0]->gameObject().localPosition().x, -1.1f, 1e-4);
  EXPECT_NEAR(p->ObjAry[0]->gameObject().localPosition().y, 1.0f, 1e-4);
}

// A bad caption index costs the row only its caption: the row itself is still made and keeps its
// place. Both an index past the end and a negative one are tried, which accounts for the two log
// entries.
TEST_F(PopupTest, ACaptionOutsideItsListIsSkippedAndLogged) {
  Popup* p = Open({{0, 7, "", ""}, {2, -1, "like", ""}, {3, 2, "close", ""}});
  ASSERT_EQ(p->ObjAry.size(), 3u);
  EXPECT_EQ(p->ObjAry[0]->gameObject().FindDeep("Caption"), nullptr);
  EXPECT_EQ(p->ObjAry[1]->gameObject().FindDeep("Caption"), nullptr);
  EXPECT_NE(p->ObjAry[2]->gameObject().FindDeep("Caption"), nullptr);
  EXPECT_EQ(Log::Peek().size(), 2u);
}

TEST_F(PopupTest, TheFirstAnswerReachesThePageOnceTheShrinkingEnds) {
  Popup* p = Open(kRate);
  // An absolute engine time, long enough for the popup to have grown in before the first tap.
  RunUntil(1.0);
  Press(Button(p, 3));  // "nolike"
  const double pressed = Clock::Now();
  Press(Button(p, 2));  // "like", while closing
  Press(Button(p, 4));  // "close"
  double heard = TimeWhen([&] { return host->Count("PopUpCloseHandle:nolike") > 0; });
  // The margin is three frames of 10 ms. If the result never came, TimeWhen would return -1 and
  // this would fail too.
  EXPECT_NEAR(heard - pressed, 0.4, 0.03);
  // Runs well past the closing, so a result from either of the later presses would have been
  // recorded by now.
  RunUntil(3.0);
  EXPECT_EQ(host->Results(), std::vector<std::string>{"PopUpCloseHandle:nolike"});
}

TEST_F(PopupTest, ThePictureRowShowsTheCachedIconAndStaysEmptyWithoutOne) {
  // In the cache, so the row's loader reads it without the network.
  std::filesystem::create_directories(UHttp::GetLocalDataPath());
  // Twice as wide as high, which makes the width the side that decides the scale: 40 pixels over
  // 0.72 units is about 55.6 pixels per unit.
  std::vector<uint8_t> rgba(40 * 20 * 4, 255);
  ASSERT_TRUE(Png::Write(UHttp::GetLocalDataPath() + "sunfield.png", 40, 20, rgba));
  Popup* shown = Open(kTuijian);
  auto* row = dynamic_cast<winImageload*>(shown->ObjAry[1].get());
  ASSERT_NE(row, nullptr);
  for (int i = 0; i < 5; ++i) runner.Frame();
  const SpriteRenderer* r = row->Images->renderer();
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(r->sprite.texture);
  EXPECT_EQ(r->sprite.texture->width, 40);
  EXPECT_EQ(r->sortingLayer, "wintop");
  EXPECT_EQ(r->sortingOrder, 1);
  // The longer side fills 72 design pixels.
  EXPECT_NEAR(40 / r->sprite.pixelsPerUnit, 0.72f, 1e-4);
  shown->Dispose();
  runner.Frame();

  // Nothing cached and nothing answers: the row stays without a picture.
  GameData::tujian_icon = "missing";
  Popup* empty = Open(kTuijian);
  auto* bare = dynamic_cast<winImageload*>(empty->ObjAry[1].get());
  // Stops as soon as no request is in flight and after five waits at most, so a request that hangs
  // cannot hang the test.
  for (int i = 0; i < 5 && Web::InFlight() > 0; ++i) {
    Web::Wait(200);
    runner.Frame();
  }
  runner.Frame();
  EXPECT_EQ(bare->Images->renderer(), nullptr);
}

TEST_F(PopupTest, DisposingThePopupCancelsThePictureSoNothingArrivesLater) {
  Popup* p = Open(kTuijian);
  auto* row = dynamic_cast<winImageload*>(p->ObjAry[1].get());
  // Taken before the popup is disposed, because the row may not be read afterwards; the handle
  // turns false once the loader is gone.
  Ref<UHttp> loader = row->Http;
  ASSERT_TRUE(loader);
  p->Dispose();
  runner.Frame();
  EXPECT_FALSE(loader);
  EXPECT_EQ(Web::InFlight(), 0u);
}

}  // namespace
