#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

// Named parts of the headless driver's state dump. Each subsystem registers a provider for its
// own stable key; the driver asks them all, in the order they were registered, at every dump.
class DumpSections {
 public:
  using Provider = std::function<nlohmann::json()>;

  // Keys the driver fills itself; providers cannot take them.
  static bool Reserved(const std::string& key);
  // Adds a provider under a key, replacing one of the same key; a reserved key is refused (and
  // logged).
  static bool Register(const std::string& key, Provider provider);
  static void Unregister(const std::string& key);
  // Adds every provider's section to the object.
  static void Fill(nlohmann::json& dump);
  // The dump as one line of JSON. Bytes that are not UTF-8 (a garbled file name or saved string
  // in a log line) become U+FFFD, so no text stops a dump.
  static std::string Line(const nlohmann::json& dump);
};

}  // namespace engine
