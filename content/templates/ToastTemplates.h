#pragma once
#include "content/art/DrawPanel.h"
#include "engine/core/Template.h"

namespace templates {

// The sorting layer of the toast, above every other.
inline constexpr const char* kToastLayer = "Toast";

// The dark pill with a light rim under the game's short messages (the text tip, the toast).
art::PanelStyle TipPillStyle(float radius);
// The toast of the engine's overlay as an object "Toast" (anim::ToastView) drawn in kToastLayer:
// make one at the scene's root.
engine::Template Toast_link();

}  // namespace templates
