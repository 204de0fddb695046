/*
 * Publishes the game screen's board and play state as dump sections, and turns a board cell into a
 * world point. Section wraps each reader in a callback that looks up the current scene and its
 * screen anew on every call, so registration needs no scene and keeps working when the scene
 * changes. Screen is the lookup shared by the sections and CellPoint.
 */
#include "app/PlayLoopDump.h"

#include <nlohmann/json.hpp>
#include <string>

#include "board/Tile.h"
#include "engine/driver/DumpSections.h"
#include "game_screen/GameTimer.h"
#include "game_screen/MainPage.h"

namespace {

using Json = nlohmann::json;

Json Cell(const std::optional<CellPair>& c) {
  return c ? Json::array({(*c)[0], (*c)[1]}) : Json(nullptr);
}

// A section of the game screen's state; null while there is none.
void Section(const std::string& key, Json (*read)(const MainPage&)) {
  engine::DumpSections::Register(key, [read] {
    const engine::Scene* scene = engine::Scene::Current();
    const MainPage* page = scene ? PlayLoopDump::Screen(*scene) : nullptr;
    return page ? read(*page) : Json(nullptr);
  });
}

}  // namespace

// Keeps the first match whose object is not marked for destruction, so a screen awaiting removal
// is not taken for its replacement. The walk itself goes on, and later matches are ignored.
MainPage* PlayLoopDump::Screen(const engine::Scene& scene) {
  MainPage* found = nullptr;
  scene.ForEachComponent([&](engine::Component& c) {
    if (auto* p = dynamic_cast<MainPage*>(&c);
        p && !found && c.sceneObject() && !c.sceneObject()->destroyPending())
      found = p;
  });
  return found;
}

std::optional<engine::Vec2> PlayLoopDump::CellPoint(const engine::Scene& scene, int i, int j) {
  const MainPage* page = Screen(scene);
  // Columns run from 0 to xLen - 1 and rows from 0 to yLen - 1; anything else is refused before
  // CellWorld is asked.
  if (!page || i < 0 || j < 0 || i >= page->xLen || j >= page->yLen) return std::nullopt;
  const engine::Vec3 p = page->CellWorld(i, j);
  return engine::Vec2{p.x, p.y};
}

void PlayLoopDump::Register() {
  Section("board", [](const MainPage& p) {
    // Null while a shuffle has the map dropped.
    if (!p.board || p.board->mapData.empty()) return Json(nullptr);
    Json rows = Json::array();
    // The map is stored row by row: in a map 10 wide, column 3 of row 2 is entry 23. The output is
    // an array of rows, so a reader indexes it by row first, then column.
    for (int j = 0; j < p.yLen; ++j) {
      Json row = Json::array();
      for (int i = 0; i < p.xLen; ++i) row.push_back(p.board->mapData[i + j * p.xLen]);
      rows.push_back(std::move(row));
    }
    return rows;
  });
  Section("score", [](const MainPage& p) { return Json(p.score()); });
  Section("tmpScore", [](const MainPage& p) { return Json(p.tmpScore); });
  Section("combo", [](const MainPage& p) { return Json(p.combConut); });
  Section("endCount", [](const MainPage& p) { return Json(p.endCount); });
  Section("timer", [](const MainPage& p) {
    const GameTimer* t = p.gameTimer.get();
    return t ? Json(t->timer()) : Json(nullptr);
  });
  Section("hint", [](const MainPage& p) {
    // A hint is a pair, so one with a single end set is reported as none.
    if (!p.hintA || !p.hintB) return Json(nullptr);
    return Json::array({Cell(p.hintA), Cell(p.hintB)});
  });
  Section("selected", [](const MainPage& p) {
    const Tile* a = p.selectA.get();
    // selectA can still point at a tile that has been removed; that counts as no selection.
    if (!a || a->removed) return Json(nullptr);
    return Json::array({a->xIndex, a->yIndex});
  });
  Section("isGame", [](const MainPage& p) { return Json(p._isGame); });
  Section("isPause", [](const MainPage& p) { return Json(p.isPause); });
  Section("canSelect", [](const MainPage& p) { return Json(p.can_select); });
}
