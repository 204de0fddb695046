#include "content/templates/PopupTemplates.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/art/ArtScale.h"
#include "content/art/Canvas.h"
#include "content/art/DrawButton.h"
#include "content/art/DrawIcons.h"
#include "content/art/DrawPanel.h"
#include "content/art/PictureBook.h"
#include "content/templates/ButtonTemplates.h"
#include "content/templates/FontTemplates.h"
#include "content/templates/WindowTemplates.h"
#include "display/GameButton.h"
#include "display/UFont.h"
#include "engine/core/Scene.h"
#include "platform/FlowAds.h"
#include "platform/UHttp.h"
#include "windows/Popup.h"
#include "windows/PopupRow.h"
#include "windows/WindowRegistry.h"
#include "windows/winImageload.h"

namespace templates {

namespace {

using engine::SceneObject;
using engine::Vec3;

// The popup's layer draws over the cross-promotion banner's, so the banner sits under its shade.
// The picture row's loaded picture draws at order 1 of it, over the panel.
constexpr const char* kPopupLayer = kTopLayer;
constexpr int kShadeOrder = -2, kPanelOrder = -1, kRibbonOrder = 0, kFaceOrder = 2, kInkOrder = 3;

// The rows stack from the popup's origin, which is kColumnX left of their centre line.
constexpr float kColumnX = 110;
constexpr float kPanelWidth = 400, kPanelHeight = 300;
// Row heights (design pixels) and where the panel's edges fall in the first and last rows.
// The thanks message (title, message, bottom) is 200 high, so the popup's lift of half the
// column in whole world units centres it exactly.
constexpr float kTitleRow = 60, kMessageRow = 44, kWideRow = 78, kBottomRow = 96, kPictureRow = 110;
constexpr float kPanelTopAt = 28;  // down from the title row's top: the ribbon's centre line
constexpr float kPanelBottomGap = 6;
constexpr float kBottomButtonAt = 42;  // the bottom button's centre, down from its row's top
// What text may fill: the ribbon's middle, the panel inside its margins, a button's free part.
constexpr float kRibbonWidth = 320, kRibbonText = 280, kMessageText = 340;
constexpr float kWideButton = 300, kWideButtonHeight = 64, kBottomButton = 240,
                kBottomButtonHeight = 60;
constexpr float kButtonPad = 14;  // kept free inside a button's ends around its icon and label

// The captions of each row kind, by title_id.
const std::vector<std::string> kTitles = {"ENJOY PAIRLINK?", "THANK YOU!", "NEW GAME FOR YOU!"};
const std::vector<std::string> kMessages = {"PLEASE RATE US 5 STARS", "WE READ EVERY WORD."};

// A button caption with the face and symbol that go with its answer: the glad answers green,
// the refusal a quiet slate so it does not read as the one to press.
struct ButtonCaption {
  std::string text;
  art::Rgba face;
  std::optional<art::Icon> icon;
};
const art::Rgba kQuietFace = art::Hex(0x8C9AB8);
const std::vector<ButtonCaption> kCenterCaptions = {
    {"I LOVE IT!", art::kButtonGreen, art::Icon::kHeart},
    {"NOT REALLY", kQuietFace, std::nullopt},
    {"LATER", kQuietFace, art::Icon::kClock},
    {"TAKE A LOOK", art::kButtonGreen, art::Icon::kPlay}};
const std::vector<ButtonCaption> kBottomCaptions = {
    {"OK", art::kButtonGreen, art::Icon::kPlay},
    {"NO", kQuietFace, art::Icon::kCross},
    {"CLOSE", art::kButtonOrange, art::Icon::kCross}};

// Local offset, from a row's origin, of a point dx right of the column's centre line and dy down.
Vec3 FromCorner(float dx, float dy) { return {(kColumnX + dx) / 100, -dy / 100, 0}; }

SceneObject* Picture(engine::Scene& s, SceneObject* parent, const char* name,
                     const art::TexturePtr& texture, int order) {
  SceneObject* o = s.Create(name, parent);
  engine::SpriteRenderer& r = o->AddRenderer();
  r.sprite = art::ArtFrame(texture);
  r.sortingLayer = kPopupLayer;
  r.sortingOrder = order;
  return o;
}

// A label of the given style, no wider than `room` design pixels, centred on `holder`.
void Label(const engine::Template& label, const art::ArtSet& art, SceneObject* holder,
           const std::string& text, int style, float scale, float room, int order) {
  const float fit = std::min(scale, scale * room / TextWidth(art, text, style, scale));
  if (SceneObject* l = label.Instantiate(holder)) {
    UFont* f = l->GetComponent<UFont>();
    f->Scale = fit;
    f->init(style, text, kPopupLayer, order);
  }
}

// Title and message captions: a label centred where the row puts its caption, dy design pixels
// lower so it sits in the middle of its band.
std::vector<engine::Template> TextCaptions(const art::ArtSet& art,
                                           const std::vector<std::string>& texts, int style,
                                           float scale, float room, float dy) {
  const engine::Template label = LabelTemplate(art);
  std::vector<engine::Template> out;
  for (const std::string& text : texts)
    out.push_back(engine::Template("Caption", [=, &art](engine::Scene& s, SceneObject* parent) {
      SceneObject* o = s.Create("Caption", parent);
      SceneObject* spot = s.Create("Spot", o);
      spot->SetLocalPosition({0, -dy / 100, 0});
      Label(label, art, spot, text, style, scale, room, kInkOrder);
      return o;
    }));
  return out;
}

// Button captions: they dress the row's button (its face, its symbol at the left end) and centre
// the label in the space beside the symbol, so the row's one button serves every answer.
std::vector<engine::Template> ButtonCaptions(const art::ArtSet& art,
                                             const std::vector<ButtonCaption>& captions,
                                             float width, float height) {
  const engine::Template label = LabelTemplate(art);
  std::vector<engine::Template> out;
  for (const ButtonCaption& c : captions) {
    const art::TexturePtr face = art::MakeButton(width, height, c.face, false);
    const float iconSize = height * 0.58f;
    const art::TexturePtr icon = c.icon ? art::MakeIcon(*c.icon, iconSize) : nullptr;
    const float left = -width / 2 + kButtonPad + (icon ? iconSize + 6 : 0);
    const float right = width / 2 - kButtonPad;
    out.push_back(engine::Template("Caption", [=, &art](engine::Scene& s, SceneObject* parent) {
      SceneObject* o = s.Create("Caption", parent);
      SceneObject* button = parent ? parent->Find("ButtonBG") : nullptr;
      if (!button) return o;
      if (engine::SpriteRenderer* r = button->renderer()) r->sprite.texture = face;
      if (icon) {
        SceneObject* i = Picture(s, button, "Icon", icon, kInkOrder);
        i->SetLocalPosition({(-width / 2 + kButtonPad + iconSize / 2) / 100, 0.02f, 0});
      }
      SceneObject* spot = s.Create("LabelSpot", button);
      spot->SetLocalPosition({(left + right) / 200, 0.02f, 0});
      Label(label, art, spot, c.text, 0, 0.8f, right - left, kInkOrder);
      return o;
    }));
  }
  return out;
}

// The game's window panel cut across the rows: its top under the title's ribbon, a band of its
// straight middle stretched down each inner row, its bottom in the last row.
struct PanelCuts {
  art::TexturePtr panel;
  enum Part { kTop, kMiddle, kBottom };
};

void PanelPiece(engine::Scene& s, SceneObject* row, const art::TexturePtr& panel,
                PanelCuts::Part part, float rowHeight) {
  constexpr float kBand = 20;  // the middle band cut from the panel, stretched to the row
  float y0 = 0, h = 0, top = 0, drawn = 0;
  switch (part) {
    case PanelCuts::kTop:
      y0 = 0, h = rowHeight - kPanelTopAt, top = kPanelTopAt, drawn = h;
      break;
    case PanelCuts::kMiddle:
      y0 = kPanelHeight / 2 - kBand / 2, h = kBand, top = 0, drawn = rowHeight;
      break;
    case PanelCuts::kBottom:
      h = rowHeight - kPanelBottomGap, y0 = kPanelHeight - h, top = 0, drawn = h;
      break;
  }
  SceneObject* o = Picture(s, row, "Panel", panel, kPanelOrder);
  o->renderer()->sprite.rect = {0, art::Px(y0), art::Px(kPanelWidth), art::Px(h)};
  o->SetLocalPosition(FromCorner(0, top + drawn / 2));
  // A stretched band runs a pixel into its neighbours, so no seam shows between the rows.
  if (part == PanelCuts::kMiddle) o->SetLocalScale({1, (drawn + 1) / h, 1});
}

// A screen-wide shade behind the popup that also takes the touches meant for the page below.
art::TexturePtr PopupShade() {
  static const art::TexturePtr t = art::PictureBook::Get("popup shade", [] {
    // Eight by eight pixels are enough because the colour is the same throughout and PopUp_link
    // stretches the picture over the screen.
    art::Canvas c(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) c.Blend(x, y, art::Hex(0x10183A, 0.6f), 1);
    return c.ToTexture("popup_shade");
  });
  return t;
}

template <class Row>
engine::Template RowTemplate(const char* name, float height,
                             std::function<void(engine::Scene&, SceneObject*, Row*)> more) {
  return engine::Template(name, [=](engine::Scene& s, SceneObject* parent) {
    SceneObject* root = s.Create(name, parent);
    Row* row = root->AddComponent<Row>();
    row->height = height;
    more(s, root, row);
    return root;
  });
}

SceneObject* RowButton(const engine::Template& button, SceneObject* row, float dy) {
  SceneObject* b = button.Instantiate(row);
  b->SetLocalPosition(FromCorner(0, dy));
  return b;
}

}  // namespace

engine::Template UHttp_link() {
  return engine::Template("UHttp", [](engine::Scene& s, SceneObject* parent) {
    SceneObject* o = s.Create("UHttp", parent);
    o->AddComponent<UHttp>();
    return o;
  });
}

engine::Template PopUp_link(const art::ArtSet& art) {
  // Flat, so the pieces cut from its top, middle and bottom meet without a step in the shading.
  art::PanelStyle flat;
  flat.top = flat.bottom = art::Hex(0xFFF3D8);
  const art::TexturePtr panel = art::MakePanel(kPanelWidth, kPanelHeight, flat);
  const art::TexturePtr ribbon = TitleRibbon(kRibbonWidth, art::kButtonBlue);

  // The row puts a title's caption (height div 3) x 2 design pixels down and a message's the same
  // way; the captions move on to the ribbon's centre line and the message band's middle.
  const float titleAt = static_cast<float>(static_cast<int>(kTitleRow) / 3) * 2;
  const float messageAt = static_cast<float>(static_cast<int>(kMessageRow) / 3) * 2;
  const auto titles = TextCaptions(art, kTitles, 0, 1, kRibbonText, kPanelTopAt - titleAt);
  const auto messages =
      TextCaptions(art, kMessages, 1, 0.875f, kMessageText, kMessageRow / 2 - messageAt);
  const auto centerCaptions = ButtonCaptions(art, kCenterCaptions, kWideButton, kWideButtonHeight);
  const auto bottomCaptions =
      ButtonCaptions(art, kBottomCaptions, kBottomButton, kBottomButtonHeight);

  ButtonSetup wide;
  wide.objectName = "ButtonBG";
  wide.width = kWideButton;
  wide.height = kWideButtonHeight;
  wide.colour = art::kButtonGreen;
  wide.sortingLayer = kPopupLayer;
  wide.sortingOrder = kFaceOrder;
  wide.onceClick = true;
  wide.Anim_type = 1;
  ButtonSetup bottom = wide;
  bottom.width = kBottomButton;
  bottom.height = kBottomButtonHeight;
  bottom.colour = art::kButtonOrange;
  const engine::Template wideButton = ButtonTemplate(art, wide);
  const engine::Template bottomButton = ButtonTemplate(art, bottom);
  const engine::Template loader = UHttp_link();
  const art::TexturePtr shade = PopupShade();

  const engine::Template wintop_link =
      RowTemplate<wintop>("wintop", kTitleRow, [=](engine::Scene& s, SceneObject* root, wintop* r) {
        r->title = titles;
        PanelPiece(s, root, panel, PanelCuts::kTop, kTitleRow);
        SceneObject* o = Picture(s, root, "Ribbon", ribbon, kRibbonOrder);
        o->SetLocalPosition(FromCorner(0, kPanelTopAt));
      });
  const engine::Template wintopMess_link = RowTemplate<wintopMess>(
      "wintopMess", kMessageRow, [=](engine::Scene& s, SceneObject* root, wintopMess* r) {
        r->message = messages;
        PanelPiece(s, root, panel, PanelCuts::kMiddle, kMessageRow);
      });
  const engine::Template wincenterbutton_link = RowTemplate<wincenterbutton>(
      "wincenterbutton", kWideRow, [=](engine::Scene& s, SceneObject* root, wincenterbutton* r) {
        r->title = centerCaptions;
        PanelPiece(s, root, panel, PanelCuts::kMiddle, kWideRow);
        r->ButtonBG = RowButton(wideButton, root, kWideRow / 2)->GetComponent<GameButton>();
      });
  const engine::Template winButtomButton_link = RowTemplate<winButtomButton>(
      "winButtomButton", kBottomRow, [=](engine::Scene& s, SceneObject* root, winButtomButton* r) {
        r->title = bottomCaptions;
        PanelPiece(s, root, panel, PanelCuts::kBottom, kBottomRow);
        r->ButtonBG = RowButton(bottomButton, root, kBottomButtonAt)->GetComponent<GameButton>();
      });
  const engine::Template winImageload_link = RowTemplate<winImageload>(
      "winImageload", kPictureRow, [=](engine::Scene& s, SceneObject* root, winImageload* r) {
        PanelPiece(s, root, panel, PanelCuts::kMiddle, kPictureRow);
        r->UHttp_link = loader;
        SceneObject* images = s.Create("Images", root);
        images->SetLocalPosition(FromCorner(0, kPictureRow / 2));
        r->Images = images;
      });

  return engine::Template("PopUp", [=](engine::Scene& s, SceneObject* parent) {
    SceneObject* root = s.Create("PopUp", parent);
    Popup* p = root->AddComponent<Popup>();
    p->wintop_link = wintop_link;
    p->wintopMess_link = wintopMess_link;
    p->wincenterbutton_link = wincenterbutton_link;
    p->winButtomButton_link = winButtomButton_link;
    p->winImageload_link = winImageload_link;
    SceneObject* o = Picture(s, root, "Shade", shade, kShadeOrder);
    o->SetLocalScale(ShadeScale());
    o->AddCollider({8 / art::kPixelsPerUnit, 8 / art::kPixelsPerUnit});
    return root;
  });
}

engine::Template FlowAds_link() {
  const engine::Template loader = UHttp_link();
  return engine::Template("FlowAds", [=](engine::Scene& s, SceneObject* parent) {
    SceneObject* root = s.Create("FlowAds", parent);
    FlowAds* banner = root->AddComponent<FlowAds>();
    banner->UHttp_link = loader;
    SceneObject* image = s.Create("Image", root);
    banner->Image = image;
    // Inside the picture object, so hiding the picture takes its touches away too; the touch
    // area is the picture's drawn size.
    SceneObject* area = s.Create("ImageButton", image);
    // The size is read from the banner while it is being built, so a later change to pictureSize
    // does not resize this area.
    area->AddCollider({banner->pictureSize / 100, banner->pictureSize / 100});
    banner->ImageButton = area->AddComponent<GameButton>();
    return root;
  });
}

engine::Template PopUp_link() {
  // Built on the first call and copied afterwards. The page templates call the overload with an
  // art set instead and so make their own.
  static const engine::Template popup = PopUp_link(art::Art());
  return popup;
}

// Opened over the menu at start-up: its pictures load with the menu's.
const WindowTemplate<Popup> kPopup("menu", &PopUp_link);

}  // namespace templates
