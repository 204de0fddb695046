#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace server {

// The online configuration the operator edits: the app it serves, its version and the values
// sent to the game.
struct OnlineConfig {
  int64_t app_id = 26;
  int64_t version = 1;  // sent as "CongfigVersion" and "updateVer"; a matching "ver" gets type 0
  int64_t activation_gems = 0;  // granted once per device at its first activation
  std::string iosid;
  int64_t submit_cha = 0;
  int64_t in_ad_show = 0;
  int64_t tui_rate = 0;
  std::string tui_icon;
  std::string tui_app_id;
  int64_t iad_show = 0;
  std::string iad_unit;
  std::string flow_tui_icon;
  std::string flow_tui_apple_id;

  bool operator==(const OnlineConfig&) const = default;
};

struct ConfigResult {
  std::optional<OnlineConfig> config;
  std::string error;
};

// Reads a configuration from JSON text. Keys are checked strictly: an unknown key (a typing
// slip), a value of another JSON type, an id with control characters or over 128 bytes, or a
// picture name that is not a plain file name is refused with a reason.
ConfigResult ParseConfig(const std::string& text);
ConfigResult LoadConfigFile(const std::filesystem::path& path);

// The configuration as JSON text in the file's own key names.
nlohmann::json ConfigToJson(const OnlineConfig& config);

// True for a picture or app name the game may turn into a file name: 1 to 128 of letters,
// digits, ".", "_" and "-", not starting with ".".
bool IsPlainName(const std::string& name);

// The configuration file, read again when its modification time changes (looked at no more than
// once a second), so the operator's edits apply without a restart; an edit that does not parse is
// logged and the last good configuration stays.
class ConfigSource {
 public:
  // Reads the file; answers none and sets error when the first read fails.
  static std::unique_ptr<ConfigSource> Open(const std::filesystem::path& path, std::string& error);

  std::shared_ptr<const OnlineConfig> Current();
  // Looks at the file now, whatever the time since the last look.
  void Refresh();

 private:
  ConfigSource(std::filesystem::path path, OnlineConfig config,
               std::filesystem::file_time_type stamp);
  void RefreshLocked();

  std::filesystem::path path_;
  std::mutex mutex_;
  std::shared_ptr<const OnlineConfig> current_;
  std::filesystem::file_time_type stamp_;
  int64_t last_look_ = 0;  // steady clock, seconds
};

}  // namespace server
