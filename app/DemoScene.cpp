/*
 * Builds the demo from plain rectangles given in 480 x 800 design pixels, then adds a spinner, a
 * tween and a button to three of them.
 */
#include "app/DemoScene.h"

#include "app/DemoButton.h"
#include "app/DemoSpinner.h"
#include "engine/tween/Tween.h"

using engine::Color;
using engine::SceneObject;

namespace {

// A solid rectangle of w x h design pixels centred on design point (x, y).
SceneObject* Rectangle(engine::Scene& scene, const char* name, float x, float y, float w, float h,
                       Color color, const char* layer, int order = 0) {
  SceneObject* o = scene.Create(name);
  // 100 pixels make one unit, the origin is the screen's centre and y is flipped: (240, 620)
  // becomes (0, -2.2).
  o->SetPosition({x / 100 - 2.4f, 4 - y / 100, 0});
  auto& r = o->AddRenderer();
  r.sprite.rect = {0, 0, w, h};
  r.color = color;
  r.sortingLayer = layer;
  r.sortingOrder = order;
  return o;
}

}  // namespace

void DemoScene::Build(engine::Scene& scene) {
  scene.SetSortingLayers(
      {"Default", "GroundLayer", "Effect", "window", "win", "LevelTip", "wintop", "FlowAd"});
  Rectangle(scene, "Background", 240, 400, 480, 800, {0.11f, 0.14f, 0.2f, 1}, "Default");
  Rectangle(scene, "Panel", 240, 260, 420, 330, {0.2f, 0.38f, 0.62f, 1}, "GroundLayer");
  SceneObject* spinner =
      Rectangle(scene, "Spinner", 170, 250, 130, 130, {0.92f, 0.3f, 0.25f, 0.85f}, "Effect");
  spinner->SetLocalRotation(30);
  spinner->AddComponent<DemoSpinner>(45.0f);
  // It shares the Effect layer with the overlapping spinner, so its order of 1 ranks the two.
  Rectangle(scene, "Glass", 300, 300, 150, 150, {1, 0.85f, 0.2f, 0.5f}, "Effect", 1);
  SceneObject* grower =
      Rectangle(scene, "Grower", 240, 470, 300, 24, {0.5f, 0.9f, 0.6f, 1}, "Effect");
  // The width grows from nothing at full height, from 0.2 s to 1.0 s.
  engine::Tween::ScaleFrom(*grower,
                           {{"scale", engine::Vec3{0, 1, 1}}, {"time", 0.8f}, {"delay", 0.2f}});

  SceneObject* button =
      Rectangle(scene, "DemoButton", 240, 620, 240, 90, {0.25f, 0.72f, 0.35f, 1}, "window");
  // In world units, matching the 240 x 90 pixel rectangle.
  button->AddCollider({2.4f, 0.9f});
  button->AddComponent<DemoButton>();
}
