#pragma once
#include "engine/core/SceneObject.h"
#include "platform/UHttp.h"
#include "windows/PopupRow.h"

// The picture row (kind 4), 80 high: the recommended app's icon, from the cache or the picture
// server. A failure, or a success with no picture, leaves the row empty.
class winImageload : public PopupRow {
 public:
  winImageload() { height = 80; }
  engine::Template UHttp_link;
  engine::Ref<UHttp> Http;
  // The object that draws the picture; its renderer is off until a picture came.
  engine::Ref<engine::SceneObject> Images;
  // The picture's drawn size in design pixels (its longer side).
  float pictureSize = 72;

  void init(const engine::Params& para) override;
  void loadCompletedHandle();
  void loadErrorHandle() {}
  void Dispose() override;
};
