#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/web/WebReply.h"
#include "engine/web/WebRequest.h"

namespace engine {

class Scene;

// Limits of every network request.
struct WebLimits {
  long connectTimeoutMs = 3000;
  long totalTimeoutMs = 10000;
  // A transfer slower than this many bytes per second for lowSpeedSeconds is given up.
  long lowSpeedBytes = 64;
  long lowSpeedSeconds = 5;
  size_t jsonCap = 64 * 1024;
  size_t pictureCap = 4 * 1024 * 1024;
  long redirects = 5;
};

// The engine's web requests, on libcurl's multi interface. Nothing blocks the frame: Pump, once
// per frame, moves transfers on and hands finished ones to their requests, so a routine waiting
// for one resumes on the main thread between frames. Addresses are http and https only, also
// on redirects; file:// reads are limited to the data folder.
class Web {
 public:
  // A form POST; the request is cancelled when owner is destroyed (none: it lives until done).
  static WebRequestPtr Post(const std::string& url, const WebForm& form, Ref<Component> owner,
                            WebBody body = WebBody::Json);
  // A GET of an http(s) address, or a read of a file:// address inside the data folder.
  static WebRequestPtr Get(const std::string& url, Ref<Component> owner,
                           WebBody body = WebBody::Json);
  // Runs then(result) on owner's routine of that name in the first frame after the request
  // finished; nothing runs when owner is destroyed first (the request is cancelled then).
  static void Await(Component& owner, const std::string& name, WebRequestPtr request,
                    std::function<void(const WebResult&)> then);

  // Moves every transfer on without waiting, cancels those whose owner is gone and finishes the
  // requests whose reply is in (in a replay: those whose recorded frame has come).
  static void Pump();
  // Pumps this scene's requests at the start of every frame and lets the requests of the quit
  // go out when the scene is told the application quits (see FinishAtQuit), then hands their
  // replies to the routines waiting for them.
  static void Install(Scene& scene);
  // Starts loading the web library on another thread, so the first request need not wait for it.
  static void LoadAhead();
  // Requests started and not finished yet.
  static size_t InFlight();
  // Requests still waiting for the network (not for the next frame, not for a recorded frame).
  static size_t OnWire();
  // Waits up to ms milliseconds for network activity, then moves the transfers on; finishes
  // nothing (that is Pump's, in a frame).
  static void Wait(int ms);
  // Keeps the transfers going for up to seconds of wall-clock time, until none is left on the
  // wire; the application quits, so the quit's upload should still reach the server.
  static void FinishAtQuit(double seconds = 1.5);

  // Answers every request from these replies, in order, each in its recorded frame; the network
  // is never touched.
  static void SetReplay(std::vector<WebReply> replies);
  static bool replaying();
  // Told of every request as it finishes (not when cancelled), with the frame (a recorder).
  static void SetObserver(std::function<void(const WebRequest&)> observer);
  // The requests started or finished since the last call, for the driver's dump: method, URL,
  // form fields, status and outcome ("ok", "in flight", "cancelled" or the error).
  static nlohmann::json TakeLog();

  static void SetLimits(const WebLimits& limits);
  static const WebLimits& limits();
  // Cancels everything, forgets the replay, the observer and the log, restores the limits.
  static void Reset();

 private:
  friend class WebRequest;
  static WebRequestPtr Start(const std::string& method, const std::string& url, const WebForm& form,
                             Ref<Component> owner, WebBody body);
  static void Cancel(WebRequest& request);
};

}  // namespace engine
