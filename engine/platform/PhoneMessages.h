#pragma once
#include <cstddef>
#include <string>

namespace engine {

class Scene;

// Messages from the phone side to scene objects: each is a call by name of one method with one
// string, delivered on the main thread at the start of a frame, never inside game code.
class PhoneMessages {
 public:
  // Queues a call of method(argument) on the active scene object of that name. Safe from any
  // thread.
  static void Send(const std::string& objectName, const std::string& method,
                   const std::string& argument);
  // Delivers the queued messages at the start of every frame of this scene (install once).
  static void Install(Scene& scene);
  // Delivers what is queued now. A message whose object does not exist yet waits for it, for
  // at most kWaitFrames deliveries, then is dropped with a log line.
  static void Deliver(Scene& scene);
  // Messages waiting.
  static size_t Pending();

  static constexpr int kWaitFrames = 600;
};

}  // namespace engine
