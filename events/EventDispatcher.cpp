/*
 * Keeps two tables of handlers by integer key, one for handlers that take the event and one for
 * those called without arguments. Names are hashed to a key first, so named and numbered events
 * share the same tables. Every dispatch overload ends in the one with three arguments, which runs
 * the data handlers before the plain ones. Both phases use one CEvent, so a stop in the first also
 * holds in the second.
 */
#include "events/EventDispatcher.h"

#include <algorithm>
#include <cstdint>

namespace {

// Duplicates are not checked: a handler added twice is called twice per dispatch and needs two
// removals.
template <class Table, class Handler>
void AddTo(Table& table, int key, const Handler& handler) {
  table[key].push_back(handler);
}

template <class Table, class Handler>
void RemoveFrom(Table& table, int key, const Handler& handler) {
  // Uses find rather than [], so removing from an unknown key does not create an empty list.
  auto it = table.find(key);
  if (it == table.end()) return;
  auto& list = it->second;
  auto found = std::find(list.begin(), list.end(), handler);
  if (found == list.end()) return;
  // Takes out the first equal entry alone; the others keep their order.
  list.erase(found);
  if (list.empty()) table.erase(it);
}

}  // namespace

// The key is a hash of the name's bytes, and the text is not compared later: two names with the
// same hash, or an id equal to a name's hash, reach the same handlers.
int EventDispatcher::NameKey(const std::string& eventName) {
  uint32_t h = 2166136261u;
  for (unsigned char c : eventName) {
    h ^= c;
    // Unsigned arithmetic, so an overflow wraps instead of being undefined.
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

void EventDispatcher::addEventListener(const std::string& eventName,
                                       const EventHandlerFunction& handler) {
  addEventListener(NameKey(eventName), handler, eventName);
}
void EventDispatcher::addEventListener(int eventID, const EventHandlerFunction& handler) {
  addEventListener(eventID, handler, "");
}
void EventDispatcher::addEventListener(const std::string& eventName,
                                       const DataEventHandlerFunction& handler) {
  addEventListener(NameKey(eventName), handler, eventName);
}
void EventDispatcher::addEventListener(int eventID, const DataEventHandlerFunction& handler) {
  addEventListener(eventID, handler, "");
}
void EventDispatcher::addEventListener(int eventID, const EventHandlerFunction& handler,
                                       const std::string&) {
  AddTo(listners, eventID, handler);
}
void EventDispatcher::addEventListener(int eventID, const DataEventHandlerFunction& handler,
                                       const std::string&) {
  AddTo(dataListners, eventID, handler);
}

void EventDispatcher::removeEventListener(const std::string& eventName,
                                          const EventHandlerFunction& handler) {
  removeEventListener(NameKey(eventName), handler, eventName);
}
void EventDispatcher::removeEventListener(int eventID, const EventHandlerFunction& handler) {
  removeEventListener(eventID, handler, "");
}
void EventDispatcher::removeEventListener(const std::string& eventName,
                                          const DataEventHandlerFunction& handler) {
  removeEventListener(NameKey(eventName), handler, eventName);
}
void EventDispatcher::removeEventListener(int eventID, const DataEventHandlerFunction& handler) {
  removeEventListener(eventID, handler, "");
}
void EventDispatcher::removeEventListener(int eventID, const EventHandlerFunction& handler,
                                          const std::string&) {
  RemoveFrom(listners, eventID, handler);
}
void EventDispatcher::removeEventListener(int eventID, const DataEventHandlerFunction& handler,
                                          const std::string&) {
  RemoveFrom(dataListners, eventID, handler);
}

void EventDispatcher::dispatchEvent(int eventID) { dispatch(eventID, EventData(), std::string()); }
void EventDispatcher::dispatchEvent(int eventID, EventData data) {
  dispatch(eventID, data, std::string());
}
void EventDispatcher::dispatchEvent(const std::string& eventName) {
  dispatch(NameKey(eventName), EventData(), eventName);
}
void EventDispatcher::dispatchEvent(const std::string& eventName, EventData data) {
  dispatch(NameKey(eventName), data, eventName);
}
void EventDispatcher::dispatch(int eventID) { dispatch(eventID, EventData(), std::string()); }
void EventDispatcher::dispatch(int eventID, EventData data) {
  dispatch(eventID, data, std::string());
}
void EventDispatcher::dispatch(const std::string& eventName) {
  dispatch(NameKey(eventName), EventData(), eventName);
}
void EventDispatcher::dispatch(const std::string& eventName, EventData data) {
  dispatch(NameKey(eventName), data, eventName);
}

void EventDispatcher::dispatch(int eventID, const EventData& data, const std::string& eventName) {
  CEvent ev(eventID, eventName, data, this);
  // Each phase runs on a copy: handlers may add or remove handlers while it runs. The plain list
  // is copied only after the data phase, so changes made there count for the plain phase.
  if (auto it = dataListners.find(eventID); it != dataListners.end()) {
    const std::vector<DataEventHandlerFunction> copy = it->second;
    // Tests alive right before each call, not when copying, so a handler that died earlier in the
    // phase is skipped. The test comes before canBeDisptached because that call also records the
    // target as current.
    for (const auto& handler : copy)
      if (handler.alive() && ev.canBeDisptached(handler.target())) handler(ev);
  }
  if (auto it = listners.find(eventID); it != listners.end()) {
    const std::vector<EventHandlerFunction> copy = it->second;
    // After stopImmediatePropagation in a data handler every handler here is refused; after
    // stopPropagation those with the same target still run.
    for (const auto& handler : copy)
      if (handler.alive() && ev.canBeDisptached(handler.target())) handler();
  }
}

// A phase already under way goes on through its copy; after a clear in the data phase, the plain
// phase finds no list.
void EventDispatcher::clearEvents() {
  listners.clear();
  dataListners.clear();
}

void EventDispatcher::OnDestroy() { clearEvents(); }
