#include "display/ScreenAdaptation.h"

#include "display/CoordinateSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/StateRegistry.h"
#include "engine/platform/Device.h"
#include "engine/store/Settings.h"

float ScreenAdaptation::width = 480.0f;
float ScreenAdaptation::height = 800.0f;
float ScreenAdaptation::clip_height = 0.0f;
float ScreenAdaptation::maxRatio = 0.68f;
// Back to the start values whenever all process-wide state is reset.
const engine::StateReset kScreenAdaptationReset(&ScreenAdaptation::Reset);

void ScreenAdaptation::Reset() {
  width = 480.0f;
  height = 800.0f;
  clip_height = 0.0f;
  maxRatio = 0.68f;
}

void ScreenAdaptation::Adaptation() {
  if (Adapted) return;
  Adapted = true;
  engine::Camera& camera = scene().camera();
  const float W = width;
  const float H = height;
  const float screenW = static_cast<float>(engine::Device::ScreenWidth());
  const float screenH = static_cast<float>(engine::Device::ScreenHeight());
  // An unknown screen size would give the camera a NaN shape: keep the design shape instead.
  const float r = screenW > 0 && screenH > 0 ? screenW / screenH : W / H;
  if (engine::Settings::IsOn(kKeepProportions)) {
    // The camera shows the screen's shape around the design area: its full width on a taller
    // screen, its full height on a wider one; the spare band shows what lies beyond it.
    camera.aspect = r;
    camera.orthographicSize = (W / H >= r ? W / r : H) / 100.0f * 0.5f;
    SyncCamera();
    return;
  }
  if (W / H >= r) {
    camera.aspect = W / H;
    SyncCamera();
    return;
  }
  const float ClipH = r > maxRatio ? W / maxRatio : W * screenH / screenW;
  camera.orthographicSize = ClipH / 100.0f * 0.5f;
  camera.aspect = W / ClipH;
  clip_height = (H - ClipH) * 0.5f / 100.0f;
  CoordinateSystem::Reinit(W, ClipH);
  MoveBy(&gameObject(), clip_height);
  SyncCamera();
}

void ScreenAdaptation::LateUpdate() { SyncCamera(); }

void ScreenAdaptation::SyncCamera() {
  const engine::Vec3 p = gameObject().position();
  engine::Camera& camera = scene().camera();
  // Only x and y follow; the camera keeps its own z.
  camera.position.x = p.x;
  camera.position.y = p.y;
}
