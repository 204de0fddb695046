/*
 * Reads an atlas page's pixels from its PNG, either on demand or ahead on another thread.
 * PixelRows collects a pending read or does one itself; Pixels packs those rows into rgba_. A
 * failed read is remembered, even across Release, and not tried again.
 */
#include "engine/render/AtlasPage.h"

#include <algorithm>

#include "engine/core/Async.h"
#include "engine/core/Log.h"

namespace engine {

AtlasPage::Read AtlasPage::ReadFile(const std::string& path) {
  Read r;
  r.ok = Png::ReadRows(path, r.rows);
  return r;
}

void AtlasPage::ReadAhead() {
  if (loaded() || failed_) return;
  ++reads_;
  // The path is captured by copy, so the task never touches the page.
  ahead_ = Async([path = path_] { return ReadFile(path); });
}

const Png::Rows* AtlasPage::PixelRows() {
  if (rows_.bytes) return &rows_;
  if (failed_) return nullptr;
  Read r;
  if (ahead_.valid()) {
    r = ahead_.get();
  } else {
    ++reads_;
    r = ReadFile(path_);
  }
  if (!r.ok || r.rows.width != width_ || r.rows.height != height_) {
    // Said once: every picture of the page would say it again.
    failed_ = true;
    Log::Write("AtlasPage: cannot read the atlas page " + path_);
    return nullptr;
  }
  rows_ = std::move(r.rows);
  return &rows_;
}

const std::vector<uint8_t>& AtlasPage::Pixels() {
  if (!rgba_.empty()) return rgba_;
  const Png::Rows* rows = PixelRows();
  if (!rows) return rgba_;
  const size_t stride = size_t(width_) * 4;
  rgba_.resize(stride * size_t(height_));
  for (int y = 0; y < height_; ++y) std::copy_n(rows->row(y), stride, &rgba_[size_t(y) * stride]);
  // The packed copy is the one kept; the rows become a view of it.
  rows_ = {};
  // The deleter does nothing because rgba_ owns these bytes.
  rows_.bytes = {rgba_.data(), [](void*) {}};
  rows_.offset = 0, rows_.pitch = stride;
  rows_.width = width_, rows_.height = height_;
  return rgba_;
}

void AtlasPage::Release() {
  if (ahead_.valid()) ahead_.get();
  rows_ = {};
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<uint8_t>().swap(rgba_);
}

}  // namespace engine
