#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <tuple>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/AtlasPage.h"
#include "engine/render/Mipmap.h"
#include "engine/render/Png.h"
#include "engine/render/SoftBlit.h"

namespace engine {
namespace {

uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Above this share of the screen a whole frame is drawn: cutting every sprite to many small
// boxes costs more than it saves.
constexpr double kWholeFrameShare = 0.6;

struct Hash {
  uint64_t h = 1469598103934665603ull;
  void Add(const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(p)[i]) * 1099511628211ull;
  }
  template <class T>
  void Value(const T& v) {
    Add(&v, sizeof v);
  }
};

// Everything of an object that decides the pixels of its sprite, given the camera.
void AddSpriteLook(Hash& h, const SceneObject& o) {
  const SpriteRenderer& r = *o.renderer();
  h.Value(r.sprite.texture.get()), h.Value(r.sprite.rect), h.Value(r.sprite.pivot);
  h.Value(r.sprite.pixelsPerUnit), h.Value(r.color), h.Value(r.materialColor);
  h.Value(r.flipX), h.Value(r.flipY), h.Value(o.localToWorld());
}

void AddCamera(Hash& h, const Camera& cam) {
  h.Value(cam.position), h.Value(cam.orthographicSize), h.Value(cam.aspect);
}

bool HasPicture(const SpriteRenderer& r) {
  return r.sprite.texture ? r.sprite.texture->width > 0 && r.sprite.texture->height > 0
                          : r.sprite.rect.w > 0 && r.sprite.rect.h > 0;
}

// RGBA8 rows `pitch` bytes apart.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, const uint8_t* rgba, size_t pitch, int w, int h,
                         const std::string& name) {
  // A software renderer's streaming texture costs no more than a static one, and its pixels can
  // be read for our own blits; they are converted into once, with no copy between (a page is
  // megabytes).
  SDL_RendererInfo info{};
  const bool software =
      SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  // A GPU's texture takes the bytes as they are (RGBA32 is a format GL reads itself), with no
  // converted copy made first.
  SDL_Texture* tex =
      SDL_CreateTexture(renderer, software ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32,
                        software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
  if (!tex) {
    Log::Write("Renderer: cannot upload \"" + name + "\": " + SDL_GetError());
    return nullptr;
  }
  void* pixels = nullptr;
  int texPitch = 0;
  if (!software) {
    SDL_UpdateTexture(tex, nullptr, rgba, int(pitch));
  } else if (SDL_LockTexture(tex, nullptr, &pixels, &texPitch) == 0) {
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, int(pitch), SDL_PIXELFORMAT_ARGB8888,
                      pixels, texPitch);
    SDL_UnlockTexture(tex);
  } else {
    std::vector<uint8_t> argb(size_t(w) * h * 4);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, int(pitch), SDL_PIXELFORMAT_ARGB8888,
                      argb.data(), w * 4);
    SDL_UpdateTexture(tex, nullptr, argb.data(), w * 4);
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return tex;
}

}  // namespace

Renderer::Renderer(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  clip_ = {0, 0, width_, height_};
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_)
    Log::Write(std::string("Renderer: cannot make the picture: ") + SDL_GetError());
  else
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Renderer::Renderer(SDL_Renderer* target, int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
  renderer_ = target;
  ownsRenderer_ = false;
  scaleCopies_ = false;
  if (renderer_) {
    SDL_RenderSetLogicalSize(renderer_, width_, height_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
}

void Renderer::ShowColor(Color c) {
  if (!renderer_ || ownsRenderer_) return;
  SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
}

Renderer::~Renderer() {
  for (auto& [key, cached] : textures_) {
    if (cached.texture) SDL_DestroyTexture(cached.texture);
    for (SDL_Texture* h : cached.halves) SDL_DestroyTexture(h);
  }
  for (auto& [key, page] : pages_)
    if (page.texture) SDL_DestroyTexture(page.texture);
  for (auto& [key, copy] : scaled_)
    if (copy.texture) SDL_DestroyTexture(copy.texture);
  if (white_) SDL_DestroyTexture(white_);
  if (renderer_ && ownsRenderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

std::vector<const SceneObject*> Renderer::DrawOrder(const Scene& scene) {
  std::vector<const SceneObject*> list;
  std::function<void(const SceneObject*)> walk = [&](const SceneObject* o) {
    if (!o->activeSelf() || o->destroyPending()) return;
    if (const SpriteRenderer* r = o->renderer(); r && r->enabled && HasPicture(*r))
      list.push_back(o);
    for (size_t i = 0; i < o->childCount(); ++i) walk(o->child(i));
  };
  for (size_t i = 0; i < scene.rootCount(); ++i) walk(scene.root(i));
  // The same order as the scene's hit test, so what is on top is what gets the touch.
  auto key = [&](const SceneObject* o) {
    return std::make_tuple(scene.SortingLayerIndex(o->renderer()->sortingLayer),
                           o->renderer()->sortingOrder, -o->position().z, o->order());
  };
  std::stable_sort(list.begin(), list.end(),
                   [&](const SceneObject* a, const SceneObject* b) { return key(a) < key(b); });
  return list;
}

Renderer::Cached* Renderer::Upload(const std::shared_ptr<const Texture>& texture) {
  auto it = textures_.find(texture.get());
  if (it != textures_.end()) {
    if (it->second.source.lock() == texture) return &it->second;
    // A new picture at the address of a dead one.
    if (it->second.texture) Forget(it->second.texture);
    for (SDL_Texture* h : it->second.halves) Forget(h);
    textures_.erase(it);
  }
  const Texture& t = *texture;
  if (t.baked()) return &(textures_[texture.get()] = {texture, nullptr, {}, t.opaque});
  if (t.rgba.size() != static_cast<size_t>(t.width) * t.height * 4) {
    Log::Write("Renderer: texture \"" + t.name + "\" has the wrong size of pixel data");
    return nullptr;
  }
  const std::vector<uint8_t> bled = Mipmap::BleedEdges(t.rgba, t.width, t.height);
  SDL_Texture* tex =
      MakeTexture(renderer_, bled.data(), size_t(t.width) * 4, t.width, t.height, t.name);
  if (!tex) return nullptr;
  bool opaque = true;
  for (size_t i = 3; i < t.rgba.size() && opaque; i += 4) opaque = t.rgba[i] == 255;
  return &(textures_[texture.get()] = {texture, tex, {}, opaque});
}

SDL_Texture* Renderer::PageTexture(const std::shared_ptr<AtlasPage>& page) {
  auto it = pages_.find(page.get());
  if (it != pages_.end()) {
    if (it->second.source.lock() == page) return it->second.texture;
    if (it->second.texture) Forget(it->second.texture);
    pages_.erase(it);
  }
  SDL_Texture* tex = nullptr;
  if (const Png::Rows* rows = page->PixelRows())
    tex = MakeTexture(renderer_, rows->row(0), rows->pitch, page->width(), page->height(),
                      page->path());
  // The renderer keeps its own copy; a page is read again only for another renderer.
  page->Release();
  pages_[page.get()] = {page, tex};
  return tex;
}

Renderer::Source Renderer::Pick(const std::shared_ptr<const Texture>& texture, const Rect& rect,
                                int level) {
  Cached* cached = Upload(texture);
  if (!cached) return {};
  const Texture& t = *texture;
  auto part = [&](SDL_Texture* tex, int lvl, int x0, int y0, int w, int h) {
    const float f = 1.0f / float(1 << lvl);
    if (lvl == 0)
      return Source{tex,
                    x0 + int(std::lround(rect.x)),
                    y0 + int(std::lround(rect.y)),
                    int(std::lround(rect.w)),
                    int(std::lround(rect.h)),
                    x0,
                    y0,
                    x0 + w,
                    y0 + h};
    return Source{tex,
                  x0 + int(std::lround(rect.x * f)),
                  y0 + int(std::lround(rect.y * f)),
                  std::max(1, int(std::lround(rect.w * f))),
                  std::max(1, int(std::lround(rect.h * f))),
                  x0,
                  y0,
                  x0 + w,
                  y0 + h};
  };
  const int baked = static_cast<int>(t.levels.size());
  if (baked > 0 && level < baked) {
    const AtlasPiece& piece = t.levels[level];
    if (SDL_Texture* page = piece.page ? PageTexture(piece.page) : nullptr)
      return part(page, level, piece.x, piece.y, piece.w, piece.h);
    return level > 0 ? Pick(texture, rect, 0) : Source{};
  }
  if (level <= 0) return part(cached->texture, 0, 0, 0, t.width, t.height);
  int lw = baked > 0 ? t.levels.back().w : t.width, lh = baked > 0 ? t.levels.back().h : t.height;
  // Deeper than the picture has: halved copies, made once per picture and depth, from the
  // smallest level it has (its edges are bled already when baked).
  const int from = baked > 0 ? baked - 1 : 0;
  const int depth = level - from;
  if (static_cast<int>(cached->halves.size()) < depth) {
    for (SDL_Texture* h : cached->halves) Forget(h);
    cached->halves.clear();
    std::vector<uint8_t> rgba;
    int w = t.width, h = t.height;
    if (baked > 0) {
      const AtlasPiece& piece = t.levels[from];
      const std::vector<uint8_t>& page = piece.page ? piece.page->Pixels() : rgba;
      if (page.empty()) return Pick(texture, rect, from);
      w = piece.w, h = piece.h;
      rgba.resize(static_cast<size_t>(w) * h * 4);
      for (int y = 0; y < h; ++y)
        std::copy_n(&page[(static_cast<size_t>(piece.y + y) * piece.page->width() + piece.x) * 4],
                    w * 4, &rgba[static_cast<size_t>(y) * w * 4]);
      piece.page->Release();
    } else {
      rgba = Mipmap::BleedEdges(t.rgba, t.width, t.height);
    }
    for (int k = 0; k < depth; ++k) {
      int hw, hh;
      rgba = Mipmap::Halve(rgba, w, h, hw, hh);
      SDL_Texture* half = MakeTexture(renderer_, rgba.data(), size_t(hw) * 4, hw, hh, t.name);
      if (!half) break;
      cached->halves.push_back(half);
      w = hw, h = hh;
    }
  }
  if (cached->halves.empty()) return Pick(texture, rect, from);
  const int got = std::min<int>(depth, static_cast<int>(cached->halves.size()));
  for (int k = 0; k < got; ++k) lw = std::max(1, lw / 2), lh = std::max(1, lh / 2);
  return part(cached->halves[got - 1], from + got, 0, 0, lw, lh);
}

void Renderer::Forget(SDL_Texture* texture) {
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    if (std::get<0>(it->first) == texture) {
      if (it->second.texture) Destroy(it->second.texture);
      it = scaled_.erase(it);
    } else {
      ++it;
    }
  }
  Destroy(texture);
}

void Renderer::Destroy(SDL_Texture* texture) {
  pictures_.erase(texture);
  SDL_DestroyTexture(texture);
}

const SoftBlit::Picture* Renderer::PictureOf(SDL_Texture* texture) {
  auto it = pictures_.find(texture);
  if (it == pictures_.end()) {
    SoftBlit::Picture picture;
    void* pixels = nullptr;
    int pitch = 0;
    // A software texture's pixels stay where a lock finds them for its whole life.
    if (SDL_QueryTexture(texture, nullptr, nullptr, &picture.w, &picture.h) == 0 &&
        SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
      SDL_UnlockTexture(texture);
      picture.pixels = static_cast<uint32_t*>(pixels);
      picture.pitch = pitch / 4;
    }
    it = pictures_.emplace(texture, picture).first;
  }
  return it->second.pixels ? &it->second : nullptr;
}

SDL_Texture* Renderer::Scaled(SDL_Texture* texture, const SDL_Rect& src, int w, int h) {
  ScaledCopy& copy = scaled_[{texture, src.x, src.y, src.w, src.h, w, h}];
  copy.streak = copy.lastDraw + 1 == draws_ ? copy.streak + 1 : 1;
  copy.lastDraw = draws_;
  // A size held for two frames in a row is worth a copy; a tween's passing sizes are not.
  if (copy.texture || copy.streak < 2) return copy.texture;
  if (const SoftBlit::Picture* from = ownsRenderer_ ? PictureOf(texture) : nullptr) {
    SDL_Texture* made =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    const SoftBlit::Picture* to = made ? PictureOf(made) : nullptr;
    if (!to) {
      if (made) Destroy(made);
      return nullptr;
    }
    SoftBlit::StretchLinear(*from, {src.x, src.y, src.w, src.h}, *to);
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    copy.texture = made;
    return made;
  }
  SDL_Texture* made =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!made) return nullptr;
  // The same smooth stretch SDL makes on every blit, made once into a picture of the drawn size.
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, made);
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderClear(renderer_);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, texture, &src, nullptr);
  SDL_SetRenderTarget(renderer_, target);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
  copy.texture = made;
  return made;
}

SDL_Texture* Renderer::White() {
  if (!white_) {
    uint32_t pixel = 0xffffffff;
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_) {
      SDL_UpdateTexture(white_, nullptr, &pixel, 4);
      SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(white_, SDL_ScaleModeLinear);
    }
  }
  return white_;
}

void Renderer::DropDeadTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      if (it->second.texture) Forget(it->second.texture);
      for (SDL_Texture* h : it->second.halves) Forget(h);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = pages_.begin(); it != pages_.end();) {
    if (it->second.source.expired()) {
      if (it->second.texture) Forget(it->second.texture);
      it = pages_.erase(it);
    } else {
      ++it;
    }
  }
}

uint64_t Renderer::Look(const Scene& scene) const {
  Hash h;
  AddCamera(h, scene.camera());
  h.Value(clear_);
  for (const SceneObject* o : DrawOrder(scene)) AddSpriteLook(h, *o);
  return h.h;
}

void Renderer::Draw(const Scene& scene) {
  if (!renderer_) return;
  DropDeadTextures();
  ++draws_;
  std::vector<Placed> placed;
  for (const SceneObject* o : DrawOrder(scene)) {
    Placed p;
    if (Place(scene, *o, p)) placed.push_back(p);
  }
  // The first frame's pages are read all at once, so it waits for the slowest page rather than
  // for all of them. Later frames read theirs one by one: pages in memory side by side raise
  // the peak memory of a level's start.
  if (draws_ == 1)
    for (const Placed& p : placed)
      if (auto page = PageToRead(p)) page->ReadAhead();
  std::erase_if(placed, [this](Placed& p) { return !Prepare(p); });
  // Only the software picture is kept between frames: a window's renderer may hand back any
  // buffer.
  if (!(changesOnly_ && ownsRenderer_ && DrawChanges(placed))) {
    if (!Covered(placed, {0, 0, width_, height_})) {
      SDL_SetRenderDrawColor(renderer_, ToByte(clear_.r), ToByte(clear_.g), ToByte(clear_.b),
                             ToByte(clear_.a));
      SDL_RenderClear(renderer_);
    }
    for (const Placed& p : placed) DrawSprite(p);
    redrawnShare_ = 1;
  }
  last_.clear();
  for (const Placed& p : placed)
    last_.push_back({p.obj, {p.look, p.obj->renderer()->sprite.texture, p.box}});
  lastClear_ = clear_;
  lastValid_ = true;
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    if (it->second.lastDraw + kScaledKeep < draws_) {
      if (it->second.texture) Destroy(it->second.texture);
      it = scaled_.erase(it);
    } else {
      ++it;
    }
  }
  SDL_RenderPresent(renderer_);
}

bool Renderer::DrawChanges(const std::vector<Placed>& placed) {
  if (!lastValid_ || std::memcmp(&lastClear_, &clear_, sizeof clear_) != 0) return false;
  // Where a sprite appeared, went, changed, or moved in the draw order.
  std::vector<Box> damage;
  std::unordered_map<const SceneObject*, size_t> lastIndex;
  for (size_t k = 0; k < last_.size(); ++k) lastIndex[last_[k].first] = k;
  std::vector<char> seen(last_.size(), 0);
  long latest = -1;
  for (const Placed& p : placed) {
    auto it = lastIndex.find(p.obj);
    if (it == lastIndex.end()) {
      damage.push_back(p.box);
      continue;
    }
    const long k = long(it->second);
    const Drawn& d = last_[k].second;
    seen[k] = 1;
    const Texture* texture = p.obj->renderer()->sprite.texture.get();
    // A weak pointer tells a new picture at a dead one's address from the old one.
    if (d.look != p.look || (texture && d.texture.lock().get() != texture) || k < latest) {
      damage.push_back(p.box);
      damage.push_back(d.box);
    }
    latest = std::max(latest, k);
  }
  for (size_t k = 0; k < last_.size(); ++k)
    if (!seen[k]) damage.push_back(last_[k].second.box);
  damage.erase(std::remove_if(damage.begin(), damage.end(), [](const Box& b) { return b.empty(); }),
               damage.end());
  // Disjoint boxes, each holding whole every sprite it meets that cannot be cut.
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t i = 0; i < damage.size(); ++i)
      for (size_t j = i + 1; j < damage.size();) {
        if (damage[i].Meets(damage[j])) {
          damage[i] = damage[i].Join(damage[j]);
          damage.erase(damage.begin() + long(j));
          grew = true;
        } else {
          ++j;
        }
      }
    for (Box& b : damage)
      for (const Placed& p : placed)
        if (!p.clips && b.Meets(p.box) && !b.Holds(p.box)) {
          b = b.Join(p.box);
          grew = true;
        }
  }
  long area = 0;
  for (const Box& b : damage) area += b.area();
  const double share = double(area) / (double(width_) * height_);
  if (share > kWholeFrameShare) return false;
  for (const Box& b : damage) {
    const SDL_Rect clip{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
    SDL_RenderSetClipRect(renderer_, &clip);
    clip_ = {clip.x, clip.y, clip.w, clip.h};
    if (!Covered(placed, b)) {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, ToByte(clear_.r), ToByte(clear_.g), ToByte(clear_.b),
                             ToByte(clear_.a));
      SDL_RenderFillRect(renderer_, &clip);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    for (const Placed& p : placed)
      if (p.box.Meets(b)) DrawSprite(p);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  clip_ = {0, 0, width_, height_};
  redrawnShare_ = share;
  return true;
}

bool Renderer::Covered(const std::vector<Placed>& placed, const Box& b) {
  auto first =
      std::find_if(placed.begin(), placed.end(), [&](const Placed& p) { return p.box.Meets(b); });
  if (first == placed.end()) return false;
  const Placed& p = *first;
  // Copied by our blit, every pixel of its whole-pixel rectangle is written.
  const bool ours = p.tex && p.copy && std::abs(p.angle) < 1e-3f && !p.flipV && surface_ &&
                    ownsRenderer_ && PictureOf(p.tex);
  const int x0 = int(p.dx), y0 = int(p.dy);
  return ours && p.sw > 0 && p.sh > 0 && x0 <= b.x0 && y0 <= b.y0 && x0 + int(p.dw) >= b.x1 &&
         y0 + int(p.dh) >= b.y1;
}

bool Renderer::Place(const Scene& scene, const SceneObject& obj, Placed& out) const {
  const SpriteRenderer& r = *obj.renderer();
  const SpriteFrame& frame = r.sprite;
  Color c = r.color * r.materialColor;
  if (c.a <= 0) return false;

  Rect rect = frame.rect;
  if (frame.texture && (rect.w <= 0 || rect.h <= 0))
    rect = {0, 0, float(frame.texture->width), float(frame.texture->height)};
  const float ppu = frame.pixelsPerUnit > 0 ? frame.pixelsPerUnit : 100;
  const float fx = r.flipX ? -1.0f : 1.0f, fy = r.flipY ? -1.0f : 1.0f;

  // The sprite's centre and its per-texel axes, carried from sprite space to screen pixels.
  const Camera& cam = scene.camera();
  const float halfH = cam.orthographicSize, halfW = cam.orthographicSize * cam.aspect;
  if (halfH <= 0 || halfW <= 0) return false;
  const float kx = width_ / (2 * halfW), ky = height_ / (2 * halfH);
  const Affine m = obj.localToWorld();
  const float w = rect.w / ppu, h = rect.h / ppu;
  Vec2 centre = m.Apply({fx * (0.5f - frame.pivot.x) * w, fy * (0.5f - frame.pivot.y) * h});
  Vec2 screenCentre{(centre.x - (cam.position.x - halfW)) * kx,
                    ((cam.position.y + halfH) - centre.y) * ky};
  auto toScreen = [&](Vec2 d) {
    return Vec2{kx * (m.a * d.x + m.c * d.y), -ky * (m.b * d.x + m.d * d.y)};
  };
  // One texel of the source rect; for solid rectangles the rect itself is measured in texels.
  Vec2 eu = toScreen({fx / ppu, 0}), ev = toScreen({0, -fy / ppu});
  float su = std::hypot(eu.x, eu.y);
  if (su < 1e-6f) return false;
  float sv = (eu.x * ev.y - eu.y * ev.x) / su;
  bool flipV = false;
  if (sv < 0) flipV = true, sv = -sv;
  if (sv < 1e-6f) return false;
  const float angle = std::atan2(eu.y, eu.x) * 180.0f / 3.14159265f;

  // The pixels it may touch, with room for SDL's rounding and a turned picture's corners.
  float rx, ry;
  if (!frame.texture) {
    const Vec2 hu = eu * (rect.w / 2), hv = ev * (rect.h / 2);
    rx = std::abs(hu.x) + std::abs(hv.x), ry = std::abs(hu.y) + std::abs(hv.y);
  } else if (std::abs(angle) < 1e-3f && !flipV) {
    rx = rect.w * su / 2, ry = rect.h * sv / 2;
  } else {
    rx = ry = std::hypot(rect.w * su, rect.h * sv) / 2;
  }
  constexpr float kMargin = 2;
  const float lx = std::max(0.0f, std::floor(screenCentre.x - rx - kMargin));
  const float ly = std::max(0.0f, std::floor(screenCentre.y - ry - kMargin));
  const float hx = std::min(float(width_), std::ceil(screenCentre.x + rx + kMargin));
  const float hy = std::min(float(height_), std::ceil(screenCentre.y + ry + kMargin));
  if (!(lx < hx && ly < hy)) return false;
  out.obj = &obj;
  out.c = c;
  out.rect = rect;
  out.centre = screenCentre;
  out.eu = eu, out.ev = ev;
  out.su = su, out.sv = sv, out.angle = angle;
  out.flipV = flipV;
  out.box = {int(lx), int(ly), int(hx), int(hy)};
  Hash look;
  AddCamera(look, cam);
  AddSpriteLook(look, obj);
  out.look = look.h;
  return true;
}

int Renderer::Level(const Placed& p) {
  const Texture& t = *p.obj->renderer()->sprite.texture;
  const float shrink = std::max(p.su, p.sv);
  int level = 0;
  while (level < 6 && shrink * float(1 << (level + 1)) <= 1.02f && (t.width >> (level + 1)) > 0 &&
         (t.height >> (level + 1)) > 0)
    ++level;
  return level;
}

std::shared_ptr<AtlasPage> Renderer::PageToRead(const Placed& p) const {
  const std::shared_ptr<const Texture>& t = p.obj->renderer()->sprite.texture;
  if (!t || t->levels.empty()) return nullptr;
  const int level = Level(p), baked = static_cast<int>(t->levels.size());
  // Deeper than the baked levels, Pick halves the smallest of them.
  const std::shared_ptr<AtlasPage>& page = t->levels[std::min(level, baked - 1)].page;
  if (!page) return nullptr;
  if (level < baked) {
    auto it = pages_.find(page.get());
    if (it != pages_.end() && it->second.source.lock() == page) return nullptr;
  } else if (auto it = textures_.find(t.get());
             it != textures_.end() && it->second.source.lock() == t &&
             static_cast<int>(it->second.halves.size()) >= level - (baked - 1)) {
    return nullptr;
  }
  return page;
}

bool Renderer::Prepare(Placed& p) {
  const SpriteFrame& frame = p.obj->renderer()->sprite;
  const Rect rect = p.rect;
  const Vec2 screenCentre = p.centre;
  const float su = p.su, sv = p.sv, angle = p.angle;
  const bool upright = std::abs(angle) < 1e-3f && !p.flipV;
  if (!frame.texture) {
    p.clips = std::abs(p.eu.y) < 1e-4f && std::abs(p.ev.x) < 1e-4f;
    return true;
  }
  SDL_FRect dst{0, 0, rect.w * su, rect.h * sv};
  dst.x = screenCentre.x - dst.w / 2;
  dst.y = screenCentre.y - dst.h / 2;
  // A picture drawn at half its size or less comes from a halved copy, and when that copy is
  // within a pixel of the drawn size it is blitted unscaled at whole pixels.
  const int level = Level(p);
  Source source = Pick(frame.texture, rect, level);
  SDL_Texture* tex = source.texture;
  if (!tex) return false;
  SDL_Rect src{source.x, source.y, source.w, source.h};
  if (level > 0 && upright && std::abs(dst.w - src.w) < 1.0f && std::abs(dst.h - src.h) < 1.0f) {
    dst = {std::round(screenCentre.x - src.w / 2.0f), std::round(screenCentre.y - src.h / 2.0f),
           float(src.w), float(src.h)};
  }
  // Cut to the picture only now: the size asked for (a halved odd size rounds up) places it.
  const SDL_Rect bounds{source.x0, source.y0, source.x1 - source.x0, source.y1 - source.y0};
  if (!SDL_IntersectRect(&src, &bounds, &src)) return false;
  if (scaleCopies_ && upright) {
    // Whole pixels from both edges: truncating the position and the size apart opens a pixel's
    // gap between pictures that meet (the pieces of a link line).
    const int x0 = int(dst.x), y0 = int(dst.y);
    const SDL_Rect whole{x0, y0, int(dst.x + dst.w) - x0, int(dst.y + dst.h) - y0};
    if (whole.w > 0 && whole.h > 0) {
      if (whole.w != src.w || whole.h != src.h)
        if (SDL_Texture* copy = Scaled(tex, src, whole.w, whole.h)) {
          tex = copy;
          src = {0, 0, whole.w, whole.h};
        }
      dst = {float(whole.x), float(whole.y), float(whole.w), float(whole.h)};
    }
  }
  p.tex = tex;
  p.sx = src.x, p.sy = src.y, p.sw = src.w, p.sh = src.h;
  p.dx = dst.x, p.dy = dst.y, p.dw = dst.w, p.dh = dst.h;
  // Opaque pictures (backgrounds) are copied: blending a whole screen is the dearest blit.
  p.copy = ToByte(p.c.a) == 255 && textures_[frame.texture.get()].opaque;
  // Our own blit cuts a stretch from the whole one, so any upright sprite it draws can be cut.
  p.clips = upright &&
            ((ownsRenderer_ && PictureOf(tex)) || (int(dst.w) == src.w && int(dst.h) == src.h));
  // The blit chosen is part of the look: a scaled copy taking over from a stretch is a change.
  Hash look{p.look};
  look.Value(p.tex), look.Add(&p.sx, 4 * sizeof(int)), look.Add(&p.dx, 4 * sizeof(float));
  look.Value(p.copy);
  p.look = look.h;
  return true;
}

void Renderer::DrawSprite(const Placed& p) {
  const Color c = p.c;
  const Rect rect = p.rect;
  const Vec2 screenCentre = p.centre, eu = p.eu, ev = p.ev;

  if (!p.obj->renderer()->sprite.texture) {
    SDL_Texture* white = White();
    if (!white) return;
    // Solid rectangles as two coloured triangles: exact under any turn and much cheaper than
    // stretching a texel over them.
    Vec2 hu = eu * (rect.w / 2), hv = ev * (rect.h / 2);
    SDL_Color col{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    auto vert = [&](Vec2 p) { return SDL_Vertex{{p.x, p.y}, col, {0, 0}}; };
    SDL_Vertex v[4] = {vert(screenCentre - hu - hv), vert(screenCentre + hu - hv),
                       vert(screenCentre + hu + hv), vert(screenCentre - hu + hv)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(renderer_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (std::abs(eu.y) < 1e-4f && std::abs(ev.x) < 1e-4f) {
      // Upright: a plain fill, many times faster than the triangle path.
      SDL_FRect box{screenCentre.x - std::abs(hu.x), screenCentre.y - std::abs(hv.y),
                    2 * std::abs(hu.x), 2 * std::abs(hv.y)};
      SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
      SDL_RenderFillRectF(renderer_, &box);
    } else {
      SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  SDL_Texture* tex = p.tex;
  const SDL_Rect src{p.sx, p.sy, p.sw, p.sh};
  const SDL_FRect dst{p.dx, p.dy, p.dw, p.dh};
  SDL_FPoint pivot{dst.w / 2, dst.h / 2};
  const bool upright = std::abs(p.angle) < 1e-3f && !p.flipV;
  if (upright && surface_ && ownsRenderer_)
    if (const SoftBlit::Picture* from = PictureOf(tex)) {
      // What SDL still has queued lands first.
      SDL_RenderFlush(renderer_);
      const SoftBlit::Picture to{static_cast<uint32_t*>(surface_->pixels), surface_->pitch / 4,
                                 width_, height_};
      const SoftBlit::Look look{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a), !p.copy};
      SoftBlit::Draw(*from, {src.x, src.y, src.w, src.h}, to, {dst.x, dst.y, dst.w, dst.h}, clip_,
                     look);
      return;
    }
  SDL_SetTextureColorMod(tex, ToByte(c.r), ToByte(c.g), ToByte(c.b));
  SDL_SetTextureAlphaMod(tex, ToByte(c.a));
  SDL_SetTextureBlendMode(tex, p.copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (upright)
    SDL_RenderCopyF(renderer_, tex, &src, &dst);
  else
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, p.angle, &pivot,
                      p.flipV ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

std::vector<uint8_t> Renderer::Pixels() const {
  std::vector<uint8_t> rgba(static_cast<size_t>(width_) * height_ * 4);
  if (!surface_) return rgba;
  SDL_LockSurface(surface_);
  SDL_ConvertPixels(width_, height_, surface_->format->format, surface_->pixels, surface_->pitch,
                    SDL_PIXELFORMAT_RGBA32, rgba.data(), width_ * 4);
  SDL_UnlockSurface(surface_);
  // The screen is opaque; blending leaves the picture's own alpha channel meaningless.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return rgba;
}

bool Renderer::SaveScreenshot(const std::string& path) const {
  if (!surface_) {
    Log::Write("Renderer: no picture to save to " + path);
    return false;
  }
  return Png::Write(path, width_, height_, Pixels());
}

}  // namespace engine
