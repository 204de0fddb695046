#pragma once
#include <string>

#include "events/EventHandlerFunction.h"
#include "events/EventPayload.h"

// What an object that dispatches named events offers to its listeners.
class IDispatcher {
 public:
  virtual ~IDispatcher() = default;

  // Appends a handler for a name or an id (the same key space); duplicates are kept.
  virtual void addEventListener(const std::string& eventName,
                                const EventHandlerFunction& handler) = 0;
  virtual void addEventListener(int eventID, const EventHandlerFunction& handler) = 0;
  virtual void addEventListener(const std::string& eventName,
                                const DataEventHandlerFunction& handler) = 0;
  virtual void addEventListener(int eventID, const DataEventHandlerFunction& handler) = 0;
  // Removes the first equal handler of the key; what is not registered is ignored.
  virtual void removeEventListener(const std::string& eventName,
                                   const EventHandlerFunction& handler) = 0;
  virtual void removeEventListener(int eventID, const EventHandlerFunction& handler) = 0;
  virtual void removeEventListener(const std::string& eventName,
                                   const DataEventHandlerFunction& handler) = 0;
  virtual void removeEventListener(int eventID, const DataEventHandlerFunction& handler) = 0;
  // Calls the data handlers, then the plain handlers of the key, with an optional payload.
  virtual void dispatchEvent(int eventID) = 0;
  virtual void dispatchEvent(int eventID, EventData data) = 0;
  virtual void dispatchEvent(const std::string& eventName) = 0;
  virtual void dispatchEvent(const std::string& eventName, EventData data) = 0;
  // The same as dispatchEvent.
  virtual void dispatch(int eventID) = 0;
  virtual void dispatch(int eventID, EventData data) = 0;
  virtual void dispatch(const std::string& eventName) = 0;
  virtual void dispatch(const std::string& eventName, EventData data) = 0;
  // Drops every handler.
  virtual void clearEvents() = 0;
};
