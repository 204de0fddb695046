#pragma once
#include <map>
#include <string>

namespace engine {

// Deployment settings: named texts with built-in defaults, replaced by a JSON settings file
// (one object of string values) and then by command-line options.
class Settings {
 public:
  // The value of a key: option, else file, else default, else fallback.
  static std::string Get(const std::string& key, const std::string& fallback = "");
  // The built-in value of a key, used when neither the file nor an option gives one.
  static void SetDefault(const std::string& key, const std::string& value);
  // Whether a switch is on: its value is "1", "true", "yes" or "on".
  static bool IsOn(const std::string& key);
  // Sets a key as a command-line option would.
  static void Set(const std::string& key, const std::string& value);
  // Reads "key=value" (the text of a --setting option); answers false and logs when malformed.
  static bool ApplyOption(const std::string& option);
  // Whether a key has a built-in value (the keys the program knows).
  static bool HasDefault(const std::string& key);
  // Reads a settings file. A missing file is fine; an unreadable or malformed one, or one larger
  // than kMaxFileBytes, is logged once and ignored. Answers whether values were read.
  static bool LoadFile(const std::string& path);
  // The same for the text of a settings file; source names it in the log.
  static bool LoadText(const std::string& text, const std::string& source);
  static constexpr size_t kMaxFileBytes = 1u << 20;
  // Every key with its current value.
  static std::map<std::string, std::string> All();
  // Drops defaults, file values and options.
  static void Reset();
};

}  // namespace engine
