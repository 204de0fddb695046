#include "app/GameScene.h"

#include "app/DemoScene.h"

// The game's start-up object takes this place once its screens exist; until then the demo scene
// exercises rendering, input and tweens.
void GameScene::Build(engine::Scene& scene) { DemoScene::Build(scene); }
