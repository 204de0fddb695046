/*
 * Offers the game screen's board and play state as dump sections, and turns a board cell into a
 * world point. Each section looks up the current scene and its game screen anew when it is read,
 * so nothing here holds a pointer to either between reads.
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
  // Only the function pointer is captured, so it stays usable after Section returns; a reader must
  // therefore be a lambda without captures.
  engine::DumpSections::Register(key, [read] {
    const engine::Scene* scene = engine::Scene::Current();
    const MainPage* page = scene ? PlayLoopDump::Screen(*scene) : nullptr;
    return page ? read(*page) : Json(nullptr);
  });
}

}  // namespace

MainPage* PlayLoopDump::Screen(const engine::Scene& scene) {
  MainPage* found = nullptr;
  scene.ForEachComponent([&](engine::Component& c) {
    // The walk goes on after a match, so the test on found keeps the first one. A screen waiting
    // to be destroyed is passed over, which lets its successor be found while both exist.
    if (auto* p = dynamic_cast<MainPage*>(&c);
        p && !found && c.sceneObject() && !c.sceneObject()->destroyPending())
      found = p;
  });
  return found;
}

std::optional<engine::Vec2> PlayLoopDump::CellPoint(const engine::Scene& scene, int i, int j) {
  const MainPage* page = Screen(scene);
  // The bounds are tested before CellWorld is asked, and a missing screen gives the same empty
  // result as a bad cell.
  if (!page || i < 0 || j < 0 || i >= page->play.xLen || j >= page->play.yLen) return std::nullopt;
  const engine::Vec3 p = page->play.CellWorld(i, j);
  return engine::Vec2{p.x, p.y};
}

void PlayLoopDump::Register() {
  Section("board", [](const MainPage& p) {
    // Null while a shuffle has the map dropped.
    if (!p.play.board || p.play.board->mapData.empty()) return Json(nullptr);
    Json rows = Json::array();
    // The map is one flat list, row after row, and the output has one array per row j. With rows
    // of 10, cell (3, 2) is entry 3 + 2 * 10 = 23.
    for (int j = 0; j < p.play.yLen; ++j) {
      Json row = Json::array();
      for (int i = 0; i < p.play.xLen; ++i)
        row.push_back(p.play.board->mapData[i + j * p.play.xLen]);
      rows.push_back(std::move(row));
    }
    return rows;
  });
  Section("score", [](const MainPage& p) { return Json(p.score()); });
  Section("tmpScore", [](const MainPage& p) { return Json(p.tmpScore); });
  Section("combo", [](const MainPage& p) { return Json(p.play.combConut); });
  Section("endCount", [](const MainPage& p) { return Json(p.play.endCount); });
  Section("timer", [](const MainPage& p) {
    const GameTimer* t = p.gameTimer.get();
    // Null sets a missing timer apart from one that reads 0.
    return t ? Json(t->timer()) : Json(nullptr);
  });
  Section("hint", [](const MainPage& p) {
    // A hint is a pair, so one end alone is reported as none.
    if (!p.play.hintA || !p.play.hintB) return Json(nullptr);
    return Json::array({Cell(p.play.hintA), Cell(p.play.hintB)});
  });
  Section("selected", [](const MainPage& p) {
    const Tile* a = p.play.selectA.get();
    // A tile already removed can still be referred to here; it counts as no selection.
    if (!a || a->removed) return Json(nullptr);
    return Json::array({a->xIndex, a->yIndex});
  });
  Section("isGame", [](const MainPage& p) { return Json(p.play._isGame); });
  Section("isPause", [](const MainPage& p) { return Json(p.play.isPause); });
  Section("canSelect", [](const MainPage& p) { return Json(p.play.can_select); });
}
