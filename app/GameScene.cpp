/*
 * Builds the start-up scene from its template and registers the page dump sections on it; a key
 * press is dropped when its receiver is absent.
 */
#include "app/GameScene.h"

#include "app/PageDump.h"
#include "content/templates/GameScreenTemplates.h"
#include "content/templates/PageTemplates.h"
#include "game_screen/KeyboardPlay.h"

void GameScene::Build(engine::Scene& scene) {
  templates::BuildGameScene(scene, templates::MainPage_link());
  PageDump::Register(scene);
}

void GameScene::KeyPressed(engine::Scene& scene, const std::string& key) {
  engine::SceneObject* o = scene.Find("GameControl");
  if (KeyboardPlay* keys = o ? o->GetComponent<KeyboardPlay>() : nullptr) keys->OnKeyDown(key);
}
