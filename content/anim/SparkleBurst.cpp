/*
 * Plays a burst made of one flash, some rings and a fan of sparkles, each a child object with its
 * own renderer. Start fixes every piece's random traits once, and Update then poses the pieces
 * from the elapsed time alone, so no motion builds up between frames. The children outlive the
 * burst: OnDisable stows them, and OnEnable or the next Start takes them back for use again.
 */
#include "content/anim/SparkleBurst.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/art/ArtScale.h"
#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/core/StateRegistry.h"

namespace anim {
namespace {

constexpr float kTau = 6.2831853f;

// A repeatable jitter in [0, 1) per burst and piece, so bursts differ without drawing from the
// game's random source (seeded runs stay the same whatever effects play).
float Jitter(uint32_t burst, uint32_t piece, uint32_t salt) {
  // Adding 1 to piece and salt keeps a zero index from cancelling its term. Unsigned overflow
  // simply wraps, which the mixing relies on.
  uint32_t h = burst * 0x9E3779B1u ^ (piece + 1) * 0x85EBCA77u ^ (salt + 1) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // A float holds 24 bits exactly, so the quotient can never round up to 1.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

float EaseOut(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Bursts started so far: the seed of each burst's jitter.
uint32_t g_bursts = 0;
// After a reset the next burst has id 1 again and repeats the same jitter.
const engine::StateReset kBurstsReset([] { g_bursts = 0; });

}  // namespace

float SparkleBurst::elapsed() const {
  return started_ ? static_cast<float>(engine::Clock::Now() - startedAt_) : 0;
}

engine::SceneObject* SparkleBurst::MakePiece(const std::string& name,
                                             const std::shared_ptr<const engine::Texture>& tex,
                                             engine::SceneObject* kept) {
  engine::SceneObject* o = kept;
  if (o) {
    // The newest child with new creation orders, as made now.
    o->SetActive(true);
    o->Renew();
    o->SetName(name);
    o->SetLocalPosition({0, 0, 0});
    o->SetLocalRotation(0);
    // A kept object may have served as another kind of piece, so its renderer goes back to
    // defaults before being set up.
    o->AddRenderer() = engine::SpriteRenderer{};
  } else {
    o = scene().Create(name, &gameObject());
  }
  engine::SpriteRenderer& r = o->AddRenderer();
  r.sprite.texture = tex;
  r.sprite.pixelsPerUnit = art::kPixelsPerUnit;
  r.sortingLayer = style.sortingLayer;
  r.sortingOrder = style.sortingOrder;
  r.enabled = tex != nullptr;
  // Zero scale hides the piece until Pose gives it a size.
  o->SetLocalScale({0, 0, 1});
  return o;
}

void SparkleBurst::Start() {
  const uint32_t id = ++g_bursts;
  startedAt_ = engine::Clock::Now();
  started_ = true;

  // Stowed children come back under this object first, so the pieces below can reuse them.
  for (auto& o : stowed_) engine::SceneObject::Adopt(std::move(o), &gameObject());
  stowed_.clear();
  std::vector<Piece> kept;
  // The old pieces move aside and pieces_ starts empty; the old objects are then handed out in
  // order, whatever kind they were.
  kept.swap(pieces_);
  size_t next = 0;
  auto piece = [&](const std::string& name, const std::shared_ptr<const engine::Texture>& tex) {
    engine::SceneObject* o = next < kept.size() ? kept[next++].obj.get() : nullptr;
    return MakePiece(name, tex, o);
  };
  pieces_.push_back({Kind::Flash, piece("flash", pictures.flash)});
  pieces_.back().tint = {1, 0.97f, 0.8f, 1};
  for (int i = 0; i < style.rings; ++i) {
    Piece p{Kind::Ring, piece("ring" + std::to_string(i), pictures.ring)};
    p.delay = style.ringGap * static_cast<float>(i);
    p.size = 1 - 0.18f * static_cast<float>(i);
    p.tint = i % 2 ? engine::Color{1, 0.75f, 0.9f, 1} : engine::Color{1, 0.93f, 0.6f, 1};
    pieces_.push_back(p);
  }
  // One turn for the whole fan, so that bursts don't all point the same way.
  const float turn = Jitter(id, 0, 0) * kTau;
  for (int i = 0; i < style.sparkles; ++i) {
    // Every third sparkle is a little gold star, the others twinkles.
    const bool star = i % 3 == 2 && pictures.star;
    Piece p{Kind::Sparkle,
            piece("sparkle" + std::to_string(i), star ? pictures.star : pictures.sparkle)};
    const float even =
        kTau * static_cast<float>(i) / static_cast<float>(std::max(1, style.sparkles));
    // The jitter is at most 0.3 of a slot either way: with 12 sparkles, 30 degrees apart, each
    // shifts up to 9, so neighbours keep at least 12 degrees between them.
    p.angle =
        turn + even +
        (Jitter(id, i, 1) - 0.5f) * kTau / static_cast<float>(std::max(1, style.sparkles)) * 0.6f;
    p.reach = style.reach * (0.7f + 0.5f * Jitter(id, i, 2));
    // Up to one full turn in either direction over the sparkle's life.
    p.spin = (Jitter(id, i, 3) - 0.5f) * 720;
    p.delay = 0.04f * Jitter(id, i, 4);
    p.size = style.sparkleScale * (star ? 0.8f : 0.75f + 0.5f * Jitter(id, i, 5));
    p.tint = star                  ? engine::Color{1, 1, 1, 1}
             : style.tints.empty() ? engine::Color{1, 1, 1, 1}
                                   : style.tints[static_cast<size_t>(i) % style.tints.size()];
    pieces_.push_back(p);
  }
  // Objects left over, when this burst needs fewer pieces than the last, are destroyed.
  for (; next < kept.size(); ++next)
    if (engine::SceneObject* o = kept[next].obj.get()) o->Destroy();
  for (Piece& p : pieces_) Pose(p, 0);
}

void SparkleBurst::Pose(Piece& p, float t) {
  engine::SceneObject* o = p.obj.get();
  if (!o) return;
  engine::SpriteRenderer* r = o->renderer();
  const float life = style.duration - p.delay;
  // The share of the piece's life after its delay. A delay as long as the duration counts as
  // finished, which avoids dividing by zero.
  const float u = life > 0 ? Clamp01((t - p.delay) / life) : 1;
  float scale = 0, alpha = 0;
  engine::Vec3 at{0, 0, 0};
  switch (p.kind) {
    case Kind::Flash: {
      // The flash runs on its own shorter clock and ignores u.
      const float f = style.flashTime > 0 ? Clamp01(t / style.flashTime) : 1;
      scale = style.flashSize * (0.5f + 0.5f * EaseOut(f));
      alpha = f < 1 ? 1 - f * f : 0;
      break;
    }
    case Kind::Ring: {
      const float e = EaseOut(u);
      scale = p.size * (style.ringFrom + (style.ringTo - style.ringFrom) * e);
      // Before the delay u is clamped to 0, which would give full alpha, so waiting pieces are
      // hidden explicitly.
      alpha = t < p.delay ? 0 : (1 - u) * (1 - u);
      break;
    }
    case Kind::Sparkle: {
      const float e = EaseOut(u);
      // The fall uses real seconds since the delay, while the outward path uses the eased share of
      // life.
      const float fall =
          0.5f * style.gravity * std::max(0.0f, t - p.delay) * std::max(0.0f, t - p.delay);
      at = {std::cos(p.angle) * p.reach * e, std::sin(p.angle) * p.reach * e - fall, 0};
      // Pops up fast, then shrinks and fades over the last part of its life.
      const float grow = Clamp01(u / 0.18f);
      scale = p.size * grow * (1 - 0.55f * u);
      // Full until 0.55 of its life, then a straight fade: at u = 0.775 alpha is 0.5.
      alpha = t < p.delay ? 0 : u < 0.55f ? 1 : 1 - (u - 0.55f) / 0.45f;
      o->SetLocalRotation(p.spin * u);
      break;
    }
  }
  // Finished pieces are only hidden, so their objects remain for another burst.
  if (t >= style.duration) scale = 0, alpha = 0;
  o->SetLocalPosition(at);
  o->SetLocalScale({scale, scale, 1});
  if (r) {
    r->color = {p.tint.r, p.tint.g, p.tint.b, p.tint.a * Clamp01(alpha)};
    r->enabled = r->sprite.texture && alpha > 0 && scale > 0;
  }
}

void SparkleBurst::OnDisable() {
  // Before finished() holds, the children stay attached.
  if (!finished()) return;
  for (Piece& p : pieces_)
    if (engine::SceneObject* o = p.obj.get())
      if (std::unique_ptr<engine::SceneObject> kept = o->Detach())
        stowed_.push_back(std::move(kept));
}

void SparkleBurst::OnEnable() {
  // Not started: Start takes them.
  if (!started()) return;
  // The pieces return without a new Start, so the old start time still applies.
  for (auto& o : stowed_) engine::SceneObject::Adopt(std::move(o), &gameObject());
  stowed_.clear();
}

void SparkleBurst::Update() {
  if (!started_) return;
  const float t = elapsed();
  for (Piece& p : pieces_) Pose(p, t);
}

}  // namespace anim
