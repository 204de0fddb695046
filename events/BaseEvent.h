/*
 * Holds shared event names as string constants; a listener and a dispatch meet when they use the
 * same text, so changing a value cuts off code that spells the old one out.
 */
#pragma once
#include <string>

// General-purpose event names.
class BaseEvent {
 public:
  inline static const std::string READY{"ready"};
  inline static const std::string LOADED{"loaded"};
  inline static const std::string FAILED{"failed"};
  inline static const std::string CHANGED{"changed"};
  inline static const std::string COMPLETE{"complete"};
  inline static const std::string INITIALIZED{"initialized"};
  inline static const std::string NO{"no"};
  inline static const std::string YES{"yes"};
  inline static const std::string OPEN{"open"};
  // The text is "close", without the "d" of the constant.
  inline static const std::string CLOSED{"close"};
  inline static const std::string CLICK{"click"};
  inline static const std::string DOUBLE_CLICK{"double_click"};
  inline static const std::string ANIMATION_STARTED{"animation_started"};
  inline static const std::string ANIMATION_COMPLETE{"animation_complete"};
};
