#pragma once
#include <string>

#include "content/art/ArtColor.h"
#include "content/art/ArtLibrary.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace templates {

// Sorting layers of the windows: the game screen's dialogs, the shop, the banners over them.
inline constexpr const char* kWindowLayer = "window";
inline constexpr const char* kShopLayer = "win";
inline constexpr const char* kBannerLayer = "LevelTip";
inline constexpr const char* kTopLayer = "wintop";

// Design pixels a dialog's shade spans each way: the design area and any spare band a screen of
// another shape shows around it.
inline constexpr float kShadeSpan = 3000;

// The local scale of a shade picture (8 texture pixels are 4 design pixels). Only an evenly
// scaled screen shows a spare band: the stretching fit keeps the shade to the design width and a
// tall screen, since a stretched copy of the whole span costs tens of MiB in the software renderer.
engine::Vec3 ShadeScale();

// The text tip's text numbers.
inline constexpr int kTipNoGems = 0;
inline constexpr int kTipShopLater = 1;

// The pictures the dialogs take only when one is made (the shade behind them, the cross over a
// switch that is off): asked for here so the bake has them.
void DialogPictures();

// Each window on a rounded panel laid out in the 480 x 800 design space, centred on its object;
// the opener makes it a child of the page at the page's origin and calls its init. Each is
// registered as its window class's template (WindowRegistry), which is how the pages open it;
// the versions taking an art set serve the tests.
// PauseWin_link: the pause window (PauseWin).
engine::Template PauseWin_link(const art::ArtSet& art);
engine::Template PauseWin_link();
// GameOverWin_link: the game over window (GameOverWin).
engine::Template GameOverWin_link(const art::ArtSet& art);
engine::Template GameOverWin_link();
// LevelComplete_link: the level complete window (LevelCompleteWin).
engine::Template LevelComplete_link(const art::ArtSet& art);
engine::Template LevelComplete_link();
// Shop_link: the gem offer (Shop).
engine::Template Shop_link(const art::ArtSet& art);
engine::Template Shop_link();
// ContinueWin_link: the offer to continue a saved level (ContinueWin).
engine::Template ContinueWin_link(const art::ArtSet& art);
engine::Template ContinueWin_link();
// Nomore_link: the "No More Link" notice (NoMoreLink).
engine::Template Nomore_link(const art::ArtSet& art);
engine::Template Nomore_link();
// LevelTip_link: the level-start banner (LevelTipScript).
engine::Template LevelTip_link(const art::ArtSet& art);
engine::Template LevelTip_link();
// TxtTip_link: the short text tip (TxtTip) with its text pictures and their widths.
engine::Template TxtTip_link(const art::ArtSet& art);
engine::Template TxtTip_link();
// record_link: the "New Record" badge (newRecord).
engine::Template record_link(const art::ArtSet& art);
engine::Template record_link();
// The help balloon (TipWIndowsScript) with two help contents.
engine::Template TipWindow_link(const art::ArtSet& art);
engine::Template TipWindow_link();

// The title ribbon the dialogs hang over their panel's top edge, w design pixels wide.
art::TexturePtr TitleRibbon(float w, art::Rgba colour);

// The laid-out width in design pixels of a bitmap-font text.
float TextWidth(const art::ArtSet& art, const std::string& text, int style, float scale = 1);

}  // namespace templates
