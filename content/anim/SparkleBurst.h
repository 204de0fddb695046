#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

namespace anim {

// How a burst looks: a flash at the centre, rings that spread and fade, and sparkles that fly
// out, spin and fade. Lengths in world units, times in seconds from the burst's start.
struct BurstStyle {
  float duration = 0.5f;
  float flashSize = 0.9f;  // scale of the flash at its largest
  float flashTime = 0.22f;
  int rings = 1;
  float ringFrom = 0.15f, ringTo = 0.55f;  // ring scale
  float ringGap = 0.08f;                   // start delay between rings
  int sparkles = 8;
  float reach = 0.38f;  // how far a sparkle flies
  float gravity = 0;    // downward pull on sparkles, world units per second squared
  float sparkleScale = 0.6f;
  std::vector<engine::Color> tints{{1, 0.95f, 0.55f, 1}, {1, 1, 1, 1}, {1, 0.6f, 0.85f, 1}};
  std::string sortingLayer = "Effect";
  int sortingOrder = 5;
};

// The pictures a burst draws with; shared by every burst of a template.
struct BurstPictures {
  std::shared_ptr<const engine::Texture> flash, ring, sparkle, star;
};

// A one-shot procedural burst. When its object first becomes active it builds its pieces as
// children and then poses them every frame from the time since; after `duration` it hides them.
// It never destroys anything: a holder (clearAnim, RemoveExplision) ends the object. Disabled once
// played out, it keeps its pieces outside the scene's tree; enabled again it puts them back, or,
// started again (a kept object used again), takes them back as new ones.
class SparkleBurst : public engine::Component {
 public:
  BurstStyle style;
  BurstPictures pictures;

  // Builds the pieces and starts the clock.
  void Start() override;
  // Poses the pieces for the time since the start.
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  // Seconds since the burst started (0 before it starts).
  float elapsed() const;
  // Whether the animation has played to its end.
  bool finished() const { return started_ && elapsed() >= style.duration; }

 private:
  enum class Kind { Flash, Ring, Sparkle };
  struct Piece {
    Kind kind;
    engine::Ref<engine::SceneObject> obj;
    float angle = 0, reach = 0, spin = 0, delay = 0, size = 1;
    engine::Color tint{};
  };
  // A new piece, or kept one put back as new when there is one.
  engine::SceneObject* MakePiece(const std::string& name,
                                 const std::shared_ptr<const engine::Texture>& tex,
                                 engine::SceneObject* kept);
  void Pose(Piece& p, float t);

  std::vector<Piece> pieces_;
  // The pieces while disabled after the end, in their order.
  std::vector<std::unique_ptr<engine::SceneObject>> stowed_;
  double startedAt_ = 0;
  bool started_ = false;
};

}  // namespace anim
