/*
 * Holds calls from the phone side in a locked queue until the scene's frame start, then makes them
 * on the thread that runs the frame. Send only appends; Deliver takes the whole queue, calls the
 * objects it finds and puts the rest back for another try.
 */
#include "engine/platform/PhoneMessages.h"

#include <deque>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Value.h"

namespace engine {
namespace {
struct Message {
  std::string object, method, argument;
  int tries = 0;
};
struct Queue {
  std::mutex lock;
  std::deque<Message> messages;
};
const Service<Queue> g_queue;
Queue& State() { return g_queue.get(); }
}  // namespace

void PhoneMessages::Send(const std::string& objectName, const std::string& method,
                         const std::string& argument) {
  Queue& q = State();
  std::lock_guard<std::mutex> guard(q.lock);
  q.messages.push_back({objectName, method, argument, 0});
}

void PhoneMessages::Install(Scene& scene) {
  Scene* target = &scene;
  scene.AddFrameStartHook([target] { Deliver(*target); });
}

void PhoneMessages::Deliver(Scene& scene) {
  std::deque<Message> now;
  {
    Queue& q = State();
    std::lock_guard<std::mutex> guard(q.lock);
    // Taking the whole batch at once means a message sent during delivery waits for the next one,
    // so a method that keeps messaging itself cannot hold up the frame.
    now.swap(q.messages);
  }
  std::deque<Message> waiting;
  // Called without the lock: a method may send the next message.
  for (Message& m : now) {
    if (SceneObject* obj = scene.Find(m.object)) {
      obj->Call(m.method, Value(m.argument));
    } else if (++m.tries < kWaitFrames) {
      waiting.push_back(std::move(m));
    } else {
      Log::Write("phone: dropped " + m.method + " for \"" + m.object + "\": no such object");
    }
  }
  if (waiting.empty()) return;
  // Pushed to the front in reverse to keep their order: with A and B waiting and C newly sent, B
  // then A go in, giving A, B, C.
  Queue& q = State();
  std::lock_guard<std::mutex> guard(q.lock);
  // Waiting messages keep their place ahead of ones sent while delivering.
  for (auto it = waiting.rbegin(); it != waiting.rend(); ++it)
    q.messages.push_front(std::move(*it));
}

size_t PhoneMessages::Pending() {
  Queue& q = State();
  std::lock_guard<std::mutex> guard(q.lock);
  return q.messages.size();
}

}  // namespace engine
