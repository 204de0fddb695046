#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SoftBlit.h"
#include "engine/render/SpriteRenderer.h"

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {

class Scene;
class SceneObject;

// Draws a scene as its camera sees it: into an off-screen picture of the screen's pixel size with
// SDL's software renderer (headless runs and screenshots, or a window with no accelerated
// renderer, which then shows that picture), or straight into a window's accelerated renderer.
// A sprite with no texture but a rectangle is drawn as a solid rectangle of that many pixels.
class Renderer {
 public:
  // A picture of the given screen size; the scene's camera is mapped onto all of it.
  Renderer(int width, int height);
  // Draws into `target` (a window's renderer, not owned), whose logical size is set to the screen
  // size; Draw presents. There is no picture to read back then.
  Renderer(SDL_Renderer* target, int width, int height);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // False when SDL could not make the picture (nothing is drawn then).
  bool ok() const { return renderer_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The colour of what no sprite covers.
  void SetClearColor(Color c) { clear_ = c; }
  // Software path: a frame redraws only the parts of the picture where a sprite appeared, went or
  // changed, and keeps the rest of the last frame (on by default; the picture is the same
  // either way, pixel for pixel).
  void SetRedrawChangesOnly(bool on) { changesOnly_ = on; }
  // The share of the screen's pixels the last Draw redrew (1 for a whole frame).
  double redrawnShare() const { return redrawnShare_; }

  // Draws every visible sprite back to front.
  void Draw(const Scene& scene);
  // A number that changes whenever the picture Draw would make changes (what is drawn, where,
  // in which colour, the camera), so a window can skip presenting an unchanged frame.
  uint64_t Look(const Scene& scene) const;
  // The picture drawn last, RGBA8 rows top to bottom.
  std::vector<uint8_t> Pixels() const;
  // Writes the picture drawn last to a PNG file; false (and a log line) when it cannot.
  bool SaveScreenshot(const std::string& path) const;
  // The picture itself, for presenting in a window; nullptr when drawing straight into one.
  SDL_Surface* surface() const { return surface_; }
  // Whether Draw shows its frame itself (drawing into a window's renderer).
  bool presents() const { return !ownsRenderer_; }
  // Drawing into a window: shows the whole screen in one colour now.
  void ShowColor(Color c);

  // The objects whose sprites are drawn, back to front: active objects with an enabled renderer
  // that has a texture or a rectangle, by sorting layer, order in layer, nearer z last, then
  // creation order.
  static std::vector<const SceneObject*> DrawOrder(const Scene& scene);
  // Textures uploaded and still alive.
  size_t cachedTextures() const { return textures_.size(); }
  // Atlas pages uploaded and still alive.
  size_t cachedPages() const { return pages_.size(); }
  // Scaled copies of still sprites made and still kept.
  size_t scaledCopies() const {
    size_t n = 0;
    for (const auto& [key, copy] : scaled_) n += copy.texture != nullptr;
    return n;
  }

 private:
  struct Cached {
    std::weak_ptr<const Texture> source;
    SDL_Texture* texture = nullptr;  // drawn pictures only: baked ones are drawn from their page
    // Halved copies (index 0 is half size, or for a baked picture half its smallest baked
    // level), made when a sprite is drawn that small: a blit at the picture's own size is many
    // times cheaper in software than a smooth shrink.
    std::vector<SDL_Texture*> halves;
    bool opaque = false;  // every pixel fully covered: drawn without blending when not faded
  };
  struct Page {
    std::weak_ptr<AtlasPage> source;
    SDL_Texture* texture = nullptr;
  };
  // What a sprite is drawn from: a texture, the rectangle of it asked for, and the bounds of
  // the picture on it, to which that rectangle is cut as SDL cuts it to a whole texture.
  struct Source {
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  // A sprite as it will be drawn this frame: its colour, source rectangle, centre and per-texel
  // axes in screen pixels, the pixels it may touch, and a number that changes with its look.
  // A box of screen pixels, [x0, x1) x [y0, y1).
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Holds(const Box& o) const { return x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1; }
    long area() const { return empty() ? 0 : long(x1 - x0) * (y1 - y0); }
    Box Join(const Box& o) const {
      return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
  };
  // A sprite as it will be drawn this frame: its colour, where it lies in screen pixels, the
  // pixels it may touch, a number that changes with its look, and (textured) the blit itself.
  struct Placed {
    const SceneObject* obj = nullptr;
    Color c;
    Rect rect;
    Vec2 centre, eu, ev;
    float su = 0, sv = 0, angle = 0;
    bool flipV = false;
    Box box;  // clamped to the screen
    uint64_t look = 0;
    SDL_Texture* tex = nullptr;
    int sx = 0, sy = 0, sw = 0, sh = 0;
    float dx = 0, dy = 0, dw = 0, dh = 0;
    bool copy = false;
    // Drawn the same, pixel for pixel, when cut by a clip rectangle: an upright sprite of our own
    // blit, an unscaled upright SDL blit or an upright fill. Others are redrawn whole or not at
    // all.
    bool clips = false;
  };
  // False when the sprite draws nothing.
  bool Place(const Scene& scene, const SceneObject& obj, Placed& out) const;
  // Picks the texture and rectangles of a textured sprite; false when it draws nothing.
  bool Prepare(Placed& p);
  // How many times a textured sprite's picture is halved for drawing (0: drawn from itself).
  static int Level(const Placed& p);
  // The atlas page Prepare will read for a sprite, or nullptr when it reads none (uploaded).
  std::shared_ptr<AtlasPage> PageToRead(const Placed& p) const;
  // What a sprite looked like last frame.
  struct Drawn {
    uint64_t look = 0;
    std::weak_ptr<const Texture> texture;
    Box box;
  };
  // Redraws the parts of the last frame that change; false when the whole frame is to be drawn.
  bool DrawChanges(const std::vector<Placed>& placed);
  // Whether the first sprite drawn over `b` is an opaque picture that our blit copies over all
  // of it, so clearing `b` first would be wasted.
  bool Covered(const std::vector<Placed>& placed, const Box& b);
  Cached* Upload(const std::shared_ptr<const Texture>& texture);
  SDL_Texture* PageTexture(const std::shared_ptr<AtlasPage>& page);
  // The picture halved `level` times (0: the picture itself) and the part of it that `rect` (in
  // full-size pixels) covers; falls back to shallower levels when a copy cannot be made.
  Source Pick(const std::shared_ptr<const Texture>& texture, const Rect& rect, int level);
  // A copy of part of a texture stretched to w x h, made once the sprite has kept that size for
  // two frames, so the software path blits still sprites at whole pixels instead of rescaling
  // them every frame; nullptr while there is none.
  SDL_Texture* Scaled(SDL_Texture* texture, const SDL_Rect& src, int w, int h);
  // Destroys a texture and the scaled copies made from it.
  void Forget(SDL_Texture* texture);
  void Destroy(SDL_Texture* texture);
  // The pixels of a software texture, for drawing it ourselves; nullptr when they cannot be read.
  const SoftBlit::Picture* PictureOf(SDL_Texture* texture);
  SDL_Texture* White();
  void DropDeadTextures();
  void DrawSprite(const Placed& p);

  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* white_ = nullptr;
  std::map<const Texture*, Cached> textures_;
  std::map<const AtlasPage*, Page> pages_;
  struct ScaledCopy {
    SDL_Texture* texture = nullptr;
    uint64_t lastDraw = 0;
    int streak = 0;
  };
  // Scaled copies by source texture, source rectangle and drawn size; a copy not drawn for
  // kScaledKeep frames goes.
  static constexpr uint64_t kScaledKeep = 60;
  std::map<std::tuple<SDL_Texture*, int, int, int, int, int, int>, ScaledCopy> scaled_;
  uint64_t draws_ = 0;
  bool scaleCopies_ = true;  // software only: a GPU scales for free
  bool ownsRenderer_ = true;
  Color clear_{0, 0, 0, 1};
  bool changesOnly_ = true;
  // The part of the picture drawn into now (the clip rectangle SDL is given too).
  SoftBlit::Rect clip_;
  std::unordered_map<SDL_Texture*, SoftBlit::Picture> pictures_;
  // The sprites of the last frame in draw order; lastValid_ is false when
  // the screen does not hold the last frame.
  std::vector<std::pair<const SceneObject*, Drawn>> last_;
  Color lastClear_;
  bool lastValid_ = false;
  double redrawnShare_ = 1;
};

}  // namespace engine
