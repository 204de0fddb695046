#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/web/WebRequest.h"

namespace engine {

// A reply as a recording keeps it: the request it answered and the frame it arrived in.
struct WebReply {
  int64_t frame = 0;
  std::string method, url;
  WebResult result;
  nlohmann::json ToJson() const;
  // False when the object lacks a field or has one of the wrong type.
  static bool FromJson(const nlohmann::json& j, WebReply& out);
};

}  // namespace engine
