#include "app/GameScene.h"

#include "app/PageDump.h"
#include "content/templates/GameScreenTemplates.h"
#include "content/templates/PageTemplates.h"
#include "game_screen/MainPage.h"

void GameScene::Build(engine::Scene& scene) {
  templates::BuildGameScene(scene, templates::MainPage_link());
  PageDump::Register(scene);
}

void GameScene::KeyPressed(engine::Scene& scene, const std::string& key) {
  if (key != "Escape") return;
  engine::SceneObject* o = scene.Find("MainPage");
  // The pause button's own checks apply: nothing during a link, a dialog or the level tip.
  if (MainPage* page = o ? o->GetComponent<MainPage>() : nullptr) page->PauseHandle();
}
