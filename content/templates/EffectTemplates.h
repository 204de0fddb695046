#pragma once
#include <vector>

#include "content/anim/SparkleBurst.h"
#include "content/art/ArtLibrary.h"
#include "engine/core/Template.h"

namespace templates {

// Effects draw in this sorting layer, above the tiles.
inline constexpr const char* kEffectLayer = "Effect";
inline constexpr int kStarOrder = 10;
inline constexpr int kFlyScoreOrder = 20;
inline constexpr int kComboTipOrder = 30;
inline constexpr int kTrailOrder = 15;
inline constexpr int kRowBlastOrder = 16;
inline constexpr int kSparkOrder = 25;

// StarObj: one gold star of the hint's ring (a Star_Small).
engine::Template Star_Small_link();
// The hint's star ring (Effect_StarRadius) with its star template; the creator places it.
engine::Template StarRadius_link();

// FlyScore_link: a flying score (FlyScore_style) with a soft glow, its flight timer template
// and a centred five-digit counter of the score digits as Txt.
engine::Template FlyScore_link(const art::ArtSet& art);
engine::Template FlyScore_link();
// A popping score (PopScore_style) with the same digits and glow.
engine::Template PopScore_link(const art::ArtSet& art);
engine::Template PopScore_link();

// EffectTxt_link: the combo count (ComboTxt), its digits left aligned at the tip's number place.
engine::Template ComboTxt_link(const art::ArtSet& art);
engine::Template ComboTxt_link();
// Comobtip_link: the combo tip (EffectTip) with the "COMBO x" banner, its dismiss timer template
// and EffectTxt_link.
engine::Template Comobtip_link(const art::ArtSet& art);
engine::Template Comobtip_link();

// The pictures of the removal bursts: a flash, a ring, a twinkle and the effect star.
const anim::BurstPictures& BurstPictures();
// The look of the burst where a tile was removed: 0.5 s of sparkles round one ring.
anim::BurstStyle ClearBurstStyle();
// The look of a bigger blast: two rings and falling sparkles, 1.2 s.
anim::BurstStyle ExplosionBurstStyle();
// clearAnim_link: a clearAnim holder with the 0.5 s sparkle burst.
engine::Template clearAnim_link();
// A RemoveExplision holder with the bigger blast; it lasts 1.5 s.
engine::Template RemoveExplision_link();

// Sizes of the link trail's head picture and of the row blast's flash, design pixels.
inline constexpr float kTrailHeadLength = 120;
inline constexpr float kTrailHeadHeight = 36;
inline constexpr float kRowFlashLength = 240;
inline constexpr float kRowFlashHeight = 56;

// The spark pictures of Effect_starDis.Bg by "Type": 0 a white twinkle, 1 a gold star, 2 a
// blue glow.
std::vector<engine::Template> SparkPictures();
// StarDis_link: a spark (Effect_starDis) with its pictures; the creator places and inits it.
engine::Template StarDis_link();
// The trail head: its pivot is the head's centre, so turning it swings the tail behind it.
engine::Template TrailHead_link();
// TrailLine_Link: the trail object (TrailLine_style) with its head and spark templates.
engine::Template TrailLine_link();
// A link trail (TrailLine1) with its timer and trail object templates.
engine::Template TrailLine1_link();
// The row blast's flash picture (a Sprite, for its alpha).
engine::Template RowBomb_BG_link();
// A row blast (Effect_RowBomb) with its timer, flash and spark templates.
engine::Template RowBomb_link();

}  // namespace templates
