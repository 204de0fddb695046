#include "game_screen/KeyboardPlay.h"

#include <algorithm>
#include <cmath>

#include "board/Tile.h"
#include "data/GameConfig.h"
#include "display/GameButton.h"
#include "engine/core/Scene.h"
#include "game_screen/MainPage.h"
#include "pages/GameControl.h"
#include "pages/HelpPage.h"
#include "pages/HighPage.h"
#include "windows/WindowsBase.h"

namespace {

// The cursor's sides, as the template draws them: a tile cell long plus their own thickness, so
// they meet at the corners.
constexpr float kCursorSide = 0.6f;
constexpr float kCursorBar = 0.08f;

bool IsEnter(const std::string& key) {
  return key == "Return" || key == "Enter" || key == "Keypad Enter" || key == "Space";
}
bool IsArrow(const std::string& key) {
  return key == "Up" || key == "Down" || key == "Left" || key == "Right";
}

// Every component of the object hears the touch, as the scene's own routing would tell them.
void Touch(engine::SceneObject& o, engine::Vec2 at) {
  std::vector<engine::Ref<engine::Component>> comps;
  for (auto& c : o.components()) comps.push_back(c.get());
  for (auto& ref : comps)
    if (engine::Component* c = ref.get(); c && c->isActiveAndEnabled()) c->OnTouchDown(at);
  for (auto& ref : comps)
    if (engine::Component* c = ref.get(); c && c->isActiveAndEnabled()) c->OnTouchUp(at);
}

engine::Vec2 Centre(const engine::SceneObject& o) {
  return o.TransformPoint(o.collider() ? o.collider()->offset : engine::Vec2{});
}

}  // namespace

engine::SceneObject* KeyboardPlay::Page() const {
  GameControl* control = Control.get();
  return control ? control->CurGameView.get() : nullptr;
}

MainPage* KeyboardPlay::Game() const {
  engine::SceneObject* page = Page();
  return page ? page->GetComponent<MainPage>() : nullptr;
}

WindowsBase* KeyboardPlay::TopWindow() const {
  engine::SceneObject* page = Page();
  if (!page) return nullptr;
  std::vector<WindowsBase*> windows;
  page->GetComponentsInChildren(windows);
  // Windows are made under their page in the order they open: the last is in front.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if ((*it)->isActiveAndEnabled()) return *it;
  return nullptr;
}

std::vector<GameButton*> KeyboardPlay::Buttons(engine::SceneObject& holder) {
  std::vector<GameButton*> all;
  holder.GetComponentsInChildren(all);
  std::vector<GameButton*> shown;
  for (GameButton* b : all)
    if (b->isActiveAndEnabled() && b->gameObject().collider()) shown.push_back(b);
  // Rows a fifth of a unit apart count as one row.
  auto row = [](const GameButton* b) { return std::lround(-Centre(b->gameObject()).y * 5); };
  std::stable_sort(shown.begin(), shown.end(), [&](const GameButton* a, const GameButton* b) {
    if (row(a) != row(b)) return row(a) < row(b);
    return Centre(a->gameObject()).x < Centre(b->gameObject()).x;
  });
  return shown;
}

void KeyboardPlay::Click(GameButton& button) {
  engine::SceneObject& o = button.gameObject();
  if (!o.collider() || !o.collider()->enabled || !button.isActiveAndEnabled()) return;
  Touch(o, Centre(o));
}

void KeyboardPlay::Frame(engine::SceneObject& cursor, float w, float h) {
  // The sides lie along x: each is stretched along its length only, and overlaps its neighbours
  // by half its thickness at either end.
  const struct {
    float x, y, length, turn;
  } sides[] = {{0, h / 2, w, 0}, {0, -h / 2, w, 0}, {-w / 2, 0, h, 90}, {w / 2, 0, h, 90}};
  for (size_t k = 0; k < cursor.childCount() && k < 4; ++k) {
    engine::SceneObject* side = cursor.child(k);
    side->SetLocalPosition({sides[k].x, sides[k].y, 0});
    side->SetLocalRotation(sides[k].turn);
    side->SetLocalScale({(sides[k].length + kCursorBar) / (kCursorSide + kCursorBar), 1, 1});
  }
}

engine::SceneObject* KeyboardPlay::Cursor() {
  if (!cursor_) cursor_ = Cursor_link.Instantiate(&gameObject());
  return cursor_.get();
}

void KeyboardPlay::OnKeyDown(const std::string& key) {
  // A key of no use (a media key, a letter) neither shows the cursor nor goes in a recording.
  if (!Knows(key)) return;
  Cursor();
  if (WindowsBase* window = TopWindow()) {
    if (key == "Escape") {
      if (GameButton* close = window->EscapeButton()) Click(*close);
      return;
    }
    ButtonKey(window->gameObject(), key);
    return;
  }
  if (MainPage* game = Game()) {
    BoardKey(*game, key);
    return;
  }
  engine::SceneObject* page = Page();
  if (!page) return;
  if (key == "Escape") {
    GameButton* back = nullptr;
    if (auto* help = page->GetComponent<HelpPage>()) back = help->Back.get();
    if (auto* high = page->GetComponent<HighPage>()) back = high->Back.get();
    if (back) Click(*back);
    return;
  }
  ButtonKey(*page, key);
}

bool KeyboardPlay::ButtonKey(engine::SceneObject& holder, const std::string& key) {
  std::vector<GameButton*> buttons = Buttons(holder);
  if (buttons.empty()) return false;
  if (!focusHolder_.Is(&holder)) {
    focusHolder_ = &holder;
    focus.reset();
  }
  auto at = std::find(buttons.begin(), buttons.end(), focus.get());
  if (IsEnter(key)) {
    if (at != buttons.end()) Click(**at);
    return true;
  }
  const bool back = key == "Up" || key == "Left";
  if (key != "Tab" && !IsArrow(key)) return false;
  const int n = static_cast<int>(buttons.size());
  int k = at == buttons.end() ? (back ? n - 1 : 0)
                              : (static_cast<int>(at - buttons.begin()) + (back ? n - 1 : 1)) % n;
  focus = buttons[k];
  return true;
}

void KeyboardPlay::BoardKey(MainPage& game, const std::string& key) {
  const bool first = !boardCursor;
  boardCursor = true;
  if (key == "Escape") {
    game.PauseHandle();
  } else if (key == "H" || key == "h") {
    if (GameButton* b = game.Search_Button.get()) Click(*b);
  } else if (key == "R" || key == "r") {
    if (GameButton* b = game.Frush_Button.get()) Click(*b);
  } else if (first) {
    // The first press shows where the cursor is; the next ones move it or tap.
  } else if (IsArrow(key)) {
    cursorI += key == "Left" ? -1 : key == "Right" ? 1 : 0;
    cursorJ += key == "Up" ? -1 : key == "Down" ? 1 : 0;
    cursorI = std::clamp(cursorI, 1, GameConfig::xNum);
    cursorJ = std::clamp(cursorJ, 1, GameConfig::yNum);
  } else if (IsEnter(key)) {
    TapCell(game);
  }
}

void KeyboardPlay::TapCell(MainPage& game) const {
  const engine::Vec3 p = game.play.CellWorld(cursorI, cursorJ);
  // Whatever a finger there would touch: the tile, or nothing on an empty cell.
  if (engine::SceneObject* hit = scene().HitTest({p.x, p.y})) Touch(*hit, {p.x, p.y});
}

void KeyboardPlay::LateUpdate() {
  engine::SceneObject* c = cursor_.get();
  if (!c) return;
  WindowsBase* window = TopWindow();
  engine::SceneObject* holder = window ? &window->gameObject() : Page();
  GameButton* focused = focus.get();
  MainPage* game = Game();
  bool show = false;
  if (focused && focusHolder_.Is(holder) && focused->isActiveAndEnabled() &&
      focused->gameObject().collider()) {
    const engine::SceneObject& b = focused->gameObject();
    const engine::Vec2 centre = Centre(b);
    const engine::Vec3 s = b.lossyScale();
    const engine::Vec2 size = b.collider()->size;
    c->SetPosition({centre.x, centre.y, 0});
    Frame(*c, size.x * std::fabs(s.x) + 0.06f, size.y * std::fabs(s.y) + 0.06f);
    show = true;
  } else if (!window && game && game->play._isGame && boardCursor) {
    c->SetPosition(game->play.CellWorld(cursorI, cursorJ));
    Frame(*c, kCursorSide, kCursorSide);
    show = true;
  }
  if (c->activeSelf() != show) c->SetActive(show);
}
