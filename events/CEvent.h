#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "events/EventPayload.h"

class IDispatcher;
class EventDispatcher;

// The record of one dispatch: key, name, payload, dispatcher and the propagation flags.
class CEvent {
 public:
  CEvent(int id, std::string name, EventData data, EventDispatcher* dispatcher);

  // The event key.
  int id() const { return _id; }
  // The event name; empty when the dispatch was made by id.
  const std::string& name() const { return _name; }
  // The payload (may be none).
  const EventData& data() const { return _data; }
  // The payload as a T, or nullptr when it is none or of another kind.
  template <class T>
  T* dataAs() const {
    return dynamic_cast<T*>(_data.get());
  }
  // The object that dispatched (nullptr once it is gone).
  IDispatcher* dispatcher() const;
  // The same object as dispatcher().
  IDispatcher* target() const { return dispatcher(); }
  // The target object of the handler being called (nullptr for none or a destroyed one).
  engine::Object* currentTarget() const { return _currentTarget.get(); }
  bool isStoped() const { return _isStoped; }
  bool isLocked() const { return _isLocked; }

  // Later handlers run only when they belong to the same object as the current one.
  void stopPropagation() { _isStoped = true; }
  // No later handler of this dispatch runs.
  void stopImmediatePropagation() {
    _isStoped = true;
    _isLocked = true;
  }
  // Whether a handler whose target object is val may be called now; makes val the current target
  // while propagation has not been stopped.
  bool canBeDisptached(const engine::Ref<engine::Object>& val);

 private:
  int _id;
  std::string _name;
  EventData _data;
  engine::Ref<EventDispatcher> _dispatcher;
  bool _isStoped = false;
  bool _isLocked = false;
  engine::Ref<engine::Object> _currentTarget;
};
