/*
 * Builds a tile that behaves like a real one but needs no artwork: its pictures are empty named
 * objects, so a test can tell by name which one the Tile component chose.
 */
#pragma once
#include <string>
#include <vector>

#include "board/Tile.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

// The smallest tile template: a collider of the cell and 23 bare picture objects "pic<type>".
inline engine::Template TestTileTemplate() {
  std::vector<engine::Template> pictures;
  for (int k = 0; k < 23; ++k)
    pictures.emplace_back("pic", [k](engine::Scene& scene, engine::SceneObject* parent) {
      return scene.Create("pic" + std::to_string(k), parent);
    });
  // The list is captured by value because the template outlives this call.
  return engine::Template("tile", [pictures](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create("tile", parent);
    o->AddCollider({0.56f, 0.56f});
    engine::SceneObject* look = scene.Create("look", o);
    // Inactive at first, like the highlight of an unselected tile.
    look->SetActive(false);
    Tile* tile = o->AddComponent<Tile>();
    tile->bgs = pictures;
    tile->SelectedLook = look;
    return o;
  });
}
