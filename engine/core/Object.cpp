/*
 * Gives each Object a table slot and a generation number from a counter that only rises, so a
 * handle to a dead object does not match the next object placed in the same slot.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace detail {
constinit SlotTable g_slotTable{};
}  // namespace detail

namespace {
std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}
uint64_t g_next_generation = 1;
int g_live = 0;

uint32_t AddSlot() {
  detail::SlotTable& t = detail::g_slotTable;
  if (t.size == t.capacity) {
    // Growth goes 256, 512, 1024 and moves the array, so a Slot pointer must not be kept across
    // the creation of an Object.
    const uint32_t capacity = t.capacity ? t.capacity * 2 : 256;
    auto* grown = new detail::Slot[capacity];
    std::copy(t.slots, t.slots + t.size, grown);
    delete[] t.slots;
    t.slots = grown;
    t.capacity = capacity;
  }
  t.slots[t.size] = {};
  return t.size++;
}
}  // namespace

Object::Object() {
  auto& free = FreeSlots();
  if (detail::g_slotTable.size == 0) AddSlot();  // slot 0 stays empty
  if (free.empty()) {
    slot_ = AddSlot();
  } else {
    slot_ = free.back();
    free.pop_back();
  }
  generation_ = g_next_generation++;
  detail::g_slotTable.slots[slot_] = {this, generation_};
  ++g_live;
}

Object::~Object() {
  // This puts generation 0 back; live objects count from 1.
  detail::g_slotTable.slots[slot_] = {};
  FreeSlots().push_back(slot_);
  --g_live;
}

int Object::LiveCount() { return g_live; }

}  // namespace engine
