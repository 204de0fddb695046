#include "content/anim/ToastView.h"

#include <algorithm>
#include <cmath>

#include "content/anim/KeepClear.h"
#include "content/art/ArtScale.h"
#include "display/Motion.h"
#include "display/Num.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawnRect.h"
#include "engine/render/Overlay.h"

namespace anim {
namespace {

constexpr float kUnit = 100;  // design pixels per world unit

// The letter index of a byte of text, or -1 (the space, a control or non-ASCII byte).
int LetterOf(unsigned char c) { return c > ' ' && c < 0x7F ? c - '!' : -1; }

// What o and the active objects under it draw; counter digits parked above the screen draw
// nothing there.
engine::Rect Drawn(const engine::SceneObject& o) {
  if (!o.activeSelf() || o.destroyPending() || o.position().y >= Num::kParkedY / 2) return {};
  engine::Rect box = engine::DrawnRect(o);
  for (size_t i = 0; i < o.childCount(); ++i) box = engine::Union(box, Drawn(*o.child(i)));
  return box;
}

// Whether o's own picture is drawn at all (a faded-out one is not).
bool Shows(const engine::SceneObject& o) {
  const engine::SpriteRenderer* r = o.renderer();
  return r && r->enabled && (r->color * r->materialColor).a > 0;
}

// The touch areas of the scene but o's own (less the part a notice may cover), and what is marked
// to keep clear, as world boxes.
void TouchAreas(const engine::SceneObject* o, const engine::SceneObject* skip,
                std::vector<engine::Rect>& out) {
  if (o == skip || !o->activeSelf() || o->destroyPending()) return;
  if (const engine::BoxCollider2D* c = o->collider(); c && c->enabled) {
    const engine::Vec2 h = c->size * 0.5f;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) {
        const engine::Vec2 p = o->TransformPoint({c->offset.x + sx * h.x, c->offset.y + sy * h.y});
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
        y1 = std::max(y1, p.y);
      }
    // Such an area hidden (the board under the pause window) is not in the way at all.
    const MayCoverBelow* m = o->GetComponent<MayCoverBelow>();
    const float reach = !m           ? 0
                        : !Shows(*o) ? y1 - y0
                                     : std::clamp(m->share, 0.0f, 1.0f) * (y1 - y0);
    if (y1 - y0 > reach) out.push_back({x0, y0 + reach, x1 - x0, y1 - y0 - reach});
  }
  if (o->GetComponent<KeepClear>())
    if (const engine::Rect drawn = Drawn(*o); !engine::Empty(drawn)) out.push_back(drawn);
  for (size_t i = 0; i < o->childCount(); ++i) TouchAreas(o->child(i), skip, out);
}

}  // namespace

// Has to step exactly as the pen does in Build, or the text would sit off centre on a pill of the
// wrong length. A multi-byte character counts once, by its first byte, as one space.
float ToastView::TextWidth(const std::string& text) const {
  float w = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80) continue;  // the rest of a multi-byte character
    const int k = LetterOf(c);
    w += k >= 0 && k < static_cast<int>(letters.size()) ? letters[k].advance : art::kToastSpace;
  }
  return w;
}

void ToastView::Start() {
  engine::Scene& scene = gameObject().scene();
  engine::SceneObject* b = scene.Create("Body", &gameObject());
  body = b;
  // Cuts one upright strip out of the shared pill picture. The pivot is the side the strip is
  // placed by: the left cap hangs from its left edge, the right cap from its right edge, and the
  // middle stretches about its centre. The caps sort one above the middle they overlap, and the
  // letters one above the caps.
  auto piece = [&](const char* name, float x0, float w, float pivotX, int order) {
    engine::SceneObject* o = scene.Create(name, b);
    engine::SpriteRenderer& r = o->AddRenderer();
    r.sprite.texture = pill;
    r.sprite.rect = {art::Px(x0), 0, art::Px(w), art::Px(kHeight)};
    r.sprite.pivot = {pivotX, 0.5f};
    r.sprite.pixelsPerUnit = art::kPixelsPerUnit;
    r.sortingLayer = sortingLayer;
    r.sortingOrder = order;
    return engine::Ref<engine::SceneObject>(o);
  };
  center_ = piece("Center", kMiddleFrom, kMiddleWidth, 0.5f, sortingOrder);
  left_ = piece("Left", 0, kCapWidth, 0, sortingOrder + 1);
  right_ = piece("Right", kPillWidth - kCapWidth, kCapWidth, 1, sortingOrder + 1);
  text_ = scene.Create("Text", b);
  b->SetActive(false);
}

void ToastView::Build(const std::string& text) {
  shown_ = text;
  // Restarts the fade-in. LateUpdate calls Build on a changed text only, so the same text posted
  // again while on show does not fade in anew.
  shownAt_ = engine::Clock::Now();
  engine::SceneObject* holder = text_.get();
  if (!holder) return;
  // Counting upwards relies on Destroy leaving the child in the list for the moment; a list that
  // shrank at once would make the loop skip children.
  for (size_t i = 0; i < holder->childCount(); ++i) holder->child(i)->Destroy();
  textWidth_ = TextWidth(text);
  const float anchor = art::GlyphAnchor(letters);
  float pen = -textWidth_ / 2;
  int missing = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;
    const int k = LetterOf(c);
    if (k < 0 || k >= static_cast<int>(letters.size())) {
      // A space is left blank on purpose and not counted; other characters without a letter leave
      // the same gap but are reported below.
      missing += c != ' ';
      pen += art::kToastSpace;
      continue;
    }
    engine::SceneObject* o = gameObject().scene().Create("Letter", holder);
    o->SetLocalPosition({pen + anchor, 0, 0});
    engine::SpriteRenderer& r = o->AddRenderer();
    r.sprite.texture = letters[k].texture;
    r.sprite.pixelsPerUnit = art::kPixelsPerUnit;
    r.sortingLayer = sortingLayer;
    r.sortingOrder = sortingOrder + 2;
    pen += letters[k].advance;
  }
  if (missing > 0)
    engine::Log::Write("toast: no letters for " + std::to_string(missing) + " characters of \"" +
                       text + "\"");
  // The middle fills what the two round ends leave. For text 1.0 wide, w is 1.28, the middle must
  // span 1.28 - 0.36 = 0.92, and its 0.1 wide strip is scaled by 9.2. Below 0.36 the scale stops
  // at 0 instead of turning negative.
  const float w = textWidth_ + 2 * kPad / kUnit;
  if (engine::SceneObject* c = center_.get())
    c->SetLocalScale({std::max(0.0f, w - 2 * kCapCurve / kUnit) / (kMiddleWidth / kUnit), 1, 1});
  if (engine::SceneObject* l = left_.get()) l->SetLocalPosition({-w / 2, 0, 0});
  if (engine::SceneObject* r = right_.get()) r->SetLocalPosition({w / 2, 0, 0});
}

void ToastView::LateUpdate() {
  engine::SceneObject* b = body.get();
  if (!b) return;
  const std::string text = engine::Overlay::ToastText();
  if (text != shown_) Build(text);
  if (text.empty()) {
    b->SetActive(false);
    // Emptying the box makes the next toast search for a place afresh instead of holding on to
    // this one's.
    box_ = {};
    return;
  }
  b->SetActive(true);
  Place();
  // The lower of the two ramps wins: 0.06 s after Build the fade-in gives 0.4, and with 0.05 s
  // left the fade-out gives 0.25. A remaining time of zero or less does not dim the toast.
  const double in = (engine::Clock::Now() - shownAt_) / kFadeIn;
  const double left = engine::Overlay::ToastRemaining();
  const double out = left > 0 ? left / kFadeOut : 1;
  Fade(static_cast<float>(std::clamp(std::min(in, out), 0.0, 1.0)));
}

void ToastView::Place() {
  engine::SceneObject* b = body.get();
  const engine::Scene& scene = gameObject().scene();
  const engine::Camera& cam = scene.camera();
  const float halfH = cam.orthographicSize, halfW = halfH * cam.aspect;
  const float margin = kMargin / kUnit, clear = kClear / kUnit;
  const float fullW = textWidth_ + 2 * kPad / kUnit, fullH = kHeight / kUnit;
  const float fit = std::min(1.0f, (2 * halfW - 2 * margin) / fullW);
  std::vector<engine::Rect> areas;
  for (size_t i = 0; i < scene.rootCount(); ++i) TouchAreas(scene.root(i), &gameObject(), areas);
  const float left = cam.position.x - halfW + margin, right = cam.position.x + halfW - margin;
  const float bottom = cam.position.y - halfH + margin, top = cam.position.y + halfH - margin;

  // The x nearest the screen's middle at which a toast w x h centred at height y meets no
  // touch area, if there is one.
  auto freeAt = [&](float y, float w, float h, float* x) {
    std::vector<std::pair<float, float>> blocked;
    for (const engine::Rect& a : areas)
      if (a.y < y + h / 2 + clear && y - h / 2 - clear < a.y + a.h)
        blocked.push_back({a.x - clear, a.x + a.w + clear});
    std::sort(blocked.begin(), blocked.end());
    bool found = false;
    float from = left;
    auto gap = [&](float to) {
      if (to - from < w) return;
      const float c = std::clamp(cam.position.x, from + w / 2, to - w / 2);
      if (!found || std::abs(c - cam.position.x) < std::abs(*x - cam.position.x)) *x = c;
      found = true;
    };
    for (const auto& [l, r] : blocked) {
      gap(std::min(l, right));
      from = std::max(from, r);
    }
    gap(right);
    return found;
  };

  // Where it is while that stays free; else the free place nearest the preferred one, at the
  // largest of a few sizes that finds one; else the preferred place.
  const engine::Vec3 at = {target_.x, target_.y, 0};
  const float scaleNow = target_.scale;
  float x = at.x, y = at.y, scale = scaleNow;
  const bool keep = box_.w > 0 && scaleNow <= fit + 1e-4f && at.y - fullH * scale / 2 >= bottom &&
                    at.y + fullH * scale / 2 <= top && std::abs(at.x - cam.position.x) <= halfW &&
                    freeAt(at.y, fullW * scale, fullH * scale, &x) && std::abs(x - at.x) < 1e-4f;
  if (!keep) {
    const float preferred = cam.position.y + halfH - 2 * halfH * kPreferredDown;
    bool found = false;
    for (float shrink : {1.0f, 0.85f, 0.7f}) {
      scale = fit * shrink;
      const float w = fullW * scale, h = fullH * scale;
      const float lowest = bottom + h / 2, highest = top - h / 2;
      for (float d = 0; !found && d <= highest - lowest; d += 1 / kUnit) {
        if (preferred - d >= lowest && freeAt(preferred - d, w, h, &x))
          y = preferred - d, found = true;
        else if (preferred + d <= highest && freeAt(preferred + d, w, h, &x))
          y = preferred + d, found = true;
      }
      if (found) break;
    }
    if (!found) {
      scale = fit;
      x = cam.position.x;
      y = std::clamp(preferred, bottom + fullH * fit / 2, top - fullH * fit / 2);
    }
  }
  // A toast in view that has to make room glides to its new place (a page change, the board
  // dealt under it); a new one, or any with reduced motion, is put there at once.
  const Spot to{x, y, scale};
  const double now = engine::Clock::Now();
  if (box_.w <= 0 || Motion::Reduced()) {
    glideFrom_ = -1;
  } else if (to.x != target_.x || to.y != target_.y || to.scale != target_.scale) {
    from_ = {b->position().x, b->position().y, b->localScale().x};
    glideFrom_ = now;
  }
  target_ = to;
  Spot drawn = to;
  if (glideFrom_ >= 0) {
    const float t = static_cast<float>((now - glideFrom_) / kGlide);
    if (t >= 1) {
      glideFrom_ = -1;
    } else {
      const float e = 1 - (1 - t) * (1 - t) * (1 - t);  // easing out
      drawn = {from_.x + (to.x - from_.x) * e, from_.y + (to.y - from_.y) * e,
               from_.scale + (to.scale - from_.scale) * e};
    }
  }
  b->SetPosition({drawn.x, drawn.y, 0});
  b->SetLocalScale({drawn.scale, drawn.scale, 1});
  const float w = fullW * scale, h = fullH * scale;
  box_ = {x - w / 2, y - h / 2, w, h};
}

void ToastView::Fade(float alpha) {
  auto set = [alpha](engine::SceneObject* o) {
    if (o && o->renderer()) o->renderer()->color.a = alpha;
  };
  set(left_.get()), set(center_.get()), set(right_.get());
  if (engine::SceneObject* t = text_.get())
    for (size_t i = 0; i < t->childCount(); ++i) set(t->child(i));
}

}  // namespace anim
