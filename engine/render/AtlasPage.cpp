#include "engine/render/AtlasPage.h"

#include "engine/core/Log.h"
#include "engine/render/Png.h"

namespace engine {

AtlasPage::Read AtlasPage::ReadFile(const std::string& path) {
  Read r;
  r.ok = Png::Read(path, r.w, r.h, r.rgba);
  return r;
}

void AtlasPage::ReadAhead() {
  if (!rgba_.empty() || failed_ || ahead_.valid()) return;
  ++reads_;
  ahead_ = std::async(std::launch::async, ReadFile, path_);
}

const std::vector<uint8_t>& AtlasPage::Pixels() {
  if (!rgba_.empty() || failed_) return rgba_;
  Read r;
  if (ahead_.valid()) {
    r = ahead_.get();
  } else {
    ++reads_;
    r = ReadFile(path_);
  }
  if (!r.ok || r.w != width_ || r.h != height_) {
    // Said once: every picture of the page would say it again.
    failed_ = true;
    Log::Write("AtlasPage: cannot read the atlas page " + path_);
    return rgba_;
  }
  rgba_ = std::move(r.rgba);
  return rgba_;
}

void AtlasPage::Release() {
  if (ahead_.valid()) ahead_.get();
  std::vector<uint8_t>().swap(rgba_);
}

}  // namespace engine
