/*
 * Plays a parsed script against a scene, one command after another. Touches and keys are queued on
 * the scene and a frame is run to deliver them, while waits run frames until engine time, a frame
 * count or the network is satisfied. Screenshots and dumps show the state the earlier commands
 * left. Run leaves its loop at the first failure or at "quit", and in both cases still tells the
 * scene that the application quits.
 */
#include "app/ScriptDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "app/PlayLoopDump.h"
#include "app/Recorder.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/driver/DumpSections.h"
#include "engine/web/Web.h"

using engine::Clock;
using engine::SceneObject;
using engine::TouchPhase;
using engine::Vec2;

namespace {
constexpr float kDesignW = 480, kDesignH = 800;
}

ScriptDriver::ScriptDriver(engine::Scene& scene, engine::HeadlessRunner& runner, std::ostream& out)
    : scene_(scene), runner_(runner), out_(out) {}

Vec2 ScriptDriver::DesignToWorld(float x, float y) const {
  // Through the screen and the camera, so the point stays where a finger would be once the
  // camera has been fitted to the screen.
  const engine::Camera& cam = scene_.camera();
  // Each axis scales by itself: design point 240, 400 on a 720 x 1280 screen is pixel 360, 640.
  return cam.ScreenToWorld({x / kDesignW * cam.pixelWidth, y / kDesignH * cam.pixelHeight});
}

void ScriptDriver::Wait(double seconds) {
  // The parser bounds a wait; the count keeps it bounded whatever the clock does (frames of no
  // time, after "step 0", included).
  const double step = runner_.step();
  // The small subtraction stops a rounding error from adding a frame: a quotient of 30.0000000001
  // still gives 30. The cap is applied before the cast, so the value fits an int.
  const int frames =
      step > 0 ? int(std::min<double>(std::ceil(seconds / step - 1e-9), Script::kMaxFrames))
               : Script::kMaxFrames;
  if (Clock::Paused()) {
    // Engine time stands still: run the frames that would have passed.
    runner_.Frames(frames);
    return;
  }
  double end = Clock::Now() + seconds;
  // The clock decides when the wait ends and n is only the bound, with one frame to spare for
  // rounding. A pause that begins during one of these frames ends the wait early.
  for (int n = 0; n <= frames && Clock::Now() + engine::kTimeEpsilon < end && !Clock::Paused(); ++n)
    runner_.Frame();
}

void ScriptDriver::WaitForWeb(double seconds) {
  using namespace std::chrono;
  // Real time, not engine time, because the network does not follow the frames; a steady clock
  // also ignores changes to the system time.
  const auto end = steady_clock::now() + duration<double>(seconds);
  // One frame first: a scene starts its components, and so its requests, in a frame.
  runner_.Frame();
  while (engine::Web::InFlight() > 0) {
    if (steady_clock::now() >= end) {
      engine::Log::Write("web: " + std::to_string(engine::Web::InFlight()) +
                         " request(s) still in flight after " + std::to_string(seconds) + " s");
      return;
    }
    // With nothing on the wire there is nothing to wait for, so a frame moves the requests on.
    // Otherwise no frame runs, and a slow network costs real time instead of extra frames.
    if (engine::Web::OnWire() == 0) {
      runner_.Frame();
    } else {
      engine::Web::Wait(20);
    }
  }
}

// A renderer that was set comes first. The driver's own takes the camera's pixel size when it is
// made and is then reused at that size.
engine::Renderer& ScriptDriver::ShotRenderer() {
  if (renderer_) return *renderer_;
  if (!ownRenderer_)
    ownRenderer_ =
        std::make_unique<engine::Renderer>(scene_.camera().pixelWidth, scene_.camera().pixelHeight);
  return *ownRenderer_;
}

nlohmann::json ScriptDriver::Dump() {
  nlohmann::json dump;
  dump["frame"] = Clock::Frame();
  dump["time"] = Clock::Now();
  nlohmann::json names = nlohmann::json::array();
  std::function<void(SceneObject*)> walk = [&](SceneObject* o) {
    // Returning here skips the children too, so an active child of an inactive parent is not
    // listed.
    if (!o->activeSelf() || o->destroyPending()) return;
    names.push_back(o->name());
    for (size_t i = 0; i < o->childCount(); ++i) walk(o->child(i));
  };
  for (size_t i = 0; i < scene_.rootCount(); ++i) walk(scene_.root(i));
  dump["objects"] = std::move(names);
  // Take hands the lines over, so a Dump called between two "dump" commands leaves them out of the
  // second.
  dump["log"] = engine::Log::Take();
  engine::DumpSections::Fill(dump);
  return dump;
}

int ScriptDriver::Run(const std::vector<Script::Command>& commands, std::string& error) {
  int code = 0;
  for (const Script::Command& c : commands) {
    const std::string& n = c.name;
    auto at = "line " + std::to_string(c.line) + ": ";
    if (n == "tap") {
      runner_.Tap(DesignToWorld(c.x, c.y));
    } else if (n == "press" || n == "drag" || n == "release") {
      TouchPhase phase = n == "press"  ? TouchPhase::Down
                         : n == "drag" ? TouchPhase::Drag
                                       : TouchPhase::Up;
      // One frame for each phase, so a press, a drag and a release written in a row arrive in
      // separate frames.
      scene_.QueueTouch(phase, DesignToWorld(c.x, c.y));
      runner_.Frame();
    } else if (n == "tapcell") {
      std::optional<Vec2> cell = PlayLoopDump::CellPoint(scene_, c.count, c.index);
      if (!cell) {
        error = at + "no board cell " + std::to_string(c.count) + " " + std::to_string(c.index) +
                " on screen";
        code = 2;
        break;
      }
      runner_.Tap(*cell);
    } else if (n == "tapobj" || n == "pressobj") {
      SceneObject* o = scene_.Find(c.text);
      if (!o) {
        error = at + "no active object named \"" + c.text + "\"";
        code = 2;
        break;
      }
      if (!o->collider()) {
        error = at + "object \"" + c.text + "\" has no collider";
        code = 2;
        break;
      }
      // The collider's offset is in the object's own space, so it goes through the object's
      // transform to become a world point.
      Vec2 centre = o->TransformPoint(o->collider()->offset);
      if (n == "tapobj") {
        runner_.Tap(centre);
      } else {
        scene_.QueueTouch(TouchPhase::Down, centre);
        runner_.Frame();
      }
    } else if (n == "key") {
      scene_.QueueKey(c.text);
      runner_.Frame();
    } else if (n == "wait") {
      Wait(c.x);
    } else if (n == "web") {
      WaitForWeb(c.x);
    } else if (n == "frames") {
      runner_.Frames(c.count);
    } else if (n == "step") {
      runner_.SetStep(c.step);
    } else if (n == "clock") {
      Recorder::SetClock(c.clock);
    } else if (n == "pause" || n == "resume") {
      // Only the notification is sent; no frame runs until a later command asks for one.
      scene_.ApplicationPause(n == "pause");
    } else if (n == "focus") {
      scene_.ApplicationFocus(c.count == 1);
    } else if (n == "quit") {
      break;
    } else if (n == "shot") {
      engine::Renderer& r = ShotRenderer();
      r.Draw(scene_);
      // The renderer's state is asked after drawing, so a failure to set up or to draw ends the
      // script like a failed save.
      if (!r.ok() || !r.SaveScreenshot(c.text)) {
        error = at + "cannot write the screenshot \"" + c.text + "\"";
        code = 1;
        break;
      }
    } else if (n == "dump") {
      out_ << engine::DumpSections::Line(Dump()) << '\n';
      // Flushed at each dump, so a program reading the stream gets the line before the next
      // command runs.
      out_.flush();
    }
  }
  scene_.ApplicationQuit();
  return code;
}
