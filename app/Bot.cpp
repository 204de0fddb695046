#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <ostream>

#include "board/BoardModel.h"
#include "board/HammerScript.h"
#include "board/Level.h"
#include "board/Tile.h"
#include "data/GameConfig.h"
#include "display/GameButton.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "game_screen/GameTimer.h"
#include "game_screen/MainPage.h"
#include "pages/GameControl.h"
#include "pages/MenuPage.h"

using engine::SceneObject;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// Depth first, the object itself before its children. An inactive or dying object hides its whole
// subtree, so a button in a closing window is not found.
SceneObject* FindBelow(SceneObject* o, const std::string& name) {
  if (!o || !o->activeSelf() || o->destroyPending()) return nullptr;
  if (o->name() == name) return o;
  for (size_t i = 0; i < o->childCount(); ++i)
    if (SceneObject* found = FindBelow(o->child(i), name)) return found;
  return nullptr;
}

SceneObject* ObjectOf(const engine::Ref<GameButton>& b) { return b ? &b->gameObject() : nullptr; }

// Another tile of the same picture that a route joins to the cell, or none.
std::optional<CellPair> PartnerOf(const BoardModel& board, CellPair a) {
  // A negative type is an empty cell, which has no partner. Playable cells run from 1 to xNum and
  // yNum inclusive.
  const int type = board.GetMapXY(a[0], a[1]);
  if (type < 0) return std::nullopt;
  for (int j = 1; j <= board.yNum; ++j)
    for (int i = 1; i <= board.xNum; ++i)
      if ((i != a[0] || j != a[1]) && board.GetMapXY(i, j) == type &&
          board.isLinkable(a[0], a[1], i, j))
        return CellPair{i, j};
  return std::nullopt;
}

// The tile to hammer: one whose removal with its partner leaves a pair to link, else the first.
Tile* HammerTarget(MainPage& p) {
  Tile* first = nullptr;
  for (Tile* t : p.play.Tiles()) {
    if (t->removed) continue;
    Tile* partner = p.play.GetAnotherTile(*t);
    if (!partner) continue;
    if (!first) first = t;
    BoardModel after;
    after.mapData = p.play.board->mapData;
    after.mapData[t->xIndex + t->yIndex * after.xLen] = -1;
    after.mapData[partner->xIndex + partner->yIndex * after.xLen] = -1;
    if (p.play.endCount <= 2 || after.getLink()) return t;
  }
  return first;
}

}  // namespace

Bot::Bot(engine::Scene& scene, int levels, double pace, double step, std::ostream& out)
    : scene_(scene),
      levels_(levels),
      paceFrames_(pace > 0 ? int(std::ceil(pace / step - 1e-9)) : 0),
      holdFrames_(std::max(0, int(std::ceil(kSettleSeconds / step - 1e-9)) - 1)),
      out_(out) {}

std::string Bot::Line(const LevelResult& r) {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "level %d %s: score %d, time left %.1f, links %d, combos %d, shuffles %d, "
                "power-ups %d",
                r.level, r.cleared ? "cleared" : "lost", r.score, r.timeLeft, r.links, r.combos,
                r.shuffles, r.powerUps);
  return buf;
}

std::string Bot::Status() const { return status_; }

// The controller is cached, and the scene is searched again only when the reference no longer
// yields one. The first match wins, as the walk goes on over the remaining components.
GameControl* Bot::Control() {
  if (auto* c = dynamic_cast<GameControl*>(control_.get())) return c;
  GameControl* found = nullptr;
  scene_.ForEachComponent([&](engine::Component& c) {
    if (!found) found = dynamic_cast<GameControl*>(&c);
  });
  control_ = found;
  return found;
}

// With 24 pacing frames, a tap sends Down in one Tick and Up in the next, then 24 Ticks pass idle
// before Decide runs again. Observe still runs in those Ticks, so a level that ends meanwhile is
// noticed.
void Bot::Tick() {
  if (finished_) return;
  if (GameControl* c = Control())
    if (SceneObject* view = c->CurGameView.get())
      if (MainPage* page = view->GetComponent<MainPage>()) Observe(*page);
  // Observe may just have recorded the last level, and no touch may follow that.
  if (finished_) return;
  if (wait_ > 0) {
    --wait_;
    return;
  }
  if (touches_.empty()) Decide();
  if (touches_.empty()) return;
  Touch t = touches_.front();
  touches_.pop_front();
  scene_.QueueTouch(t.phase, t.world);
  wait_ = t.waitAfter;
}

void Bot::Observe(MainPage& page) {
  if (!inLevel_) {
    if (!page.play.curLevel || !page.play._isGame || page.play.isGameEnd ||
        page.LevelComplete_Obj || page.GameOverWin_Obj)
      return;
    cur_ = LevelResult{};
    cur_.level = page.play.curLevel->levelNum;
    inLevel_ = true;
    deadShown_ = false;
  } else if (page.play.curLevel && page.play.curLevel->levelNum != cur_.level) {
    // The next level came without a level-complete window to see.
    Record(page, true);
    return;
  }
  if (touches_.empty() && endCountBefore_ >= 0) {
    if (page.play.endCount < endCountBefore_) {
      ++cur_.links;
      if (page.play.combConut >= 2) ++cur_.combos;
    }
    endCountBefore_ = -1;
  }
  if (touches_.empty() && gemsBefore_ >= 0) {
    if (GameConfig::GEMNUM < gemsBefore_) {
      ++cur_.powerUps;
      if (refreshing_) ++cur_.shuffles;
    }
    gemsBefore_ = -1;
    refreshing_ = false;
  }
  const bool dead = bool(page.NomoreObj);
  if (dead && !deadShown_) ++cur_.shuffles;
  deadShown_ = dead;
  if (page.LevelComplete_Obj)
    Record(page, true);
  else if (page.play.isGameEnd || page.GameOverWin_Obj)
    Record(page, false);
}

// Pending pairs and saved counts are dropped so that nothing carries over into the next level's
// tally. Without a timer the time left stays 0.
void Bot::Record(MainPage& page, bool cleared) {
  cur_.cleared = cleared;
  cur_.score = page.tmpScore;
  if (GameTimer* t = page.gameTimer.get()) cur_.timeLeft = t->timer();
  inLevel_ = false;
  pair_.reset();
  endCountBefore_ = gemsBefore_ = -1;
  results_.push_back(cur_);
  out_ << Line(cur_) << '\n';
  out_.flush();
  if (int(results_.size()) >= levels_) Finish();
}

void Bot::Finish() {
  finished_ = true;
  touches_.clear();
  int cleared = 0, links = 0, combos = 0, shuffles = 0, powerUps = 0;
  for (const LevelResult& r : results_) {
    cleared += r.cleared;
    links += r.links;
    combos += r.combos;
    shuffles += r.shuffles;
    powerUps += r.powerUps;
  }
  char buf[320];
  // Scores of a game add up level by level, so the best one is the largest seen.
  int best = 0;
  for (const LevelResult& r : results_) best = std::max(best, r.score);
  std::snprintf(buf, sizeof buf,
                "autoplay: %d levels, %d cleared, %d lost; best score %d; links %d, combos %d, "
                "shuffles %d, power-ups %d; %.1f s of game time",
                int(results_.size()), cleared, int(results_.size()) - cleared, best, links, combos,
                shuffles, powerUps, engine::Clock::Now());
  out_ << buf << '\n';
  out_.flush();
  status_ = "finished";
}

void Bot::Tap(Vec2 world) {
  // Held for 1/60 s of game time as at the default step: a button pressed for a much shorter
  // time hardly moves, looks settled again within 0.1 s, and the bot's next tap came before the
  // window's leaving began, starting it over (a level-complete window stayed 145 s at 0.0008).
  touches_.push_back({TouchPhase::Down, world, holdFrames_});
  touches_.push_back({TouchPhase::Up, world, paceFrames_});
}

bool Bot::TapObject(SceneObject* o) {
  if (!o || !o->collider()) return false;
  Tap(o->TransformPoint(o->collider()->offset));
  return true;
}

void Bot::TapSettled(SceneObject* o) {
  if (!o || !o->collider()) return;
  Vec2 at = o->TransformPoint(o->collider()->offset);
  // A window still sliding or growing in would take the tap somewhere else. Still is measured
  // in game time, not frames: at a small --step a moving window moves less than the tolerance
  // from one frame to the next.
  const bool moved = !settleSeen_ || std::abs(at.x - settleAt_.x) >= 1e-4f ||
                     std::abs(at.y - settleAt_.y) >= 1e-4f;
  if (moved) {
    settleSeen_ = true;
    settleAt_ = at;
    settleSince_ = engine::Clock::Now();
    return;
  }
  if (engine::Clock::Now() - settleSince_ + engine::kTimeEpsilon >= kSettleSeconds) Tap(at);
}

Vec2 Bot::CellPoint(MainPage& page, CellPair cell) const {
  // Through the screen, as a finger on the drawn tile would give it.
  engine::Vec3 w = page.play.CellWorld(cell[0], cell[1]);
  const engine::Camera& cam = scene_.camera();
  return cam.ScreenToWorld(cam.WorldToScreen({w.x, w.y}));
}

void Bot::Hammer(MainPage& page, CellPair cell) {
  SceneObject* button = page.Humer_Button ? &page.Humer_Button->gameObject() : nullptr;
  if (!button || !button->collider()) return;
  // The touches go out one per Tick: press on the button, drag to the midpoint, drag to the tile,
  // release. From (0, -3) to (2, 1) the midpoint is (1, -1). The gems are noted now, before the
  // release can spend any.
  Vec2 from = button->TransformPoint(button->collider()->offset);
  Vec2 to = CellPoint(page, cell);
  touches_.push_back({TouchPhase::Down, from, 0});
  touches_.push_back({TouchPhase::Drag, {(from.x + to.x) / 2, (from.y + to.y) / 2}, 0});
  touches_.push_back({TouchPhase::Drag, to, 0});
  touches_.push_back({TouchPhase::Up, to, paceFrames_});
  gemsBefore_ = GameConfig::GEMNUM;
  refreshing_ = false;
}

// Each way out sets status_, which becomes the message if the run gets stuck. A page still sliding
// in is ruled out before the current page is looked at, so nothing is tapped during the change.
void Bot::Decide() {
  GameControl* c = Control();
  if (!c) {
    status_ = "no scene controller";
    return;
  }
  if (c->PreGameView) {
    status_ = "a page is sliding in";
    return;
  }
  SceneObject* view = c->CurGameView.get();
  if (!view) {
    status_ = "no page";
    return;
  }
  if (MenuPage* menu = view->GetComponent<MenuPage>()) {
    status_ = "the menu's Start";
    TapSettled(ObjectOf(menu->PlayButton));
    return;
  }
  if (MainPage* page = view->GetComponent<MainPage>()) {
    DecideOnGame(*page);
    return;
  }
  status_ = "a page other than the menu and the game (" + view->name() + ")";
}

void Bot::DecideOnGame(MainPage& p) {
  // Windows that wait for a button; the level tip and the dead-board notice close by themselves.
  const std::pair<const engine::Ref<SceneObject>*, const char*> windows[] = {
      {&p.LevelComplete_Obj, "NextLevel"},
      {&p.GameOverWin_Obj, "Replay"},
      {&p.PauseWinObj, "Resume"},
      {&p.ShopObj, "Close"},
  };
  for (const auto& [win, button] : windows) {
    if (!*win) continue;
    status_ = std::string("the window's ") + button + " button";
    TapSettled(FindBelow(win->get(), button));
    return;
  }
  if (!p.play._isGame || !p.play.can_select || p.play.isPause || p.play.isGameEnd ||
      !p.play.board || !p.play.hasTileMap || p.play._hammer_in_hand) {
    status_ = "the game screen to take taps";
    return;
  }
  const BoardModel& board = *p.play.board;
  Tile* selected = p.play.selectA.get();
  if (selected && pair_ && selected->xIndex == (*pair_)[0][0] &&
      selected->yIndex == (*pair_)[0][1] && board.GetMapXY((*pair_)[1][0], (*pair_)[1][1]) >= 0) {
    status_ = "the second tile of a pair";
    endCountBefore_ = p.play.endCount;
    Tap(CellPoint(p, (*pair_)[1]));
    pair_.reset();
    return;
  }
  pair_.reset();
  std::optional<LinkPair> link;
  if (selected)
    if (auto partner = PartnerOf(board, {selected->xIndex, selected->yIndex}))
      link = LinkPair{CellPair{selected->xIndex, selected->yIndex}, *partner};
  if (link) {
    // A tile already chosen: finish its pair.
    status_ = "the partner of the selected tile";
    endCountBefore_ = p.play.endCount;
    Tap(CellPoint(p, (*link)[1]));
    return;
  }
  link = p.play.getLink();
  if (!link) {
    // In play with no pair and no dead-board notice (a hammer can leave such a board): only
    // gems help.
    if (p.Frush_Button && GameConfig::GEMNUM >= GameConfig::Frush_UseNum) {
      status_ = "the Refresh button";
      gemsBefore_ = GameConfig::GEMNUM;
      refreshing_ = true;
      TapObject(ObjectOf(p.Frush_Button));
    } else if (Tile* t = p.Humer_Button && GameConfig::GEMNUM >= GameConfig::Humber_UseNum
                             ? HammerTarget(p)
                             : nullptr) {
      status_ = "the hammer";
      Hammer(p, {t->xIndex, t->yIndex});
    } else {
      status_ = "a pair on a board that has none, with too few gems for Refresh or the hammer";
    }
    return;
  }
  status_ = "the first tile of a pair";
  pair_ = link;
  Tap(CellPoint(p, (*link)[0]));
}
