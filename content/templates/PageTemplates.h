#pragma once
#include "content/art/ArtLibrary.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

class GameControl;

namespace templates {

// Sorting of the pages' pictures, back to front in the "Default" layer; the pages lay their
// labels out in "GroundLayer", above all of these.
inline constexpr int kPageBackgroundOrder = 0;
inline constexpr int kPagePanelOrder = 1;
inline constexpr int kPageButtonOrder = 2;  // icons draw one above
inline constexpr int kPageCrossOrder = 5;

// The menu page: background, the title artwork (Icon_Anim: "PAIRLINK" over a few tiles), the
// play, high-score, help and leaderboard buttons, and the bottom row (ButtonIcon) with the
// music and sound switches and the feedback and social-page buttons.
engine::Template MenuPageTemplate(const art::ArtSet& art);
engine::Template MenuPageTemplate();
// The help page: the switches at the top, the help panel (Msg) with its six line holders and
// the power-up icons, the back and play buttons at the bottom.
engine::Template HelpPageTemplate(const art::ArtSet& art);
engine::Template HelpPageTemplate();
// The high-score page: the switches at the top, a trophy and the best score in big digits on a
// panel, the play, back and leaderboard buttons at the bottom.
engine::Template HighPageTemplate(const art::ArtSet& art);
engine::Template HighPageTemplate();

// The Android side of the phone bridge, an object named "AndroidManager".
engine::Template AndroidBridgeTemplate();
// The iPhone side of the phone bridge with its leaderboard holder template.
engine::Template IphoneBridgeTemplate();

// Builds the whole game scene in an empty scene: the sorting layers, the easing curves, the
// sounds (rendered unless the music clip is registered already), the camera with its screen
// fitting, and the root "GameControl" with its sound and music players, the bridge templates
// and the four page templates, mainPage being the game screen's, and the toast (a root object
// after it). The menu shows in the first frame. Answers the controller.
GameControl* BuildGameScene(engine::Scene& scene, const engine::Template& mainPage);

}  // namespace templates
