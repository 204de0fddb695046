#include "engine/render/AtlasPage.h"

#include "engine/core/Log.h"
#include "engine/render/Png.h"

namespace engine {

const std::vector<uint8_t>& AtlasPage::Pixels() {
  if (!rgba_.empty() || failed_) return rgba_;
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ++reads_;
  if (!Png::Read(path_, w, h, rgba) || w != width_ || h != height_) {
    // Said once: every picture of the page would say it again.
    failed_ = true;
    Log::Write("AtlasPage: cannot read the atlas page " + path_);
    return rgba_;
  }
  rgba_ = std::move(rgba);
  return rgba_;
}

void AtlasPage::Release() { std::vector<uint8_t>().swap(rgba_); }

}  // namespace engine
