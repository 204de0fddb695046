#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace anim {

// Grows a page's background picture evenly, about its centre, until it covers what the camera
// shows above and below it and to its sides: on a screen of another shape with the design area
// kept in proportion, the spare band shows the page's own art. Where the camera shows no more
// than the design area it keeps its size.
class CoverView : public engine::Component {
 public:
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Vec3 drawnScale_{1, 1, 1};
};

}  // namespace anim
