/*
 * Carries the state of one dispatch and decides, handler by handler, who may still be called.
 */
#include "events/CEvent.h"

#include "events/EventDispatcher.h"

CEvent::CEvent(int id, std::string name, EventData data, EventDispatcher* dispatcher)
    : _id(id), _name(std::move(name)), _data(std::move(data)), _dispatcher(dispatcher) {}

IDispatcher* CEvent::dispatcher() const { return _dispatcher.get(); }

bool CEvent::canBeDisptached(const engine::Ref<engine::Object>& val) {
  if (_isLocked) return false;
  // The target is no longer updated, so the stopping object's remaining handlers still pass.
  if (_isStoped) return _currentTarget == val;
  _currentTarget = val;
  return true;
}
