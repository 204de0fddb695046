#pragma once
#include "engine/core/Math.h"

namespace engine {

class SceneObject;
struct SpriteRenderer;

// World boxes here are Rects with (x, y) the bottom-left corner, y up.

// The axis-aligned world box that o's sprite covers when drawn (its frame's rectangle, pivot and
// pixels per unit under o's world transform); empty (w = h = 0) when o draws nothing.
Rect DrawnRect(const SceneObject& o);
// The union of DrawnRect over o and every active object under it, o included when active.
Rect DrawnTree(const SceneObject& o);
// The smallest box holding both; an empty box adds nothing.
Rect Union(const Rect& a, const Rect& b);
// The part both share; empty when they do not overlap.
Rect Intersect(const Rect& a, const Rect& b);
inline bool Empty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

// Moves what a sprite draws by d, in units of its object's own space, through its pivot: the
// object stays where it is.
void ShiftPicture(SpriteRenderer& r, Vec2 d);

// Cuts o's sprite down to the whole texels that are drawn inside the world box, leaving them
// where they were drawn. Exact for turns by multiples of 90 degrees. Answers false, leaving the
// sprite as it was, when none of it lies inside.
bool CropTo(SceneObject& o, const Rect& world);

}  // namespace engine
