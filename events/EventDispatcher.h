#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "events/CEvent.h"
#include "events/EventHandlerFunction.h"
#include "events/EventPayload.h"
#include "events/IDispatcher.h"

// The listener tables of one object and the dispatch to them. Each object has its own tables;
// there is no global bus. Names are keyed by their hash, ids by themselves, in one key space.
class EventDispatcher : public engine::Component, public IDispatcher {
 public:
  using ListenerTable = std::unordered_map<int, std::vector<EventHandlerFunction>>;
  using DataListenerTable = std::unordered_map<int, std::vector<DataEventHandlerFunction>>;

  EventDispatcher() = default;

  // The key of an event name: 32-bit FNV-1a of its bytes, the same in every run.
  static int NameKey(const std::string& eventName);

  // The operations of IDispatcher (documented there); a dispatch runs on copies of the lists.
  void addEventListener(const std::string& eventName, const EventHandlerFunction& handler) final;
  void addEventListener(int eventID, const EventHandlerFunction& handler) final;
  void addEventListener(const std::string& eventName,
                        const DataEventHandlerFunction& handler) final;
  void addEventListener(int eventID, const DataEventHandlerFunction& handler) final;
  void removeEventListener(const std::string& eventName, const EventHandlerFunction& handler) final;
  void removeEventListener(int eventID, const EventHandlerFunction& handler) final;
  void removeEventListener(const std::string& eventName,
                           const DataEventHandlerFunction& handler) final;
  void removeEventListener(int eventID, const DataEventHandlerFunction& handler) final;
  void dispatchEvent(int eventID) final;
  void dispatchEvent(int eventID, EventData data) final;
  void dispatchEvent(const std::string& eventName) final;
  void dispatchEvent(const std::string& eventName, EventData data) final;
  void dispatch(int eventID) final;
  void dispatch(int eventID, EventData data) final;
  void dispatch(const std::string& eventName) final;
  void dispatch(const std::string& eventName, EventData data) final;
  void clearEvents() final;

  // The forms the others forward to; eventGraphName is a label, neither stored nor compared.
  void addEventListener(int eventID, const EventHandlerFunction& handler,
                        const std::string& eventGraphName);
  void addEventListener(int eventID, const DataEventHandlerFunction& handler,
                        const std::string& eventGraphName);
  void removeEventListener(int eventID, const EventHandlerFunction& handler,
                           const std::string& eventGraphName);
  void removeEventListener(int eventID, const DataEventHandlerFunction& handler,
                           const std::string& eventGraphName);

  // The plain handlers per key, in order of registration (read only).
  const ListenerTable& Listners() const { return listners; }
  // The data handlers per key, in order of registration (read only).
  const DataListenerTable& DataListners() const { return dataListners; }

 protected:
  // Called by the engine when the object is destroyed: drops every handler. Subclasses may
  // replace it; one that does not call it keeps its tables until the object is gone.
  void OnDestroy() override;

  ListenerTable listners;
  DataListenerTable dataListners;

 private:
  void dispatch(int eventID, const EventData& data, const std::string& eventName);
};
