/*
 * Fetches one picture over HTTP and draws it in a popup row. init starts the request, and
 * loadCompletedHandle turns the finished texture into a sprite. Both reach the loader through
 * Http, which Dispose clears.
 */
#include "windows/winImageload.h"

#include <algorithm>

#include "data/GameData.h"
#include "events/EventHandlerFunction.h"

void winImageload::init(const engine::Params& para) {
  engine::SceneObject* o = UHttp_link.Instantiate(&gameObject());
  UHttp* http = o ? o->GetComponent<UHttp>() : nullptr;
  if (!http) return;
  Http = http;
  // Listeners go on before Read, so even a result delivered during that call is handled.
  http->addEventListener(UHttp::EVENT_HTTP_LOCDCOMPLTE,
                         EventHandlerFunction::Of(this, &winImageload::loadCompletedHandle));
  http->addEventListener(UHttp::EVENT_HTTP_ERROR,
                         EventHandlerFunction::Of(this, &winImageload::loadErrorHandle));
  http->Read(GameData::tujian_icon + ".png", UHttp::image, true, false,
             GameData::ImageServiceHost + GameData::image_Path);
}

void winImageload::loadCompletedHandle() {
  UHttp* http = Http.get();
  engine::SceneObject* images = Images.get();
  if (!http || !images) return;
  std::shared_ptr<const engine::Texture> picture = http->GetTexture();
  // A success without a picture leaves the row empty rather than drawing an empty sprite.
  if (!picture || picture->width <= 0 || picture->height <= 0) return;
  engine::SpriteRenderer* r = images->renderer();
  if (!r) r = &images->AddRenderer();
  r->sprite = engine::SpriteFrame{};
  // A 144x96 picture gives 144 / 0.72 = 200 pixels per unit, so it is drawn 72 by 48.
  r->sprite.texture = picture;
  // Any picture size is shown at pictureSize design pixels on its longer side.
  r->sprite.pixelsPerUnit =
      static_cast<float>(std::max(picture->width, picture->height)) / (pictureSize / 100);
  r->sortingLayer = "wintop";
  r->sortingOrder = 1;
  r->enabled = true;
}

void winImageload::Dispose() {
  // Http is empty when init found no loader or Dispose already ran.
  if (UHttp* http = Http.get()) http->Dispose();
  Http.reset();
  PopupRow::Dispose();
}
