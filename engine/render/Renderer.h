#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
typedef struct _TTF_Font TTF_Font;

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
  // Whether the toast of engine::Overlay is drawn on top (it is by default).
  void SetDrawToast(bool draw) { drawToast_ = draw; }

  // Draws every visible sprite back to front, then the toast.
  void Draw(const Scene& scene);
  // A number that changes whenever the picture Draw would make changes (what is drawn, where,
  // in which colour, the camera, the toast), so a window can skip presenting an unchanged frame.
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
  SDL_Texture* White();
  void DropDeadTextures();
  void DrawSprite(const Scene& scene, const SceneObject& obj);
  void DrawToast();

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
  bool drawToast_ = true;
  bool ttfReady_ = false;
  bool fontMissing_ = false;
  TTF_Font* font_ = nullptr;
  std::string toastText_;
  SDL_Texture* toastTexture_ = nullptr;
  int toastW_ = 0, toastH_ = 0;
};

}  // namespace engine
