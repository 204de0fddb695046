#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/input/Input.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Renderer;
class Scene;
struct Camera;

// The desktop window: shows the screen picture scaled to fit, shape kept, with bars around it,
// and feeds its events to the scene. In a page the canvas is the phone's screen: there the
// picture fills it as the game's camera fit fills the screen (see Refit).
class Window {
 public:
  // Opens a resizable window for a screen of screenW x screenH pixels, sized to fit the desktop;
  // nullptr with the reason in why when there is no display. SDL's offscreen and dummy drivers
  // show nothing: they count as a display only when SDL_VIDEODRIVER names them.
  static std::unique_ptr<Window> Open(const std::string& title, int screenW, int screenH,
                                      std::string* why = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The renderer that draws the scene for this window: straight into the window when SDL has an
  // accelerated renderer for it, else into a software picture that Present shows.
  std::unique_ptr<Renderer> SceneRenderer();
  // Shows a picture of the screen's size; nullptr when the scene renderer drew and showed the
  // frame itself.
  void Present(SDL_Surface* picture);
  // Whether a GL renderer name (GL_RENDERER) is a software rasteriser (Mesa's llvmpipe, softpipe
  // or swrast and their like): no faster than our own software drawing, and far heavier to load.
  static bool SoftwareRasterizer(const std::string& glRenderer);
  // Whether the device folder (/dev) holds a GPU that GL could use (a DRM node or NVIDIA's);
  // without one GL can only be a software rasteriser, so it is not even tried.
  static bool HasGpuDevice(const std::string& devFolder);
  // Whether the window draws with an accelerated renderer.
  bool accelerated() const { return accelerated_; }
  // Handles every waiting event; answers false when the window was closed.
  bool PumpEvents(Scene& scene);
  // The last PumpEvents handled an event that may change the picture (anything but the pointer
  // moving with no button down).
  bool hadInput() const { return hadInput_; }
  // Sleeps until an event comes or the seconds have passed; the event stays for PumpEvents.
  void WaitForEvent(double seconds);
  // Whether the window was shown, uncovered or resized since the last Present, so the picture
  // must be shown again even if it did not change.
  bool needsPresent() const { return needsPresent_; }
  // Where the picture lies, in window coordinates.
  Letterbox letterbox() const;

 private:
  Window() = default;
  // Fits the screen picture, laid out once for the screen at start, to the canvas it has now
  // (after a resize or a rotation), as the camera shows the design: stretched over all of it
  // when the camera's view is stretched, scaled evenly and centred when the view is undistorted.
  void Refit(const Camera& camera);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int screenW_ = 0, screenH_ = 0;
  Input input_;
  bool accelerated_ = false;
  bool needsPresent_ = true;
  bool hadInput_ = false;
  bool stretched_ = false;
  int fittedW_ = 0, fittedH_ = 0;  // the drawing size Refit last fitted the picture to
};

}  // namespace engine
