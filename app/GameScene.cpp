#include "app/GameScene.h"

#include "content/templates/GameScreenTemplates.h"
#include "content/templates/PageTemplates.h"

void GameScene::Build(engine::Scene& scene) {
  templates::BuildGameScene(scene, templates::MainPage_link());
}
