#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Scene.h"

// The dump sections of the page on screen: "page" (the controller's page number), "windows"
// (the open windows, oldest first) and "level" (the game screen's level, none elsewhere).
class PageDump {
 public:
  // Registers the three sections for this scene.
  static void Register(engine::Scene& scene);
  static nlohmann::json page();
  // One {"class", "id"} per open window, in the order they were opened.
  static nlohmann::json windows(const engine::Scene& scene);
  static nlohmann::json level(const engine::Scene& scene);
};
