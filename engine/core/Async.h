#pragma once
#include <future>
#include <type_traits>
#include <utility>

namespace engine {

// Work for another thread, its result in the future. A page has no threads: there the work runs
// at once on the calling thread and the future is ready when this returns (a deferred std::async
// would never read as ready, and an async one never starts).
template <class F>
std::future<std::invoke_result_t<std::decay_t<F>>> Async(F&& work) {
#ifdef __EMSCRIPTEN__
  std::packaged_task<std::invoke_result_t<std::decay_t<F>>()> task(std::forward<F>(work));
  auto result = task.get_future();
  task();
  return result;
#else
  return std::async(std::launch::async, std::forward<F>(work));
#endif
}

}  // namespace engine
