#pragma once
#include "content/art/DrawPanel.h"
#include "engine/core/Scene.h"

namespace templates {

// The sorting layer of the toast, above every other.
inline constexpr const char* kToastLayer = "Toast";

// The dark pill with a light rim under the game's short messages (the text tip, the toast).
art::PanelStyle TipPillStyle(float radius);
// Makes the toast of the engine's overlay, an object "Toast" (anim::ToastView) drawn in
// kToastLayer at the scene's root.
engine::SceneObject* MakeToast(engine::Scene& scene);
// Asks for the toast's pictures (the bake).
void ToastPictures();

}  // namespace templates
