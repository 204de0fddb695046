/*
 * Gives each live object a slot and a generation number, so a handle holding that pair can be
 * checked without touching the object's memory. The constructor fills a slot, the destructor
 * empties it for reuse, and Resolve compares generations.
 */
#include "engine/Object.h"

#include <vector>

namespace engine {
namespace {
struct Slot {
  Object* object = nullptr;
  uint64_t generation = 0;
};
// Slot 0 is never used, so a default handle {0, 0} never resolves.
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);
  return slots;
}
std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}
uint64_t g_next_generation = 1;
int g_live = 0;
}  // namespace

Object::Object() {
  auto& slots = Slots();
  auto& free = FreeSlots();
  if (free.empty()) {
    slot_ = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  } else {
    slot_ = free.back();
    free.pop_back();
  }
  // One counter serves all slots, so a reused slot gets a new number. If the object {1, 1} dies
  // and the next one takes slot 1 as {1, 2}, the old handle resolves to nullptr.
  generation_ = g_next_generation++;
  slots[slot_] = {this, generation_};
  ++g_live;
}

Object::~Object() {
  Slots()[slot_] = {};
  FreeSlots().push_back(slot_);
  --g_live;
}

Object* Object::Resolve(uint32_t slot, uint64_t generation) {
  auto& slots = Slots();
  if (slot == 0 || slot >= slots.size()) return nullptr;
  const Slot& s = slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

int Object::LiveCount() { return g_live; }

}  // namespace engine
