/*
 * Converts a recorded reply to a flat JSON object and back, checking every field before the first
 * write so that a rejected object leaves out untouched.
 */
#include "engine/web/WebReply.h"

#include <nlohmann/json.hpp>

namespace engine {

nlohmann::json WebReply::ToJson() const {
  return {{"frame", frame},          {"method", method},    {"url", url},
          {"status", result.status}, {"body", result.body}, {"error", result.error}};
}

bool WebReply::FromJson(const nlohmann::json& j, WebReply& out) {
  if (!j.is_object()) return false;
  // The contains test must come first: j is const, and operator[] on a const object must not be
  // given an absent key.
  auto has = [&](const char* key, auto check) { return j.contains(key) && (j[key].*check)(); };
  using J = nlohmann::json;
  // A status of 200 passes, 200.0 does not.
  if (!has("frame", &J::is_number_integer) || !has("method", &J::is_string) ||
      !has("url", &J::is_string) || !has("status", &J::is_number_integer) ||
      !has("body", &J::is_string) || !has("error", &J::is_string))
    return false;
  out.frame = j["frame"].get<int64_t>();
  out.method = j["method"].get<std::string>();
  out.url = j["url"].get<std::string>();
  // Clears finished and cancelled, which ToJson does not store, so ok() stays false on a parsed
  // reply until finished is set.
  out.result = WebResult();
  out.result.status = j["status"].get<long>();
  out.result.body = j["body"].get<std::string>();
  out.result.error = j["error"].get<std::string>();
  return true;
}

}  // namespace engine
