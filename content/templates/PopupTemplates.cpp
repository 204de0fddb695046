/*
 * Builds the popup with its five kinds of row, the loader object and the advertising banner.
 * PopUp_link works from the parts up: row pictures and captions, then buttons, then one template
 * per row kind, and last a root whose Popup component holds those row templates. Instantiating the
 * popup creates only the root and its shade; a row appears when its own template is instantiated.
 * Rows measure from their top-left corner in design pixels, which FromCorner turns into local
 * positions.
 */
#include "content/templates/PopupTemplates.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "content/art/ArtScale.h"
#include "content/art/Canvas.h"
#include "content/art/DrawButton.h"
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
#include "windows/winImageload.h"

namespace templates {

namespace {

using engine::SceneObject;
using engine::Vec3;

constexpr float kRowWidth = 220;
// Leaves (220 - 196) / 2 = 12 design pixels free at each side of a row.
constexpr float kCaptionWidth = 196;  // what a caption may fill of a row

// The captions of each row kind, by title_id.
const std::vector<std::string> kTitles = {"ENJOY PAIRLINK?", "THANK YOU!", "NEW GAME FOR YOU!"};
// A caption's place in its list is its id, so a new text belongs at the end; inserting one earlier
// would shift the ids after it.
const std::vector<std::string> kMessages = {"PLEASE RATE US 5 STARS", "WE READ EVERY WORD."};
const std::vector<std::string> kCenterCaptions = {"I LOVE IT!", "NOT REALLY", "LATER",
                                                  "TAKE A LOOK"};
const std::vector<std::string> kBottomCaptions = {"OK", "NO", "CLOSE"};

// Local offset, from a row's top-left corner, of a point dx right of its centre and dy down.
Vec3 FromCorner(float dx, float dy) { return {(kRowWidth / 2 + dx) / 100, -dy / 100, 0}; }

// Adds the renderer to an object the caller has already made. The orders used in this layer are -1
// for the shade, 1 for row backgrounds, 2 for buttons, 3 for titles and messages and 4 for button
// captions, so a caption stays readable on its button.
void Picture(SceneObject& o, const art::TexturePtr& texture, int order) {
  engine::SpriteRenderer& r = o.AddRenderer();
  r.sprite = art::ArtFrame(texture);
  r.sortingLayer = kTopLayer;
  r.sortingOrder = order;
}

// Each caption is a label scaled to fit a row, made when the row asks for it.
std::vector<engine::Template> Captions(const art::ArtSet& art,
                                       const std::vector<std::string>& texts, int style,
                                       float scale, int order) {
  const engine::Template label = LabelTemplate(art);
  std::vector<engine::Template> out;
  for (const std::string& text : texts) {
    // Text too wide for the row shrinks in proportion and shorter text keeps the wanted scale, as
    // min never enlarges. At scale 0.5 a text 245 wide gets 0.5 * 196 / 245 = 0.4.
    const float fit = std::min(scale, scale * kCaptionWidth / TextWidth(art, text, style, scale));
    // The capture copies the text even though the loop variable is a reference, so the template
    // does not depend on the list it came from.
    out.push_back(engine::Template("Caption", [=](engine::Scene& s, SceneObject* parent) {
      SceneObject* o = s.Create("Caption", parent);
      // Without a label object the row still gets its Caption object, only with nothing on it.
      if (SceneObject* l = label.Instantiate(o)) {
        UFont* f = l->GetComponent<UFont>();
        f->Scale = fit;
        f->init(style, text, kTopLayer, order);
      }
      return o;
    }));
  }
  return out;
}

// A row's background: a band across the column with the column's side edges, and its top or
// bottom edge when it is the first or last row, so stacked rows read as one panel.
art::TexturePtr RowPicture(float height, art::Rgba top, art::Rgba bottom, bool topEdge,
                           bool bottomEdge) {
  // The key spells out what the painting depends on, so rows share a picture only when they look
  // the same. Alpha is left out because the fill is painted opaque. A new argument that changes
  // the look must go into the key too, or one row could be given another's picture.
  char key[160];
  std::snprintf(key, sizeof key, "popup row %g %.3f %.3f %.3f %.3f %.3f %.3f %d %d", height, top.r,
                top.g, top.b, bottom.r, bottom.g, bottom.b, topEdge, bottomEdge);
  return art::PictureBook::Get(key, [=] {
    const int w = static_cast<int>(art::Px(kRowWidth)), h = static_cast<int>(art::Px(height));
    const int edge = static_cast<int>(art::Px(3));
    const art::Rgba line = art::Hex(0x9A5628);
    art::Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
      const float t = h > 1 ? static_cast<float>(y) / (h - 1) : 0;
      const art::Rgba fill{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                           top.b + (bottom.b - top.b) * t, 1};
      for (int x = 0; x < w; ++x) {
        const bool border =
            x < edge || x >= w - edge || (topEdge && y < edge) || (bottomEdge && y >= h - edge);
        c.Blend(x, y, border ? line : fill, 1);
      }
    }
    return c.ToTexture("popup_row");
  });
}

// The row's background, height design pixels high, across the row.
void Background(engine::Scene& s, SceneObject* row, const art::TexturePtr& panel, float height) {
  SceneObject* o = s.Create("Background", row);
  // The row's origin is its corner but the picture is placed by its centre, so it moves half a row
  // right and down: 1.1 and -0.2 units for a height of 40.
  o->SetLocalPosition(FromCorner(0, height / 2));
  Picture(*o, panel, 1);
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

// The frame shared by all row kinds: component, height and background first, then more adds what
// differs, once per instance. A null panel or an empty more is skipped. The name is captured as a
// bare pointer, so it must outlive the template, as a string literal does.
template <class Row>
engine::Template RowTemplate(const char* name, const art::TexturePtr& panel, float height,
                             std::function<void(engine::Scene&, SceneObject*, Row*)> more) {
  return engine::Template(name, [=](engine::Scene& s, SceneObject* parent) {
    SceneObject* root = s.Create(name, parent);
    Row* row = root->AddComponent<Row>();
    row->height = height;
    if (panel) Background(s, root, panel, height);
    if (more) more(s, root, row);
    return root;
  });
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
  const art::Rgba cream = art::Hex(0xFFF6DF), sand = art::Hex(0xF9DDA4);
  const art::TexturePtr top =
      RowPicture(42, art::Shade(art::kButtonBlue, 0.2f), art::kButtonBlue, true, false);
  const art::TexturePtr body = RowPicture(40, cream, cream, false, false);
  const art::TexturePtr wide = RowPicture(35, cream, cream, false, false);
  const art::TexturePtr picture = RowPicture(80, cream, cream, false, false);
  const art::TexturePtr bottom = RowPicture(40, cream, sand, false, true);

  const auto titles = Captions(art, kTitles, 0, 0.62f, 3);
  const auto messages = Captions(art, kMessages, 1, 0.8f, 3);
  const auto centerCaptions = Captions(art, kCenterCaptions, 0, 0.5f, 4);
  const auto bottomCaptions = Captions(art, kBottomCaptions, 0, 0.5f, 4);

  ButtonSetup green;
  green.objectName = "ButtonBG";
  green.width = 180;
  green.height = 30;
  green.colour = art::kButtonGreen;
  green.sortingLayer = kTopLayer;
  green.sortingOrder = 2;
  green.onceClick = true;
  // Copied once green is complete, so orange shares its height, layer, order and click setting; a
  // change to green above this line reaches both buttons.
  ButtonSetup orange = green;
  orange.width = 120;
  orange.colour = art::kButtonOrange;
  const engine::Template greenButton = ButtonTemplate(art, green);
  const engine::Template orangeButton = ButtonTemplate(art, orange);
  const engine::Template loader = UHttp_link();
  const art::TexturePtr shade = PopupShade();

  // Each height is given twice, here and to RowPicture above, and the two must agree, or the
  // background would be centred for the wrong height.
  const engine::Template wintop_link = RowTemplate<wintop>(
      "wintop", top, 42, [=](engine::Scene&, SceneObject*, wintop* r) { r->title = titles; });
  const engine::Template wintopMess_link = RowTemplate<wintopMess>(
      "wintopMess", body, 40,
      [=](engine::Scene&, SceneObject*, wintopMess* r) { r->message = messages; });
  const engine::Template wincenterbutton_link = RowTemplate<wincenterbutton>(
      "wincenterbutton", wide, 35, [=](engine::Scene&, SceneObject* root, wincenterbutton* r) {
        r->title = centerCaptions;
        SceneObject* b = greenButton.Instantiate(root);
        // Half of the row's 35 centres the button; the bottom row uses 20 of 40 and the image row
        // 40 of 80 in the same way.
        b->SetLocalPosition(FromCorner(0, 17.5f));
        r->ButtonBG = b->GetComponent<GameButton>();
      });
  const engine::Template winButtomButton_link = RowTemplate<winButtomButton>(
      "winButtomButton", bottom, 40, [=](engine::Scene&, SceneObject* root, winButtomButton* r) {
        r->title = bottomCaptions;
        SceneObject* b = orangeButton.Instantiate(root);
        b->SetLocalPosition(FromCorner(0, 20));
        r->ButtonBG = b->GetComponent<GameButton>();
      });
  const engine::Template winImageload_link = RowTemplate<winImageload>(
      "winImageload", picture, 80, [=](engine::Scene& s, SceneObject* root, winImageload* r) {
        r->UHttp_link = loader;
        // An empty holder at the row's centre, with no renderer of its own when the row is
        // created.
        SceneObject* images = s.Create("Images", root);
        images->SetLocalPosition(FromCorner(0, 40));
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
    SceneObject* o = s.Create("Shade", root);
    Picture(*o, shade, -1);
    // 8 texture pixels are 4 design pixels: cover the design width and any taller screen.
    o->SetLocalScale({480.0f / 4 + 2, 1200.0f / 4, 1});
    // This is the picture's size before scaling. The object's scale of 122 by 300 then stretches
    // shade and touch area alike, to 488 by 1200 design pixels.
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

}  // namespace templates
