#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "engine/render/SpriteRenderer.h"

namespace art {

// Pictures drawn from the same arguments are the same picture. Pages and windows ask for many
// alike (buttons of one size and colour), so each is drawn once per process and then shared;
// drawn pictures are never changed afterwards.
template <class... Key>
class DrawnOnce {
 public:
  std::shared_ptr<engine::Texture> Get(
      const std::tuple<Key...>& key,
      const std::function<std::shared_ptr<engine::Texture>()>& draw) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::shared_ptr<engine::Texture>& t = drawn_[key];
    if (!t) t = draw();
    return t;
  }

 private:
  std::mutex mutex_;
  std::map<std::tuple<Key...>, std::shared_ptr<engine::Texture>> drawn_;
};

}  // namespace art
