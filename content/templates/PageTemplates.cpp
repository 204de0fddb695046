/*
 * Draws the menu, help and high-score pages and puts together the scene that holds them. A page is
 * made in two stages: the outer function draws the textures and button templates, and the lambda
 * it returns creates the objects, so repeated instances share the same pictures. Positions are
 * written in design pixels and turned into scene units, 100 pixels to a unit, from the page's
 * corner by Place or from a holder's centre by Offset. While it builds, a page's lambda stores the
 * buttons, crosses and label holders in the page component's fields. BuildGameScene sets up
 * layers, curves and sounds first, then gives GameControl the page templates without instantiating
 * them.
 */
#include "content/templates/PageTemplates.h"

#include <string>
#include <vector>

#include "content/anim/CoverView.h"
#include "content/anim/KeepClear.h"
#include "content/anim/RowFit.h"
#include "content/art/ArtScale.h"
#include "content/art/DrawBackground.h"
#include "content/art/DrawButton.h"
#include "content/art/DrawIcons.h"
#include "content/art/DrawPanel.h"
#include "content/art/DrawShapes.h"
#include "content/audio/AudioContent.h"
#include "content/templates/ButtonTemplates.h"
#include "content/templates/CounterTemplates.h"
#include "content/templates/CursorTemplates.h"
#include "content/templates/FontTemplates.h"
#include "content/templates/PopupTemplates.h"
#include "content/templates/ToastTemplates.h"
#include "display/BaseEase.h"
#include "display/GameButton.h"
#include "display/GameScoreScript.h"
#include "display/ScreenAdaptation.h"
#include "display/UFont.h"
#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "game_screen/KeyboardPlay.h"
#include "pages/GameControl.h"
#include "pages/HelpPage.h"
#include "pages/HighPage.h"
#include "pages/MenuPage.h"
#include "platform/AndroidInterface.h"
#include "platform/GameCenter.h"
#include "platform/IphoneInterface.h"
#include "sound/MusicManage.h"
#include "sound/SoundManage.h"

namespace templates {

namespace {

using engine::SceneObject;
using engine::Vec3;

constexpr const char* kPictureLayer = "Default";
// Both layer names must stay in the list BuildGameScene registers, with this one later, or titles
// could end up behind the pictures they stand on.
constexpr const char* kTitleLayer = "GroundLayer";
// Labels the pages lay out: button captions and help lines share one glyph scale per page.
constexpr float kMenuLabelScale = 0.72f;
constexpr float kHelpLabelScale = 0.7f;
constexpr float kHighLabelScale = 0.66f;

// A design point (480 x 800, origin top-left, y down) as a position under the page root.
Vec3 Place(float x, float y) { return {(x - 240) / 100, (400 - y) / 100, 0}; }
// A design offset (y down) from a holder's centre.
Vec3 Offset(float dx, float dy) { return {dx / 100, -dy / 100, 0}; }

// Answers the new object so callers can go on to rotate it, add a component or hang children on
// it. The order counts within one layer: a picture in a later layer covers this one whatever the
// numbers are.
SceneObject* Picture(engine::Scene& scene, SceneObject* parent, const std::string& name,
                     const art::TexturePtr& texture, Vec3 local, int order,
                     const char* layer = kPictureLayer) {
  SceneObject* o = scene.Create(name, parent);
  o->SetLocalPosition(local);
  engine::SpriteRenderer& r = o->AddRenderer();
  r.sprite = art::ArtFrame(texture);
  r.sortingLayer = layer;
  r.sortingOrder = order;
  return o;
}

// A label template with a glyph scale, for the pages' UFont_link.
engine::Template ScaledLabel(const art::ArtSet& art, float scale) {
  // Made once and captured by value, so the returned template does not depend on art staying
  // alive.
  engine::Template label = LabelTemplate(art);
  return engine::Template("Label", [label, scale](engine::Scene&, SceneObject* parent) {
    SceneObject* o = label.Instantiate(parent);
    // The scale is set on the fresh instance, before the caller gives it a text. A null instance
    // is passed on as null.
    if (o) o->GetComponent<UFont>()->Scale = scale;
    return o;
  });
}

// The icon is sized and placed from the height, so it keeps the same distance from the left end at
// any width. With w 300 and h 84 the icon is 48.72 wide and centred at -150 + 35.28 = -114.72,
// which leaves 10.92 between its edge and the button's end.
ButtonSetup Wide(const std::string& name, float w, float h, art::Rgba colour, art::Icon icon) {
  ButtonSetup s;
  s.objectName = name;
  s.width = w;
  s.height = h;
  s.colour = colour;
  s.icon = icon;
  s.iconSize = h * 0.58f;
  s.iconOffset = {-w / 2 + h * 0.42f, -3};
  s.sortingLayer = kPictureLayer;
  s.sortingOrder = kPageButtonOrder;
  s.onceClick = true;
  return s;
}

// The diameter goes in as the width, with the round flag set and no height given. The icon takes
// 0.6 of the diameter, 37.2 for a 62 button; MakeSwitchRow uses the same factor for the crosses.
ButtonSetup Round(const std::string& name, float diameter, art::Rgba colour, art::Icon icon) {
  ButtonSetup s;
  s.objectName = name;
  s.width = diameter;
  s.round = true;
  s.colour = colour;
  s.icon = icon;
  s.iconSize = diameter * 0.6f;
  s.iconOffset = {0, -2};
  s.sortingLayer = kPictureLayer;
  s.sortingOrder = kPageButtonOrder;
  s.Anim_type = 1;
  return s;
}

// The position is relative to parent, which may be the page root or a holder. The GameButton is
// looked up on the instance's own root object, so button has to come from ButtonTemplate or put
// its component in the same place.
GameButton* MakeButton(const engine::Template& button, SceneObject* parent, Vec3 local) {
  SceneObject* o = button.Instantiate(parent);
  o->SetLocalPosition(local);
  return o->GetComponent<GameButton>();
}

// The cross drawn over a switch while it is off.
SceneObject* Cross(engine::Scene& scene, SceneObject* button, const art::TexturePtr& cross) {
  // A child of the button, so it moves and scales along with it. Its order of 5 clears the button
  // at 2 and the icon one above that.
  return Picture(scene, button, "Cross", cross, Offset(0, -2), kPageCrossOrder);
}

// The four small round buttons shared by every page, laid out in a row under holder.
struct SwitchRow {
  // Kept apart from the pages' objects: a row is prepared once per page template, and
  // PlaceSwitches makes the live buttons from it.
  engine::Template music, sound, feedback, social;
  art::TexturePtr musicOff, soundOff;
};

// The values fill SwitchRow by position, so their order must follow the struct's fields. Two
// swapped templates would still compile and put the wrong button in a page's field.
SwitchRow MakeSwitchRow(const art::ArtSet& art, float diameter) {
  return {
      ButtonTemplate(art, Round("MusicButton", diameter, art::kButtonPink, art::Icon::kMusic)),
      ButtonTemplate(art, Round("SoundButton", diameter, art::kButtonPink, art::Icon::kSpeaker)),
      ButtonTemplate(art, Round("FeedBackBtn", diameter, art::kButtonBlue, art::Icon::kFeedback)),
      ButtonTemplate(art, Round("FaceBookBtn", diameter, art::kButtonBlue, art::Icon::kSocial)),
      art::MakeIcon(art::Icon::kMusicOff, diameter * 0.6f),
      art::MakeIcon(art::Icon::kSpeakerOff, diameter * 0.6f)};
}

// Works for any page type that has these six fields. The positions are relative to holder: the
// help and high-score pages pass their root with Place, the menu passes its bottom row with
// Offset. A button has to be made before its cross, which hangs on it.
template <class Page>
void PlaceSwitches(engine::Scene& scene, Page* page, const SwitchRow& row, SceneObject* holder,
                   Vec3 music, Vec3 sound, Vec3 feedback, Vec3 social) {
  page->MusicButton = MakeButton(row.music, holder, music);
  page->MusicX = Cross(scene, &page->MusicButton->gameObject(), row.musicOff);
  page->SoundButton = MakeButton(row.sound, holder, sound);
  page->SoundX = Cross(scene, &page->SoundButton->gameObject(), row.soundOff);
  page->FeedBackBtn = MakeButton(row.feedback, holder, feedback);
  page->FaceBookBtn = MakeButton(row.social, holder, social);
}

// The help and high-score pages' start: the page object and component, its label template, the
// background and the switch row across the top.
template <class Page>
Page* TopSwitchPage(engine::Scene& scene, SceneObject* parent, const char* name,
                    const engine::Template& label, const art::TexturePtr& background,
                    const SwitchRow& row) {
  // The page component sits on the root object itself, so callers get the root back through
  // page->gameObject() and need just the one return value.
  SceneObject* root = scene.Create(name, parent);
  Page* page = root->AddComponent<Page>();
  page->UFont_link = label;
  Picture(scene, root, "Background", background, Place(240, 400), kPageBackgroundOrder)
      ->AddComponent<anim::CoverView>();
  // The two pairs mirror each other about the centre line at 240: 46 and 434 are both 194 away,
  // 116 and 364 both 124. The middle of the top edge stays free.
  PlaceSwitches(scene, page, row, root, Place(46, 46), Place(116, 46), Place(364, 46),
                Place(434, 46));
  return page;
}

}  // namespace

// The textures and button templates are made in this call, not in the lambda, so instantiating the
// page again draws nothing anew. Whatever the lambda needs has to be a local here, because it
// captures by value.
engine::Template MenuPageTemplate(const art::ArtSet& art) {
  art::TexturePtr background = art::MakeBackground(480, 800, art::kSkyTop, art::kSkyBottom, true);
  art::PanelStyle ribbonStyle;
  ribbonStyle.top = art::Hex(0xFFE27A);
  ribbonStyle.bottom = art::Hex(0xFFB02E);
  ribbonStyle.border = art::Hex(0x8A4B12);
  ribbonStyle.radius = 30;
  art::TexturePtr ribbon = art::MakePanel(380, 100, ribbonStyle);
  art::PanelStyle barStyle;
  barStyle.top = art::Hex(0xFFFFFF, 0.55f);
  barStyle.bottom = art::Hex(0xDDF2FF, 0.55f);
  barStyle.border = art::Hex(0x1F5FA8, 0.8f);
  barStyle.radius = 36;
  art::TexturePtr bar = art::MakePanel(420, 88, barStyle);
  art::TexturePtr shortBar = art::MakePanel(220, 88, barStyle);
  // Copied out so that the lambda captures this list of shared textures and not the whole art set.
  std::vector<art::TexturePtr> tiles = art.tiles;
  engine::Template label = ScaledLabel(art, kMenuLabelScale);
  engine::Template play =
      ButtonTemplate(art, Wide("PlayButton", 300, 84, art::kButtonGreen, art::Icon::kPlay));
  engine::Template high =
      ButtonTemplate(art, Wide("HighButton", 300, 66, art::kButtonOrange, art::Icon::kCup));
  engine::Template help =
      ButtonTemplate(art, Wide("HelpButton", 300, 66, art::kButtonBlue, art::Icon::kQuestion));
  engine::Template rank =
      ButtonTemplate(art, Wide("RankButton", 300, 66, art::kButtonPurple, art::Icon::kLeaderboard));
  SwitchRow row = MakeSwitchRow(art, 62);

  return engine::Template("MenuPage", [=](engine::Scene& scene, SceneObject* parent) {
    SceneObject* root = scene.Create("MenuPage", parent);
    MenuPage* page = root->AddComponent<MenuPage>();
    page->UFont_link = label;
    Picture(scene, root, "Background", background, Place(240, 400), kPageBackgroundOrder)
        ->AddComponent<anim::CoverView>();

    // The tiles, ribbon and name all hang on this one object, so the page and KeepClear can move
    // the whole title through it.
    SceneObject* title = scene.Create("Icon_Anim", root);
    title->SetLocalPosition(Place(240, 212));
    page->Icon_Anim = title;
    title->AddComponent<anim::KeepClear>();
    // Two pairs that could be linked, tilted as if tossed onto the title.
    const int pictures[] = {3, 11, 11, 3};
    const float xs[] = {-126, -44, 44, 126}, ys[] = {-74, -92, -92, -74}, turns[] = {10, -4, 5, -9};
    for (int i = 0; i < 4; ++i) {
      // The remainder keeps the index valid for a small tile set, and equal numbers stay equal, so
      // the pairs survive: with 10 tiles, 3 and 11 become 3 and 1. The set must not be empty.
      // Orders alternate 1, 2, 1, 2, so neighbours never tie where they overlap.
      SceneObject* tile =
          Picture(scene, title, "Tile" + std::to_string(i), tiles[pictures[i] % tiles.size()],
                  Offset(xs[i], ys[i]), kPagePanelOrder + i % 2);
      tile->SetLocalRotation(turns[i]);
      tile->SetLocalScale({1.1f, 1.1f, 1});
    }
    // Order 3 puts the ribbon over all four tiles, whose highest order is 2.
    Picture(scene, title, "Ribbon", ribbon, Offset(0, 8), kPageButtonOrder + 1);
    SceneObject* name = scene.Create("Title", title);
    name->SetLocalPosition(Offset(0, 4));
    CreateLabel(name, "PAIRLINK", 0, 1.5f, kTitleLayer, 2);

    // The buttons rise by 1.5 and the bottom row by 2 clips: the stack leaves room for the
    // difference on a 3:4 screen.
    page->PlayButton = MakeButton(play, root, Place(240, 376));
    // The centres follow from the heights: 86 below Play leaves 86 - 42 - 33 = 11 pixels between
    // the two, and the steps of 78 leave 12 between buttons 66 high. A change of height needs the
    // centres moved too.
    page->HighButton = MakeButton(high, root, Place(240, 462));
    page->HelpButton = MakeButton(help, root, Place(240, 540));
    page->RankButton = MakeButton(rank, root, Place(240, 618));

    // Holds the bars and the four small buttons, so the page can move the row as one. The bar is
    // 88 high, so at 742 it ends at 786, 14 above the bottom edge of the design page.
    SceneObject* icons = scene.Create("ButtonIcon", root);
    icons->SetLocalPosition(Place(240, 742));
    page->ButtonIcon = icons;
    SceneObject* longBar = Picture(scene, icons, "Bar", bar, Offset(0, 0), kPagePanelOrder);
    // The trailing underscore is there because short is a keyword.
    SceneObject* short_ =
        Picture(scene, icons, "ShortBar", shortBar, Offset(0, 0), kPagePanelOrder);
    PlaceSwitches(scene, page, row, icons, Offset(-150, 0), Offset(-52, 0), Offset(52, 0),
                  Offset(150, 0));
    // Without the feedback and social buttons the two switches close up on a short bar.
    anim::RowFit* fit = icons->AddComponent<anim::RowFit>();
    // Listed left to right as they stand in the row. This has to come after PlaceSwitches, which
    // fills the four fields read here.
    for (GameButton* b : {page->MusicButton.get(), page->SoundButton.get(), page->FeedBackBtn.get(),
                          page->FaceBookBtn.get()})
      fit->items.push_back(&b->gameObject());
    fit->longBar = longBar;
    fit->shortBar = short_;
    fit->spacing = 1;
    return root;
  });
}

// The page is prepared on the first call from the shared art set, and later calls copy the same
// template. The help and high-score versions work the same way.
engine::Template MenuPageTemplate() {
  static const engine::Template page = MenuPageTemplate(art::Art());
  return page;
}

// Follows the menu's two stages, but starts the page through TopSwitchPage and hangs everything
// except the two bottom buttons on the panel, so the help moves as one piece.
engine::Template HelpPageTemplate(const art::ArtSet& art) {
  art::TexturePtr background =
      art::MakeBackground(480, 800, art::kMeadowTop, art::kMeadowBottom, true);
  // The panel rises by a clip, up to 47 design pixels: its heading stays clear of the switches.
  art::TexturePtr panel = art::MakePanel(450, 430);
  art::PanelStyle headStyle;
  headStyle.top = art::Hex(0x7CD3FF);
  headStyle.bottom = art::Hex(0x2F8FE0);
  headStyle.border = art::Hex(0x15467F);
  headStyle.radius = 24;
  art::TexturePtr head = art::MakePanel(260, 64, headStyle);
  art::TexturePtr refresh = art::MakeCircle(50, art::kButtonGreen);
  art::TexturePtr search = art::MakeCircle(50, art::kButtonBlue);
  art::TexturePtr hammer = art::MakeCircle(50, art::kButtonOrange);
  art::TexturePtr refreshIcon = art::MakeIcon(art::Icon::kRefresh, 32);
  art::TexturePtr searchIcon = art::MakeIcon(art::Icon::kMagnifier, 34);
  art::TexturePtr hammerIcon = art::MakeIcon(art::Icon::kHammer, 34);
  art::TexturePtr gem = art::MakeIcon(art::Icon::kGem, 30);
  std::vector<art::TexturePtr> tiles = art.tiles;
  std::vector<art::TexturePtr> pieces = art.linkPieces;
  engine::Template label = ScaledLabel(art, kHelpLabelScale);
  engine::Template back =
      ButtonTemplate(art, Wide("Back", 200, 70, art::kButtonOrange, art::Icon::kPlay));
  engine::Template play =
      ButtonTemplate(art, Wide("Play", 200, 70, art::kButtonGreen, art::Icon::kPlay));
  SwitchRow row = MakeSwitchRow(art, 58);

  return engine::Template("HelpPage", [=](engine::Scene& scene, SceneObject* parent) {
    HelpPage* page = TopSwitchPage<HelpPage>(scene, parent, "HelpPage", label, background, row);
    SceneObject* root = &page->gameObject();

    SceneObject* msg = Picture(scene, root, "Msg", panel, Place(240, 392), kPagePanelOrder);
    page->Msg = msg;
    // Centred on the panel's top edge: the panel is 430 high around 392, so its top is at 177 and
    // the heading spans 145 to 209. Raised by the full 47 it starts at 98, still below the
    // switches, which end at 46 + 29 = 75.
    Picture(scene, msg, "Head", head, Offset(0, -215), kPageButtonOrder);
    SceneObject* heading = scene.Create("Heading", msg);
    heading->SetLocalPosition(Offset(0, -217));
    CreateLabel(heading, "HOW TO PLAY", 0, 0.8f, kTitleLayer, 2);

    // Makes an empty object on the panel that marks where a text goes; the page finds it through
    // the field it is stored in. Capturing by reference is fine because the helper is used only
    // while this page is being built.
    auto holder = [&](const char* name, float dx, float dy) {
      SceneObject* o = scene.Create(name, msg);
      o->SetLocalPosition(Offset(dx, dy));
      return o;
    };
    page->HelpTxt1 = holder("HelpTxt1", 0, -152);
    page->HelpTxt2 = holder("HelpTxt2", 0, -119);
    page->HelpTxt3 = holder("HelpTxt3", 0, -86);

    // Two like tiles joined over the one between them by a route of three segments.
    const int picture = 7 % static_cast<int>(tiles.size());
    Picture(scene, msg, "TileA", tiles[picture], Offset(-112, 0), kPageButtonOrder);
    Picture(scene, msg, "TileB", tiles[picture], Offset(112, 0), kPageButtonOrder);
    // Five further on in the set gives the tile in between another picture, wrapping at the end:
    // with 10 tiles the pair shows 7 and this one 2. The two would match if the set had 1 or 5
    // tiles.
    Picture(scene, msg, "TileC", tiles[(picture + 5) % tiles.size()], Offset(0, 0),
            kPageButtonOrder);
    // The route uses entries 0, 3 and 5, so it needs at least six pieces; with fewer, the tiles
    // are shown without a line. Entries are the kind numbers less one: 5 is the right-down corner
    // over the left tile, 0 the horizontal run, 3 the left-down corner over the right tile.
    if (pieces.size() >= 6) {
      // One cell of 56 above the tiles' centres.
      const float top = -56;
      Picture(scene, msg, "LinkA", pieces[5], Offset(-112, top), kPageButtonOrder + 1);
      // Gives x of -56, 0 and 56, which with the corners at -112 and 112 makes five pieces a cell
      // apart, without a gap.
      for (int i = 0; i < 3; ++i)
        Picture(scene, msg, "Link" + std::to_string(i), pieces[0], Offset(-56 + 56 * i, top),
                kPageButtonOrder + 1);
      Picture(scene, msg, "LinkB", pieces[3], Offset(112, top), kPageButtonOrder + 1);
    }

    struct Row {
      const char* holderName;
      // A pointer to the page's field, so the loop below can store the holder it makes in the
      // right one. A new power-up line needs a field in HelpPage and a row in this table.
      engine::Ref<SceneObject> HelpPage::*field;
      art::TexturePtr disc, icon;
      float dy;
    };
    // The rows are 55 apart for discs of 50, leaving 5 between them. The last disc ends at 174 +
    // 25 = 199, inside the panel's lower edge at 215.
    const Row rows[] = {{"RefreshTxt", &HelpPage::RefreshTxt, refresh, refreshIcon, 64},
                        {"SearchTxt", &HelpPage::SearchTxt, search, searchIcon, 119},
                        {"HammerTxt", &HelpPage::HammerTxt, hammer, hammerIcon, 174}};
    for (const Row& r : rows) {
      SceneObject* disc = Picture(scene, msg, std::string(r.holderName) + "Icon", r.disc,
                                  Offset(-178, r.dy), kPageButtonOrder);
      // Hangs on the disc, so its offset is from the disc's centre, unlike the gem and the text
      // holder, which are placed from the panel's.
      Picture(scene, disc, "Symbol", r.icon, Offset(0, -1), kPageButtonOrder + 1);
      Picture(scene, msg, std::string(r.holderName) + "Gem", gem, Offset(186, r.dy),
              kPageButtonOrder);
      page->*r.field = holder(r.holderName, 6, r.dy);
    }

    page->Back = MakeButton(back, root, Place(128, 700));
    // The button uses the play icon; a scale of -1 across turns it to point left. Only the icon
    // child is flipped, so a caption on the button would still read normally. This relies on
    // ButtonTemplate naming that child "Icon".
    page->Back->gameObject().Find("Icon")->SetLocalScale({-1, 1, 1});
    page->Play = MakeButton(play, root, Place(352, 700));
    return root;
  });
}

engine::Template HelpPageTemplate() {
  static const engine::Template page = HelpPageTemplate(art::Art());
  return page;
}

// Prepared like the other pages; the best score is a counter made from a template of its own
// rather than a label.
engine::Template HighPageTemplate(const art::ArtSet& art) {
  art::TexturePtr background = art::MakeBackground(480, 800, art::kDuskTop, art::kDuskBottom, true);
  art::TexturePtr panel = art::MakePanel(400, 190);
  art::TexturePtr trophy = art::MakeIcon(art::Icon::kTrophy, 150);
  art::TexturePtr glow = art::MakeGlowDot(300, art::Hex(0xFFF3B0, 0.85f));
  art::TexturePtr star = art::MakeStar(44, art::kGold);
  engine::Template label = ScaledLabel(art, kHighLabelScale);
  CounterSetup digits;
  digits.objectName = "HighScoreTxt";
  digits.Name = "ScoreNum";
  // The digit count and the width to fit are both 7; change them together with Sale, which was
  // chosen for seven digits.
  digits.wei = 7;
  digits.fitDigits = 7;
  digits.Sale = 1.45f;  // seven digits still clear the panel's edges
  digits.SortName = kTitleLayer;
  digits.SortId = 1;
  engine::Template counter = CounterTemplate(art, digits);
  engine::Template play =
      ButtonTemplate(art, Wide("Play", 300, 84, art::kButtonGreen, art::Icon::kPlay));
  engine::Template back =
      ButtonTemplate(art, Wide("Back", 150, 66, art::kButtonOrange, art::Icon::kPlay));
  engine::Template rank =
      ButtonTemplate(art, Wide("Rank", 280, 66, art::kButtonPurple, art::Icon::kLeaderboard));
  SwitchRow row = MakeSwitchRow(art, 58);

  return engine::Template("HighPage", [=](engine::Scene& scene, SceneObject* parent) {
    HighPage* page = TopSwitchPage<HighPage>(scene, parent, "HighPage", label, background, row);
    SceneObject* root = &page->gameObject();

    // One order below the trophy and nearly on the same centre, so the 300 wide glow shows as a
    // halo round the 150 wide cup.
    Picture(scene, root, "Glow", glow, Place(240, 180), kPagePanelOrder);
    Picture(scene, root, "Trophy", trophy, Place(240, 176), kPageButtonOrder);
    Picture(scene, root, "StarLeft", star, Place(140, 130), kPageButtonOrder)->SetLocalRotation(14);
    Picture(scene, root, "StarRight", star, Place(340, 130), kPageButtonOrder)
        ->SetLocalRotation(-14);
    // Spans 275 to 465, which leaves 24 below the trophy's lower edge at 176 + 75 = 251. The
    // heading and the score are its children and are placed from its centre.
    SceneObject* board = Picture(scene, root, "Board", panel, Place(240, 370), kPagePanelOrder);
    SceneObject* heading = scene.Create("Heading", board);
    heading->SetLocalPosition(Offset(0, -50));
    CreateLabel(heading, "BEST SCORE", 0, 0.8f, kTitleLayer, 2);
    SceneObject* score = counter.Instantiate(board);
    score->SetLocalPosition(Offset(0, 28));
    // The page keeps the counter's script, not its object, so it can set the number directly.
    page->HighScoreTxt = score->GetComponent<GameScoreScript>();

    page->Play = MakeButton(play, root, Place(240, 610));
    // This button spans 30 to 180 and Rank 190 to 470, so 10 pixels part them. Both start at 667,
    // 15 below Play's lower edge at 652.
    page->Back = MakeButton(back, root, Place(105, 700));
    page->Back->gameObject().Find("Icon")->SetLocalScale({-1, 1, 1});
    page->Rank = MakeButton(rank, root, Place(330, 700));
    return root;
  });
}

engine::Template HighPageTemplate() {
  static const engine::Template page = HighPageTemplate(art::Art());
  return page;
}

engine::Template AndroidBridgeTemplate() {
  return engine::Template("AndroidManager", [](engine::Scene& scene, SceneObject* parent) {
    SceneObject* o = scene.Create("AndroidManager", parent);
    o->AddComponent<AndroidInterface>();
    return o;
  });
}

engine::Template IphoneBridgeTemplate() {
  // Kept as a template and handed to the bridge as a link; instantiating the bridge does not
  // create the leaderboard holder here.
  engine::Template center("GameCenter", [](engine::Scene& scene, SceneObject* parent) {
    SceneObject* o = scene.Create("GameCenter", parent);
    o->AddComponent<GameCenter>();
    return o;
  });
  return engine::Template("IphoneManager", [center](engine::Scene& scene, SceneObject* parent) {
    SceneObject* o = scene.Create("IphoneManager", parent);
    o->AddComponent<IphoneInterface>()->GameCenter_link = center;
    return o;
  });
}

// The steps depend on one another: the layers are named before anything draws in them, the clips
// exist before the players are made, and the camera fitting and the controller are there before
// they are linked.
GameControl* BuildGameScene(engine::Scene& scene, const engine::Template& mainPage) {
  // The banner draws under the popups and tips of "wintop", so an open popup's shade dims it too.
  scene.SetSortingLayers({"Default", "GroundLayer", "Effect", "window", "win", "LevelTip", "FlowAd",
                          "wintop", kToastLayer});
  BaseEase::RegisterAll();
  // The music clip stands for the whole set: if it is registered, the rest is taken to be so too.
  // Registering that clip alone beforehand would leave the other sounds out.
  if (!engine::Audio::HasClip(AudioContent::MusicId())) AudioContent::RegisterAll();

  SceneObject* camera = scene.Create("Main Camera");
  // Set back from the pages, which lie at depth 0.
  camera->SetPosition({0, 0, -10});
  ScreenAdaptation* fitting = camera->AddComponent<ScreenAdaptation>();

  SceneObject* root = scene.Create("GameControl");
  // The links below are filled in after AddComponent returns, so code that runs during that call
  // finds them still unset.
  GameControl* control = root->AddComponent<GameControl>();
  control->CameraObject = fitting;
  // The two players are live objects under the root from here on, while the bridges below are
  // handed over as templates for the controller to use.
  control->Sound = AudioContent::SoundPlayer().Instantiate(root)->GetComponent<SoundManage>();
  control->Music = AudioContent::MusicPlayer().Instantiate(root)->GetComponent<MusicManage>();
  control->AndInterface = AndroidBridgeTemplate();
  control->IpInterface = IphoneBridgeTemplate();
  // An ordered list: menu, game, help, high score. Keep the positions when adding a page. The game
  // page comes in as a parameter, so this code needs no knowledge of how it is built.
  control->Pages = {MenuPageTemplate(), mainPage, HelpPageTemplate(), HighPageTemplate()};
  control->FlowAdsObject = FlowAds_link().Instantiate(root);
  // Made without the controller's root as parent, and its layer is the last one registered, so it
  // draws over everything else.
  MakeToast(scene);
  KeyboardPlay* keys = root->AddComponent<KeyboardPlay>();
  // Both components sit on the same object, so the controller is there for as long as the keyboard
  // play that points to it.
  keys->Control = control;
  keys->Cursor_link = KeyCursor_link();
  return control;
}

}  // namespace templates
