#pragma once
#include <iosfwd>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "app/Script.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "engine/render/Renderer.h"

// Runs a parsed script against a headless scene: touches, waits, application notifications,
// screenshots and state dumps (one JSON object per line on the output stream).
class ScriptDriver {
 public:
  ScriptDriver(engine::Scene& scene, engine::HeadlessRunner& runner, std::ostream& out);

  // Uses this renderer for screenshots; without one, one is made at the first "shot".
  void SetRenderer(engine::Renderer* renderer) { renderer_ = renderer; }
  // Runs the commands, then tells the scene the application quits. Answers the exit code: 0 when
  // every command ran or "quit" came, 1 when a screenshot could not be written, 2 when a named
  // object is missing; error then names the line.
  int Run(const std::vector<Script::Command>& commands, std::string& error);
  // The dump object: "frame", "time", "objects" (names of the active objects, depth first),
  // "log" (engine log lines since the last dump), then every registered section.
  nlohmann::json Dump();
  // A point of the screen, given in the 480 x 800 design space, as a world point.
  engine::Vec2 DesignToWorld(float x, float y) const;

 private:
  void Wait(double seconds);
  // One frame, then frames until no web request is in flight; between frames it waits for the
  // network, at most seconds of wall-clock time, so a reply ends in the frame after it arrived.
  void WaitForWeb(double seconds);
  engine::Renderer& ShotRenderer();

  engine::Scene& scene_;
  engine::HeadlessRunner& runner_;
  std::ostream& out_;
  engine::Renderer* renderer_ = nullptr;
  std::unique_ptr<engine::Renderer> ownRenderer_;
};
