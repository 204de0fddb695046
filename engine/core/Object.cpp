/*
 * Gives each new object a table slot, freed ones first, and a generation number that no earlier
 * object had. A handle made for a slot's former object therefore does not match its new one.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace detail {
constinit SlotTable g_slotTable;
}  // namespace detail

namespace {
std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}
// Starts at 1 because 0 marks empty slots and default handles.
uint64_t g_next_generation = 1;
int g_live = 0;
}  // namespace

Object::Object() {
  auto& slots = detail::g_slotTable.slots;
  auto& free = FreeSlots();
  if (slots.empty()) slots.emplace_back();  // slot 0 stays empty
  if (free.empty()) {
    slot_ = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  } else {
    slot_ = free.back();
    free.pop_back();
  }
  generation_ = g_next_generation++;
  slots[slot_] = {this, generation_};
  ++g_live;
}

Object::~Object() {
  detail::g_slotTable.slots[slot_] = {};
  FreeSlots().push_back(slot_);
  --g_live;
}

int Object::LiveCount() { return g_live; }

}  // namespace engine
