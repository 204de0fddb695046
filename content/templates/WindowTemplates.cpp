/*
 * Builds the game's dialogs, banners and tips as templates. Each link function draws its panels,
 * ribbons and icons up front and returns a factory; the factory creates the object tree and stores
 * the parts the window needs in its component's fields. Dialogs share OpenFrame for shade, title
 * and panel, while banners and tips make their own root. Several factories hold the ArtSet by
 * reference, so it must outlive their templates. The constants at the end tie each window class to
 * its link function under a name.
 */
#include "content/templates/WindowTemplates.h"

#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

#include "content/art/ArtScale.h"
#include "content/art/Canvas.h"
#include "content/art/DrawButton.h"
#include "content/art/DrawIcons.h"
#include "content/art/DrawPanel.h"
#include "content/art/PictureBook.h"
#include "content/templates/ButtonTemplates.h"
#include "content/templates/CounterTemplates.h"
#include "content/templates/FontTemplates.h"
#include "content/templates/LabelSpot.h"
#include "content/templates/ToastTemplates.h"
#include "data/GameData.h"
#include "display/GameButton.h"
#include "display/GameScoreScript.h"
#include "display/ScreenAdaptation.h"
#include "display/UFont.h"
#include "engine/core/Scene.h"
#include "engine/store/Settings.h"
#include "events/IntervalTimer.h"
#include "windows/ContinueWin.h"
#include "windows/GameOverWin.h"
#include "windows/LevelCompleteWin.h"
#include "windows/LevelTipScript.h"
#include "windows/NoMoreLink.h"
#include "windows/PauseWin.h"
#include "windows/Shop.h"
#include "windows/TipWIndowsScript.h"
#include "windows/TxtTip.h"
#include "windows/WindowRegistry.h"
#include "windows/newRecord.h"

namespace templates {

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// Design offsets from the window's centre (y down) to local positions.
Vec3 At(float dx, float dy) { return {dx / 100, -dy / 100, 0}; }

// ArtFrame replaces the whole sprite, so a caller that wants only a part of the texture or another
// pivot must set rect and pivot after this call, as the cut lambdas of the tips do.
void Picture(SceneObject& o, const art::TexturePtr& texture, const std::string& layer, int order) {
  engine::SpriteRenderer& r = o.AddRenderer();
  r.sprite = art::ArtFrame(texture);
  r.sortingLayer = layer;
  r.sortingOrder = order;
}

// A null texture is allowed and gives a plain object without a renderer, which is how Anchor marks
// a spot. Do not ask such an object for its renderer.
SceneObject* Piece(engine::Scene& s, SceneObject* parent, const std::string& name, Vec3 at,
                   const art::TexturePtr& texture, const std::string& layer, int order) {
  SceneObject* o = s.Create(name, parent);
  o->SetLocalPosition(at);
  if (texture) Picture(*o, texture, layer, order);
  return o;
}

SceneObject* Anchor(engine::Scene& s, SceneObject* parent, const std::string& name, Vec3 at) {
  return Piece(s, parent, name, at, nullptr, "", 0);
}

// The scale is set before init so that it is in place when init receives the text. If the label
// template yields no object the text is skipped; if it does, the object must carry a UFont.
void Text(const engine::Template& label, SceneObject* parent, const std::string& text, int style,
          float scale, const std::string& layer, int order) {
  if (SceneObject* o = label.Instantiate(parent)) {
    UFont* f = o->GetComponent<UFont>();
    f->Scale = scale;
    f->init(style, text, layer, order);
  }
}

// A window's body line shows its help-line glyphs at the help page's size (the window scales its
// labels by 0.8, the help page by 0.7), so both read alike.
constexpr float kBodyGlyphs = 0.875f;

// A label whose help-line glyphs are condensed by `factor`, for a long line on a narrow panel:
// each glyph sits in a holder the label scales, drawn in the given layer.
engine::Template SmallPrintLabel(const art::ArtSet& art, float factor, const std::string& layer,
                                 int order) {
  // Only the glyphs of style 1 are condensed; those of style 0 go into the label unchanged. Each
  // factory copies its texture, the factor, the layer and the order, because the templates live on
  // after this function returns.
  std::vector<engine::Template> fonts1;
  for (const art::Glyph& g : art.fonts1) {
    art::TexturePtr texture = g.texture;
    fonts1.push_back(engine::Template("Glyph", [=](engine::Scene& s, SceneObject* parent) {
      SceneObject* holder = s.Create("Glyph", parent);
      SceneObject* o = s.Create("Picture", holder);
      o->SetLocalScale({factor, factor, 1});
      Picture(*o, texture, layer, order);
      return holder;
    }));
  }
  // The widths shrink by the same factor as the pictures, or the letters would stand too far
  // apart: at 0.875 a glyph 0.16 wide takes 0.14. A width of 0 stays 0.
  std::vector<float> sizes1 = GlyphSizes(art, 1);
  for (float& w : sizes1) w *= factor;
  return LabelTemplate(GlyphTemplates(art, 0), GlyphSizes(art, 0), fonts1, sizes1);
}

// A screen-wide shade behind a dialog, so the board behind reads as paused.
art::TexturePtr Shade() {
  // Every pixel gets the same colour at 0.55 opacity, so a tiny 8 x 8 picture can be stretched
  // over the screen without any visible detail to blur. The static keeps one texture for all
  // dialogs.
  static const art::TexturePtr t = art::PictureBook::Get("window shade", [] {
    art::Canvas c(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) c.Blend(x, y, art::Hex(0x10183A, 0.55f), 1);
    return c.ToTexture("window_shade");
  });
  return t;
}

void AddShade(engine::Scene& s, SceneObject* root, const std::string& layer) {
  // Order -1 puts the shade under the dialog's own panel at 0 in the same layer. The scale is
  // asked for at each opening, so it follows the setting as it stands then.
  SceneObject* o = Piece(s, root, "Shade", At(0, 0), Shade(), layer, -1);
  o->SetLocalScale(ShadeScale());
}

art::PanelStyle Cream() { return {}; }
// Border and both fill colours derive from one colour, so a caller picks just the hue. The style
// is also used for score wells and banners; those that want rounder corners change the radius
// afterwards, as the level tip does with 40.
art::PanelStyle Ribbon(art::Rgba colour) {
  art::PanelStyle p;
  p.top = art::Shade(colour, 0.25f);
  p.bottom = art::Shade(colour, -0.1f);
  p.border = art::Shade(colour, -0.45f);
  p.radius = 18;
  p.borderWidth = 4;
  return p;
}

// Ribbons and crosses are drawn once per size and colour, when the window templates are made.
art::TexturePtr RibbonPicture(float w, art::Rgba colour) {
  // Indexing the map adds an empty entry for a new size and colour, and the reference lets the
  // drawn panel be stored straight into it. The shop and the continue window both ask for 300 wide
  // in purple and so share one texture. The height is not in the key because it is fixed at 66.
  static std::map<std::tuple<float, float, float, float, float>, art::TexturePtr> drawn;
  art::TexturePtr& t = drawn[{w, colour.r, colour.g, colour.b, colour.a}];
  if (!t) t = art::MakePanel(w, 66, Ribbon(colour));
  return t;
}

// The help balloon's pointer: a shaft and a long head along +x, so any turn reads as a heading
// (an equilateral play sign looks the same every 120 degrees).
art::TexturePtr DrawArrowPicture(float size) {
  // The shape is described in fractions of the picture: x runs from 0 to 1 and y from -0.5 to 0.5,
  // so the same numbers serve any size.
  const int n = static_cast<int>(art::Px(size));
  // Tells whether a point lies in the arrow, with `grow` pushing the outline outwards on all
  // sides. The shaft is tested first, then the head.
  auto inside = [](float x, float y, float grow) {
    const float head = 0.55f, half = 0.3f + grow, shaft = 0.1f + grow;
    if (x >= 0.08f - grow && x <= head && std::abs(y) <= shaft) return true;
    // The head narrows from its base at `head` to the tip at x = 0.96 + grow.
    const float tip = 0.96f + grow, base = head - grow;
    if (x < base || x > tip) return false;
    // The head's half height falls in a straight line from the base to zero at the tip. With grow
    // 0 and x = 0.755, halfway between 0.55 and 0.96, it is 0.3 * 0.205 / 0.41 = 0.15.
    return std::abs(y) <= half * (tip - x) / (tip - base);
  };
  art::Canvas c(n, n);
  const art::Rgba edge = art::Hex(0x15467F), fill = art::Hex(0xFFFFFF);
  // Each pixel is tested at 16 evenly spread points, and the share that falls inside becomes its
  // opacity, which smooths the slanted edges: 8 hits of 16 blend at 0.5.
  constexpr int kSamples = 4;
  for (int py = 0; py < n; ++py)
    for (int px = 0; px < n; ++px) {
      int outer = 0, inner = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const float x = (px + (sx + 0.5f) / kSamples) / n;
          const float y = (py + (sy + 0.5f) / kSamples) / n - 0.5f;
          outer += inside(x, y, 0.05f);
          inner += inside(x, y, 0);
        }
      constexpr float kAll = kSamples * kSamples;
      // The grown shape is painted first and the plain one over it. As the plain arrow lies wholly
      // inside the grown one, what remains of the first colour is an even-looking rim; in the
      // other order the rim colour would cover the fill.
      if (outer) c.Blend(px, py, edge, outer / kAll);
      if (inner) c.Blend(px, py, fill, inner / kAll);
    }
  return c.ToTexture("help_arrow");
}

// The size is part of the key, so arrows of different sizes do not get each other's picture.
art::TexturePtr ArrowPicture(float size) {
  return art::PictureBook::Get(art::Key("help arrow", size),
                               [&] { return DrawArrowPicture(size); });
}

art::TexturePtr CrossPicture() {
  static const art::TexturePtr cross = art::MakeIcon(art::Icon::kCross, 44);
  return cross;
}

// A title ribbon across the top edge of a panel, its text built in.
SceneObject* Title(engine::Scene& s, SceneObject* root, const engine::Template& label,
                   const std::string& name, Vec3 at, const art::TexturePtr& ribbon,
                   const std::string& text, const std::string& layer) {
  // The text is a child of the ribbon, so it moves along with it. Order 1 for the ribbon and 2 for
  // the text keep both above the panel at 0.
  SceneObject* o = Piece(s, root, name, at, ribbon, layer, 1);
  Text(label, o, text, 0, 1, layer, 2);
  return o;
}

// Fills in a wide button with its icon near the left end. The result is a plain value, so a caller
// may still change fields before making the template, as the tip window does with the sorting
// order.
ButtonSetup Button(const std::string& name, float w, float h, art::Rgba colour,
                   std::optional<art::Icon> icon, const std::string& layer) {
  ButtonSetup b;
  b.objectName = name;
  b.width = w;
  b.height = h;
  b.colour = colour;
  b.icon = icon;
  b.iconSize = h * 0.58f;
  // Places the icon's left edge 10 design pixels in from the button's. For 310 x 74 the icon is
  // 42.92 wide and its centre lies at -155 + 21.46 + 10 = -123.54.
  b.iconOffset = {-w * 0.5f + b.iconSize * 0.5f + 10, -2};
  b.sortingLayer = layer;
  b.sortingOrder = 1;
  b.Anim_type = 1;
  return b;
}

// Starts from Button with the diameter as both width and height, then moves the icon from the left
// end back to the middle.
ButtonSetup Round(const std::string& name, float d, art::Rgba colour, art::Icon icon,
                  const std::string& layer) {
  ButtonSetup b = Button(name, d, d, colour, icon, layer);
  b.round = true;
  b.iconSize = d * 0.58f;
  b.iconOffset = {0, -2};
  return b;
}

// The button is instantiated under the root first and then moved, so `at` counts from the window's
// centre. The component is returned because that is what the windows store.
GameButton* MakeButton(const engine::Template& button, SceneObject* root, Vec3 at,
                       const art::ArtSet&) {
  SceneObject* o = button.Instantiate(root);
  o->SetLocalPosition(at);
  return o->GetComponent<GameButton>();
}

// A counter that keeps to the room of wei digits: a longer number is drawn smaller.
GameScoreScript* MakeCounter(const art::ArtSet& art, SceneObject* root, const std::string& name,
                             Vec3 at, float sale, const std::string& layer, int order, int wei = 6,
                             const std::string& align = "center") {
  CounterSetup c;
  c.objectName = name;
  c.wei = wei;
  // The same number sets the counter's digits and the room it must fit, so changing wei changes
  // both.
  c.fitDigits = wei;
  c.Sale = sale;
  c.SortName = layer;
  c.SortId = order;
  c.align = align;
  // The counter's template is built from the art each time a window is instantiated. This is why
  // factories that make counters keep a reference to the ArtSet.
  SceneObject* o = CounterTemplate(art, c).Instantiate(root);
  o->SetLocalPosition(at);
  return o->GetComponent<GameScoreScript>();
}

// The crossed icon that stands in for a switch button's own while it is off, in its place.
SceneObject* OffCross(engine::Scene& s, GameButton* button, const std::string& name,
                      const art::TexturePtr& off) {
  // The place is read from the button's Icon child, so the button has to exist first; without such
  // a child the position falls back to the middle, raised by 2 design pixels. As a child of the
  // button the crossed icon follows it, and order 3 draws it above the button's own 1.
  SceneObject* plain = button->gameObject().Find("Icon");
  const Vec3 at = plain ? plain->localPosition() : At(0, -2);
  return Piece(s, &button->gameObject(), name, at, off, kWindowLayer, 3);
}

// The parts every dialog opens with: its root object and component, the label template, the
// shade behind it, the title ribbon over the panel's top edge and the panel, on the root or, for a
// window that keeps its title where the design puts it on every screen, on the title.
struct Frame {
  SceneObject* root;
  SceneObject* panel;
  SceneObject* title;
};

// W must be a component with a UFont_link field. The component is added before any part exists,
// and its other fields are left for the caller to fill after this returns; `f` brings back the
// objects the caller needs for that.
template <class W>
W* OpenFrame(engine::Scene& s, SceneObject* parent, const std::string& name,
             const engine::Template& label, const std::string& layer, const art::TexturePtr& panel,
             float panelY, const art::TexturePtr& ribbon, const std::string& titleName,
             float titleY, const std::string& text, Frame& f, bool panelWithTitle = false) {
  f.root = s.Create(name, parent);
  W* w = f.root->AddComponent<W>();
  w->UFont_link = label;
  AddShade(s, f.root, layer);
  f.title = Title(s, f.root, label, titleName, At(0, titleY), ribbon, text, layer);
  // panelY counts from the window's centre in both cases. Under the title it has to be made
  // relative: 20 with a title at -230 becomes 250 below the title, which is the same spot on the
  // screen until the title moves.
  f.panel = panelWithTitle ? Piece(s, f.title, "Panel", At(0, panelY - titleY), panel, layer, 0)
                           : Piece(s, f.root, "Panel", At(0, panelY), panel, layer, 0);
  return w;
}

}  // namespace

// With proportions kept, the shade is a square of kShadeSpan. Otherwise it covers the 480 x 1200
// design area with a little extra width: the scale is 122 across and 300 down.
engine::Vec3 ShadeScale() {
  if (engine::Settings::IsOn(ScreenAdaptation::kKeepProportions)) {
    return {kShadeSpan / 4, kShadeSpan / 4, 1};
  }
  return {480.0f / 4 + 2, 1200.0f / 4, 1};
}

art::TexturePtr TitleRibbon(float w, art::Rgba colour) { return RibbonPicture(w, colour); }

// Called for the side effect: the returned textures are dropped here, but the functions' statics
// keep them, so later calls find them already drawn.
void DialogPictures() {
  Shade();
  CrossPicture();
}

// Adds up the glyph widths of a text and returns design pixels. Two glyphs of 0.3 with a blank
// between them at scale 0.65 give 0.195 + 0.1 + 0.195 = 0.49, so 49. An empty text gives 0.
float TextWidth(const art::ArtSet& art, const std::string& text, int style, float scale) {
  const std::vector<float> sizes = GlyphSizes(art, style);
  float w = 0;
  for (char ch : text) {
    // Lower case is looked up as upper case. The cast to unsigned char is needed because toupper
    // is undefined for negative values, which a plain char may hold. A character the font does not
    // list adds no width.
    size_t at =
        UFont::Font_String.find(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
    if (at == std::string::npos) continue;
    // A blank counts a fixed 0.1 and is not multiplied by the scale, unlike the glyphs below.
    if (static_cast<int>(at) == UFont::blank_Num) {
      w += 0.1f;
      continue;
    }
    // A glyph with no size, or with size 0, counts as 0.15 before scaling, so it still takes up
    // room in the sum.
    float a = at < sizes.size() ? sizes[at] : 0;
    w += (a == 0 ? 0.15f : a) * scale;
  }
  return w * 100;
}

engine::Template PauseWin_link(const art::ArtSet& art) {
  const engine::Template label = LabelTemplate(art);
  // The feedback row shows only with in-app ads; without it the panel ends under Menu.
  const art::TexturePtr tallPanel = art::MakePanel(400, 500, Cream());
  // The two panels share their top edge: 500 high centred at 20 and 390 high centred at -35 both
  // start at -230, the title's line. Their bottoms lie at 270 and 160, and Menu ends at 125.
  // Change a height and its centre together.
  const art::TexturePtr shortPanel = art::MakePanel(400, 390, Cream());
  const art::TexturePtr ribbon = RibbonPicture(260, art::kButtonBlue);
  const std::string L = kWindowLayer;
  const engine::Template music =
      ButtonTemplate(art, Round("MusicButton", 84, art::kButtonPink, art::Icon::kMusic, L));
  const engine::Template sound =
      ButtonTemplate(art, Round("SoundButton", 84, art::kButtonPink, art::Icon::kSpeaker, L));
  // The same size as the buttons' own icons, which they stand in for.
  const art::TexturePtr musicOff = art::MakeIcon(art::Icon::kMusicOff, 84 * 0.58f);
  const art::TexturePtr soundOff = art::MakeIcon(art::Icon::kSpeakerOff, 84 * 0.58f);
  const engine::Template resume =
      ButtonTemplate(art, Button("Resume", 310, 74, art::kButtonGreen, art::Icon::kPlay, L));
  const engine::Template menu =
      ButtonTemplate(art, Button("Menu", 310, 74, art::kButtonOrange, art::Icon::kHome, L));
  const engine::Template feedback =
      ButtonTemplate(art, Round("FeedBackBtn", 70, art::kButtonPurple, art::Icon::kFeedback, L));
  const engine::Template social =
      ButtonTemplate(art, Round("FaceBookBtn", 70, art::kButtonPink, art::Icon::kSocial, L));
  // InAdShow is read at each instantiation and not when the template is built, so both panels are
  // drawn beforehand and the factory picks one.
  return engine::Template("PauseWin", [=, &art](engine::Scene& s, SceneObject* parent) {
    // The title, the switches and the feedback row keep their design place while Resume and Menu
    // rise with the window by up to the largest clip (47 design pixels on a 3:4 screen): the
    // switches leave that much more room above Resume, and the panel stays with the title.
    const bool feedbackRow = GameData::InAdShow != 0;
    Frame f;
    PauseWin* w =
        OpenFrame<PauseWin>(s, parent, "PauseWin", label, L, feedbackRow ? tallPanel : shortPanel,
                            feedbackRow ? 20 : -35, ribbon, "PauseTxt", -230, "PAUSED", f, true);
    // The panel hangs under this title object, so moving PauseTxt moves the panel too, while the
    // buttons below are children of the root and stay behind.
    w->PauseTxt = f.title;
    SceneObject* root = f.root;
    w->MusicButton = MakeButton(music, root, At(-62, -140), art);
    w->MusicX = OffCross(s, w->MusicButton.get(), "MusicX", musicOff);
    w->SoundButton = MakeButton(sound, root, At(62, -140), art);
    w->SoundX = OffCross(s, w->SoundButton.get(), "SoundX", soundOff);
    w->Resume = MakeButton(resume, root, At(0, 0), art);
    w->Menu = MakeButton(menu, root, At(0, 88), art);
    // Both buttons of this row are made whichever panel is used, so the component's fields are
    // filled in either case.
    w->FeedBackBtn = MakeButton(feedback, root, At(-55, 192), art);
    w->FaceBookBtn = MakeButton(social, root, At(55, 192), art);
    return root;
  });
}

engine::Template GameOverWin_link(const art::ArtSet& art) {
  const engine::Template label = LabelTemplate(art);
  const art::TexturePtr panel = art::MakePanel(400, 500, Cream());
  const art::TexturePtr ribbon = RibbonPicture(300, art::kButtonPink);
  // The score well takes the ribbon style in a sand colour in place of a separate style.
  const art::TexturePtr well = art::MakePanel(340, 200, Ribbon(art::Hex(0xF3C77E)));
  const art::TexturePtr trophy = art::MakeIcon(art::Icon::kTrophy, 38);
  const std::string L = kWindowLayer;
  // Replay takes the player to the menu, so it shows the home symbol.
  const engine::Template replay =
      ButtonTemplate(art, Button("Replay", 340, 78, art::kButtonGreen, art::Icon::kHome, L));
  const engine::Template feedback =
      ButtonTemplate(art, Button("FeedBack", 340, 70, art::kButtonPurple, art::Icon::kFeedback, L));
  return engine::Template("GameOverWin", [=, &art](engine::Scene& s, SceneObject* parent) {
    Frame f;
    GameOverWin* w = OpenFrame<GameOverWin>(s, parent, "GameOverWin", label, L, panel, 20, ribbon,
                                            "Title", -230, "GAME OVER", f);
    SceneObject* root = f.root;
    // The well spans -166 to 34, which holds both captions and both numbers placed below. It draws
    // at order 1, over the panel, and the numbers and trophies at 2.
    Piece(s, root, "ScoreWell", At(0, -66), well, L, 1);
    // Captions are empty anchors here: no text is made for them, only a place that the component
    // is given along with the label template.
    w->ScoreTxt = Anchor(s, root, "ScoreTxt", At(0, -137));
    w->ScoreNum = MakeCounter(art, root, "ScoreNum", At(0, -94), 1, L, 2);
    w->HighScoreTxt = Anchor(s, root, "HighScoreTxt", At(0, -44));
    Piece(s, root, "TrophyL", At(-146, -44), trophy, L, 2);
    Piece(s, root, "TrophyR", At(146, -44), trophy, L, 2);
    w->HighScoreNum = MakeCounter(art, root, "HighScoreNum", At(0, -3), 0.8f, L, 2);
    w->Replay = MakeButton(replay, root, At(0, 100), art);
    w->FeedBack = MakeButton(feedback, root, At(0, 192), art);
    return root;
  });
}

engine::Template LevelComplete_link(const art::ArtSet& art) {
  const engine::Template label = LabelTemplate(art);
  // Kept within 270 design pixels of the centre, so on a 3:4 screen the title stays under the
  // timer bar and the panel above the bottom edge.
  const art::TexturePtr panel = art::MakePanel(420, 500, Cream());
  const art::TexturePtr ribbon = RibbonPicture(320, art::kButtonGreen);
  const art::TexturePtr well = art::MakePanel(384, 156, Ribbon(art::Hex(0xF3C77E)));
  const art::TexturePtr star = art::MakeIcon(art::Icon::kStar, 48);
  const art::TexturePtr bigStar = art::MakeIcon(art::Icon::kStar, 62);
  const std::string L = kWindowLayer;
  const engine::Template next =
      ButtonTemplate(art, Button("NextLevel", 340, 72, art::kButtonGreen, art::Icon::kPlay, L));
  const engine::Template rank =
      ButtonTemplate(art, Button("Rank", 340, 60, art::kButtonBlue, art::Icon::kLeaderboard, L));
  const engine::Template feedback =
      ButtonTemplate(art, Button("FeedBack", 340, 60, art::kButtonPurple, art::Icon::kFeedback, L));
  return engine::Template("LevelCompleteWin", [=, &art](engine::Scene& s, SceneObject* parent) {
    Frame f;
    // The ribbon is 66 high, so at -237 it reaches up to -270, and the panel of 500 centred at 12
    // ends at 262. Moving either one uses up the margin described above.
    LevelCompleteWin* w =
        OpenFrame<LevelCompleteWin>(s, parent, "LevelCompleteWin", label, L, panel, 12, ribbon,
                                    "Title", -237, "LEVEL CLEAR!", f);
    SceneObject* root = f.root;
    Piece(s, root, "StarL", At(-64, -172), star, L, 1);
    Piece(s, root, "StarC", At(0, -178), bigStar, L, 1);
    Piece(s, root, "StarR", At(64, -172), star, L, 1);
    Piece(s, root, "ScoreWell", At(0, -64), well, L, 1);
    // Labels (drawn at 0.8) start on one left edge, the numbers right-aligned in one column on
    // the right: six digits keep clear of the longest label and inside the well.
    auto label = [&](const char* name, float dy) {
      // From here on `label` means this lambda, which hides the label template of the same name;
      // OpenFrame above still received the template.
      SceneObject* o = Anchor(s, root, name, At(-168, dy));
      LabelSpot* spot = o->AddComponent<LabelSpot>();
      // Starting at -168, a width of 170 ends at 2, so captions keep to the left half and leave
      // the right half to the numbers.
      spot->width = 170;
      spot->leftEdge = true;
      return o;
    };
    auto number = [&](const char* name, float dy) {
      return MakeCounter(art, root, name, At(170, dy), 0.62f, L, 2, 6, "right");
    };
    // A caption and its number share one height. The three rows are 46 apart, centred on the
    // well's middle at -64, so a changed row distance should be applied evenly on both sides of
    // it.
    w->BounsTxt = label("BounsTxt", -110);
    w->TimeBounsNum = number("TimeBounsNum", -110);
    w->ScoreTxt = label("ScoreTxt", -64);
    w->ScoreNum = number("ScoreNum", -64);
    w->HighScoreTxt = label("HighScoreTxt", -18);
    w->HighScoreNum = number("HighScoreNum", -18);
    w->NextLevel = MakeButton(next, root, At(0, 62), art);
    w->Rank = MakeButton(rank, root, At(0, 140), art);
    w->FeedBack = MakeButton(feedback, root, At(0, 212), art);
    return root;
  });
}

engine::Template Shop_link(const art::ArtSet& art) {
  // The condensed glyphs carry their own layer and order, fixed when the template is built, so
  // this label suits only windows in kShopLayer. Order 2 lifts the text over the panel.
  const engine::Template label = SmallPrintLabel(art, kBodyGlyphs, kShopLayer, 2);
  const art::TexturePtr panel = art::MakePanel(450, 420, Cream());
  const art::TexturePtr ribbon = RibbonPicture(300, art::kButtonPurple);
  const art::TexturePtr gem = art::MakeIcon(art::Icon::kGem, 110);
  const art::TexturePtr bag = art::MakeIcon(art::Icon::kShopBag, 64);
  const std::string L = kShopLayer;
  const engine::Template go =
      ButtonTemplate(art, Button("Go", 310, 78, art::kButtonGreen, art::Icon::kPlay, L));
  const engine::Template close =
      ButtonTemplate(art, Button("Close", 310, 70, art::kButtonOrange, art::Icon::kCross, L));
  return engine::Template("Shop", [=, &art](engine::Scene& s, SceneObject* parent) {
    Frame f;
    Shop* w = OpenFrame<Shop>(s, parent, "Shop", label, L, panel, 10, ribbon, "Title", -195,
                              "FREE GEMS", f);
    SceneObject* root = f.root;
    Piece(s, root, "Gem", At(0, -95), gem, L, 1);
    // The bag overlaps the gem's right side: the gem reaches x = 55 and the bag starts at 38. The
    // higher order keeps the bag in front.
    Piece(s, root, "Bag", At(70, -65), bag, L, 2);
    w->Msg = Anchor(s, root, "Msg", At(0, 0));
    w->Go = MakeButton(go, root, At(0, 85), art);
    w->Close = MakeButton(close, root, At(0, 170), art);
    return root;
  });
}

engine::Template ContinueWin_link(const art::ArtSet& art) {
  // This dialog lives in the shop's layer as well, so its label has to be built for kShopLayer;
  // the buttons take the same layer through L.
  const engine::Template label = SmallPrintLabel(art, kBodyGlyphs, kShopLayer, 2);
  const art::TexturePtr panel = art::MakePanel(420, 380, Cream());
  const art::TexturePtr ribbon = RibbonPicture(300, art::kButtonPurple);
  const art::TexturePtr trophy = art::MakeIcon(art::Icon::kTrophy, 72);
  const std::string L = kShopLayer;
  const engine::Template go =
      ButtonTemplate(art, Button("Continue", 310, 78, art::kButtonGreen, art::Icon::kPlay, L));
  const engine::Template fresh =
      ButtonTemplate(art, Button("NewGame", 310, 70, art::kButtonOrange, art::Icon::kRefresh, L));
  return engine::Template("ContinueWin", [=, &art](engine::Scene& s, SceneObject* parent) {
    Frame f;
    ContinueWin* w = OpenFrame<ContinueWin>(s, parent, "ContinueWin", label, L, panel, 10, ribbon,
                                            "Title", -175, "CONTINUE?", f);
    SceneObject* root = f.root;
    Piece(s, root, "Trophy", At(0, -100), trophy, L, 1);
    w->Msg = Anchor(s, root, "Msg", At(0, -35));
    w->Continue = MakeButton(go, root, At(0, 40), art);
    w->NewGame = MakeButton(fresh, root, At(0, 125), art);
    return root;
  });
}

engine::Template Nomore_link(const art::ArtSet& art) {
  const engine::Template label = LabelTemplate(art);
  art::PanelStyle style = Ribbon(art::Hex(0x3B4B8F));
  // Set after Ribbon has filled in the style, since Ribbon writes its own radius of 18.
  style.radius = 30;
  const art::TexturePtr panel = art::MakePanel(400, 110, style);
  const art::TexturePtr icon = art::MakeIcon(art::Icon::kRefresh, 56);
  // Everything is captured by value here: with no counter or button to make, the factory does not
  // need the ArtSet later.
  return engine::Template("NoMoreLink", [=](engine::Scene& s, SceneObject* parent) {
    SceneObject* root = s.Create("NoMoreLink", parent);
    NoMoreLink* w = root->AddComponent<NoMoreLink>();
    w->UFont_link = label;
    Piece(s, root, "Panel", At(0, 0), panel, kBannerLayer, 0);
    Piece(s, root, "Shuffle", At(-160, 0), icon, kBannerLayer, 1);
    // The text's spot sits 22 to the right of the centre to make room for the icon at the left
    // end.
    w->NoMoreTxt = Anchor(s, root, "NoMoreTxt", At(22, 0));
    return root;
  });
}

engine::Template LevelTip_link(const art::ArtSet& art) {
  const engine::Template label = LabelTemplate(art);
  art::PanelStyle style = Ribbon(art::kButtonOrange);
  style.radius = 40;
  const art::TexturePtr panel = art::MakePanel(380, 120, style);
  const art::TexturePtr star = art::MakeIcon(art::Icon::kStar, 54);
  return engine::Template("LevelTip", [=, &art](engine::Scene& s, SceneObject* parent) {
    SceneObject* root = s.Create("LevelTip", parent);
    LevelTipScript* w = root->AddComponent<LevelTipScript>();
    w->UFont_link = label;
    Piece(s, root, "Panel", At(0, 0), panel, kBannerLayer, 0);
    // The panel is 380 wide, so at x = -190 and 190 the stars are centred on its side edges and
    // stick out by half, one high and one low. Order 2 draws them over the panel.
    Piece(s, root, "StarL", At(-190, -40), star, kBannerLayer, 2);
    Piece(s, root, "StarR", At(190, 40), star, kBannerLayer, 2);
    w->LevelTxt = Anchor(s, root, "LevelTxt", At(-55, 0));
    // Left aligned with room for three digits: the number starts at a fixed place beside the word
    // and grows to the right, and a longer one is drawn smaller.
    w->LevelNum = MakeCounter(art, root, "LevelNum", At(55, 0), 1, kBannerLayer, 1, 3, "left");
    return root;
  });
}

engine::Template TxtTip_link(const art::ArtSet& art) {
  const engine::Template label = LabelTemplate(art);
  const std::vector<std::string> texts = {"NOT ENOUGH GEMS!", "THE SHOP IS CLOSED NOW"};
  constexpr float kScale = 0.65f;
  std::vector<engine::Template> pictures;
  std::vector<float> widths;
  // The pictures and widths are filled in step, so one index serves both lists. The order of the
  // texts is therefore part of what the component relies on when it picks by index.
  for (const std::string& text : texts) {
    pictures.push_back(engine::Template("TipText", [=](engine::Scene& s, SceneObject* parent) {
      SceneObject* o = s.Create("TipText", parent);
      // Order 6 keeps the text over the pill's pieces, which draw at 4 and 5.
      Text(label, o, text, 0, kScale, kTopLayer, 6);
      return o;
    }));
    // The width is measured with the same style and scale as the text is drawn in, plus 16 design
    // pixels of space around it. Change kScale and both follow.
    widths.push_back(TextWidth(art, text, 0, kScale) + 16);
  }
  // The tip stretches a middle of 10 design pixels between caps of 25. Each cap is cut 4 pixels
  // longer, over the middle, and the middle comes from the straight part of the pill: drawn at
  // whole pixels, no gap or bend shows where they meet.
  const art::TexturePtr pill = art::MakePill(80, 48, TipPillStyle(23));
  return engine::Template("TxtTip", [=](engine::Scene& s, SceneObject* parent) {
    SceneObject* root = s.Create("TxtTip", parent);
    TxtTip* w = root->AddComponent<TxtTip>();
    w->txt = pictures;
    w->widths = widths;
    w->hideTime = IntervalTimer::TimerTemplate();
    // Cuts a strip of the one pill picture, x0 and wpx in design pixels. The rect is given in
    // texture pixels, hence Px, and the pivot as a fraction of the strip.
    auto cut = [&](const std::string& name, float x0, float wpx, float pivotX, int order) {
      SceneObject* o = Piece(s, root, name, At(0, 0), pill, kTopLayer, order);
      o->renderer()->sprite.rect = {art::Px(x0), 0, art::Px(wpx), art::Px(48)};
      o->renderer()->sprite.pivot = {pivotX, 0.5f};
      return o;
    };
    w->centerObj = cut("Center", 35, 10, 0.5f, 4);
    // The pivots sit at the middle of the 25 pixel cap, leaving out the 4 extra pixels: 12.5 from
    // the left end here, and 16.5 into the right strip, which is 51 + 16.5 = 67.5, the middle of
    // 55 to 80. Placing code can thus treat both caps as 25 wide. Order 5 lays the caps over the
    // middle at 4.
    w->leftObj = cut("Left", 0, 29, 12.5f / 29, 5);
    w->rightObj = cut("Right", 51, 29, 16.5f / 29, 5);
    return root;
  });
}

engine::Template record_link(const art::ArtSet& art) {
  const engine::Template label = LabelTemplate(art);
  art::PanelStyle style = Ribbon(art::Hex(0xFFC61A));
  style.radius = 30;
  const art::TexturePtr badge = art::MakePanel(300, 80, style);
  const art::TexturePtr star = art::MakeIcon(art::Icon::kStar, 50);
  return engine::Template("newRecord", [=](engine::Scene& s, SceneObject* parent) {
    SceneObject* root = s.Create("newRecord", parent);
    newRecord* r = root->AddComponent<newRecord>();
    r->UFont_link = label;
    Piece(s, root, "Badge", At(0, 0), badge, kTopLayer, 1);
    // The badge ends at x = 150 on either side, so the stars at 162 have their centres just beyond
    // it. Their order 3 is above the badge's 1.
    Piece(s, root, "StarL", At(-162, -10), star, kTopLayer, 3);
    Piece(s, root, "StarR", At(162, -10), star, kTopLayer, 3);
    r->recordTxt = Anchor(s, root, "recordTxt", At(0, 0));
    return root;
  });
}

engine::Template TipWindow_link(const art::ArtSet& art) {
  const engine::Template label = LabelTemplate(art);
  const std::vector<std::vector<std::string>> contents = {
      {"TAP TWO SAME TILES", "TO LINK THEM"}, {"GEMS BUY HINTS,", "SHUFFLES AND", "THE HAMMER"}};
  std::vector<engine::Template> tips;
  std::vector<int> rows;
  for (const auto& lines : contents) {
    tips.push_back(engine::Template("TipContent", [=](engine::Scene& s, SceneObject* parent) {
      SceneObject* o = s.Create("TipContent", parent);
      // Centres the rows on the object's origin, 26 apart. Three lines give 26, so the rows lie at
      // -26, 0 and 26; two lines give 13, so they lie at -13 and 13.
      const float first = (static_cast<float>(lines.size()) - 1) * 13;
      for (size_t i = 0; i < lines.size(); ++i)
        Text(label, Anchor(s, o, "Row", At(0, -first + 26.0f * i)), lines[i], 1, 0.75f, kTopLayer,
             3);
      return o;
    }));
    // Kept in step with tips: the entry at an index is the number of lines of the tip at that
    // index.
    rows.push_back(static_cast<int>(lines.size()));
  }
  // A flat balloon cut in three: top 45, middle 114 (stretches), bottom 33 design pixels.
  art::PanelStyle style;
  // Top and bottom share one colour because the middle piece is stretched: a gradient would show a
  // step at the cuts. The radius of 20 also stays inside the 45 and 33 high end pieces, so only
  // straight sides are stretched.
  style.top = style.bottom = art::Hex(0x2B6FD6);
  style.border = art::Hex(0xFFFFFF);
  style.radius = 20;
  style.borderWidth = 4;
  const art::TexturePtr box = art::MakePanel(300, 192, style);
  const art::TexturePtr arrow = ArrowPicture(55);
  ButtonSetup closeSetup =
      Round("CloseButton", 44, art::kButtonOrange, art::Icon::kCross, kTopLayer);
  closeSetup.sortingOrder = 3;  // over the balloon's bottom edge
  const engine::Template close = ButtonTemplate(art, closeSetup);
  return engine::Template("TipWindow", [=, &art](engine::Scene& s, SceneObject* parent) {
    SceneObject* root = s.Create("TipWindow", parent);
    TipWIndowsScript* w = root->AddComponent<TipWIndowsScript>();
    w->Tip_link = tips;
    w->Tip_row = rows;
    // The balloon's pieces and the close button hang under this holder, so moving it moves them
    // together without touching the root.
    SceneObject* info = Anchor(s, root, "TipInfo", At(0, 0));
    w->TipInfo = info;
    // All three pieces start at the holder's origin and differ only in their cut. The heights 45,
    // 114 and 33 add up to the picture's 192, and each cut begins where the one before ends, so a
    // new height shifts the cuts after it.
    auto cut = [&](const std::string& name, float y0, float h) {
      SceneObject* o = Piece(s, info, name, At(0, 0), box, kTopLayer, 2);
      o->renderer()->sprite.rect = {0, art::Px(y0), art::Px(300), art::Px(h)};
      return o;
    };
    w->Top_BG = cut("Top_BG", 0, 45);
    w->Center_BG = cut("Center_BG", 45, 114);
    w->Buttom_BG = cut("Buttom_BG", 159, 33);
    w->CloseButton = MakeButton(close, info, At(0, 0), art);
    // The component keeps this template after the factory has returned, so it captures only the
    // arrow texture, by value, and uses its own scene and parent. Order 4 draws the arrow over the
    // balloon at 2 and the close button at 3.
    w->Arrow_link = engine::Template("Arrow", [arrow](engine::Scene& s, SceneObject* parent) {
      SceneObject* o = s.Create("Arrow", parent);
      Picture(*o, arrow, kTopLayer, 4);
      return o;
    });
    return root;
  });
}

// The forms without arguments use the process's art, which also meets the need for an ArtSet that
// outlives the template.
engine::Template PauseWin_link() { return PauseWin_link(art::Art()); }
engine::Template GameOverWin_link() { return GameOverWin_link(art::Art()); }
engine::Template LevelComplete_link() { return LevelComplete_link(art::Art()); }
engine::Template Shop_link() { return Shop_link(art::Art()); }
engine::Template Nomore_link() { return Nomore_link(art::Art()); }
engine::Template ContinueWin_link() { return ContinueWin_link(art::Art()); }
engine::Template LevelTip_link() { return LevelTip_link(art::Art()); }
engine::Template TxtTip_link() { return TxtTip_link(art::Art()); }
engine::Template record_link() { return record_link(art::Art()); }
engine::Template TipWindow_link() { return TipWindow_link(art::Art()); }

// Each window class opens from its template here; the bake takes the pictures of each in turn.
const WindowTemplate<PauseWin> kPauseWin("pause", &PauseWin_link);
// The link functions are overloaded, and the type of the constructor's parameter decides which
// form is meant. These constants are not used by name again in this file; constructing them is
// what counts, so a new window needs a line of its own here.
const WindowTemplate<GameOverWin> kGameOverWin("gameover", &GameOverWin_link);
const WindowTemplate<LevelCompleteWin> kLevelCompleteWin("complete", &LevelComplete_link);
const WindowTemplate<Shop> kShop("shop", &Shop_link);
const WindowTemplate<NoMoreLink> kNoMoreLink("nomore", &Nomore_link);
const WindowTemplate<LevelTipScript> kLevelTip("leveltip", &LevelTip_link);
const WindowTemplate<TxtTip> kTxtTip("txttip", &TxtTip_link);
const WindowTemplate<newRecord> kNewRecord("record", &record_link);
const WindowTemplate<TipWIndowsScript> kTipWindow("tipwindow", &TipWindow_link);
// Opened over the menu at start-up: its pictures load with the menu's.
const WindowTemplate<ContinueWin> kContinueWin("menu", &ContinueWin_link);

}  // namespace templates
