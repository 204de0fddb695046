/*
 * Runs a table of single changes against a scene with one sprite and compares the value Look
 * returns before and after each of them. Every row starts from reset state with its own Scene and
 * Renderer, so no row sees what another one did. Within a row the order matters: a frame runs,
 * Look is read, the change is applied, a second frame runs and Look is read again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/CleanState.h"
#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// The window presents a frame only when Look changes: every change a player could see must change
// it, and a frame in which nothing moved must not.
TEST(RendererLook, ChangesExactlyWhenThePictureWould) {
  struct Case {
    const char* what;
    std::function<void(Scene&, SceneObject&)> change;
    // False only for the row that changes nothing. That row still runs the second frame, so it
    // fails if Look takes in something that merely advances with time.
    bool seen;
  };
  const Case cases[] = {
      {"a frame where nothing moved", [](Scene&, SceneObject&) {}, false},
      {"a sprite moved",
       [](Scene&, SceneObject& o) {
         o.SetPosition({0.5f, 0, 0});
       },
       true},
      {"a sprite scaled",
       [](Scene&, SceneObject& o) {
         o.SetLocalScale({1.1f, 1, 1});
       },
       true},
      {"a sprite turned", [](Scene&, SceneObject& o) { o.SetRotation(5); }, true},
      {"a sprite faded", [](Scene&, SceneObject& o) { o.renderer()->color.a = 0.5f; }, true},
      {"its material tinted",
       [](Scene&, SceneObject& o) {
         o.renderer()->materialColor = {1, 0, 0, 1};
       },
       true},
      {"another part of its picture",
       [](Scene&, SceneObject& o) {
         o.renderer()->sprite.rect = {0, 0, 4, 4};
       },
       true},
      {"another picture",
       [](Scene&, SceneObject& o) {
         // Both the Texture object and its contents are new here: 8 x 8 pixels of 4 bytes, 256
         // bytes in all, each 255.
         auto t = std::make_shared<Texture>();
         t->width = t->height = 8;
         t->rgba.assign(8 * 8 * 4, 255);
         o.renderer()->sprite.texture = t;
       },
       true},
      {"a sprite hidden", [](Scene&, SceneObject& o) { o.SetActive(false); }, true},
      {"a new sprite",
       [](Scene& s, SceneObject&) {
         s.Create("new")->AddRenderer().sprite.rect = {0, 0, 5, 5};
       },
       true},
      {"the camera moved", [](Scene& s, SceneObject&) { s.camera().position.x = 1; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetAllState();
    Scene scene;
    SceneObject* o = scene.Create("sprite");
    o->AddRenderer().sprite.rect = {0, 0, 10, 10};
    Renderer renderer(48, 80);
    // A frame runs before the first reading too, so both readings follow a frame of the same
    // length and the change is what lies between them.
    scene.Frame(1.0 / 60);
    const uint64_t before = renderer.Look(scene);
    c.change(scene, *o);
    scene.Frame(1.0 / 60);
    EXPECT_EQ(renderer.Look(scene) != before, c.seen);
  }
}

}  // namespace
