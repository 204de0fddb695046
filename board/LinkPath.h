#pragma once
#include <array>
#include <span>
#include <stdexcept>

#include "board/CellPair.h"

// A route's cells in a fixed buffer, so the link search never touches the heap.
class LinkPath {
 public:
  // Room for the longest three-segment route of the largest map, with both end cells added.
  static constexpr int kCapacity = 64;

  int size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const CellPair& operator[](int index) const { return cells_[index]; }
  CellPair& operator[](int index) { return cells_[index]; }
  const CellPair* begin() const { return cells_.data(); }
  const CellPair* end() const { return cells_.data() + size_; }
  const CellPair* data() const { return cells_.data(); }
  CellPair* data() { return cells_.data(); }
  // Appends a cell; a full buffer is a caller bug and throws.
  void push_back(CellPair cell) {
    if (size_ == kCapacity) throw std::length_error("LinkPath full");
    cells_[size_++] = cell;
  }
  // Puts a cell in front of the others (the game widens a route with its end tiles).
  void push_front(CellPair cell) {
    push_back(cell);
    for (int k = size_ - 1; k > 0; --k) cells_[k] = cells_[k - 1];
    cells_[0] = cell;
  }
  operator std::span<const CellPair>() const { return {cells_.data(), static_cast<size_t>(size_)}; }

  friend bool operator==(const LinkPath& a, const LinkPath& b) {
    if (a.size_ != b.size_) return false;
    for (int k = 0; k < a.size_; ++k)
      if (a.cells_[k] != b.cells_[k]) return false;
    return true;
  }

 private:
  std::array<CellPair, kCapacity> cells_{};
  int size_ = 0;
};
