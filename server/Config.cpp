/*
 * Reads the operator's JSON configuration into an OnlineConfig, writes one back as JSON, and keeps
 * a shared copy in step with the file. One table pairs each key's name with its reader and writer,
 * so parsing and writing cannot drift apart in names. ConfigSource sends the file through
 * LoadConfigFile and ParseConfig and swaps in a new copy only when the whole text passes. Its
 * mutex guards that copy, the file's stamp and the time of the last look.
 */
#include "server/Config.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "server/Log.h"
#include "server/Request.h"

namespace server {

namespace {

using nlohmann::json;

// One key of the file: how to read it into the configuration and write it back.
struct Key {
  const char* name;
  std::function<std::string(const json&, OnlineConfig&)> read;  // answers an error or ""
  std::function<json(const OnlineConfig&)> write;
};

// The lambdas capture by copy because they outlive this call in the static table; name stays a
// bare pointer, so it must be a string literal or live as long. Both bounds are inclusive: with 0
// and 1000000, both of these pass and -1 is refused.
Key IntKey(const char* name, int64_t OnlineConfig::*field, int64_t low, int64_t high) {
  return {name,
          [=](const json& value, OnlineConfig& config) -> std::string {
            // The type is tested before get, which would convert some other types: 3.5 is refused
            // here rather than cut to 3.
            if (!value.is_number_integer()) return std::string(name) + " is not an integer";
            int64_t number = value.get<int64_t>();
            if (number < low || number > high) return std::string(name) + " is out of range";
            config.*field = number;
            return "";
          },
          [=](const OnlineConfig& config) { return json(config.*field); }};
}

Key TextKey(const char* name, std::string OnlineConfig::*field, bool plain_name) {
  return {name,
          [=](const json& value, OnlineConfig& config) -> std::string {
            if (!value.is_string()) return std::string(name) + " is not a text";
            std::string text = value.get<std::string>();
            if (text.size() > 128 || !IsPlainText(text)) {
              return std::string(name) + " is over 128 bytes or has control characters";
            }
            // An empty text passes even where a file name is asked for, although IsPlainName
            // itself refuses it.
            if (plain_name && !text.empty() && !IsPlainName(text)) {
              return std::string(name) + " is not a plain file name";
            }
            config.*field = text;
            return "";
          },
          [=](const OnlineConfig& config) { return json(config.*field); }};
}

// A new OnlineConfig field needs a row here: without one ParseConfig refuses its key as unknown
// and ConfigToJson leaves it out.
const std::vector<Key>& Keys() {
  constexpr int64_t kMax = 2147483647;
  static const std::vector<Key> keys = {
      IntKey("appId", &OnlineConfig::app_id, -kMax - 1, kMax),
      IntKey("version", &OnlineConfig::version, 1, kMax),
      IntKey("activationGems", &OnlineConfig::activation_gems, 0, 1000000),
      TextKey("iosid", &OnlineConfig::iosid, false),
      IntKey("Submit_Cha", &OnlineConfig::submit_cha, -kMax - 1, kMax),
      IntKey("InAdShow", &OnlineConfig::in_ad_show, -kMax - 1, kMax),
      IntKey("TuiRate", &OnlineConfig::tui_rate, -kMax - 1, kMax),
      TextKey("TuiIcon", &OnlineConfig::tui_icon, true),
      TextKey("TuiAppId", &OnlineConfig::tui_app_id, false),
      IntKey("IAd_Show", &OnlineConfig::iad_show, -kMax - 1, kMax),
      TextKey("IAd_Unit", &OnlineConfig::iad_unit, false),
      TextKey("FlowTuiIcon", &OnlineConfig::flow_tui_icon, true),
      TextKey("FlowTuiAppleId", &OnlineConfig::flow_tui_apple_id, false),
  };
  return keys;
}

int64_t SteadySeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

bool IsPlainName(const std::string& name) {
  // Refusing a leading dot also rules out "." and "..", which would name folders.
  if (name.empty() || name.size() > 128 || name[0] == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

ConfigResult ParseConfig(const std::string& text) {
  // With exceptions turned off, malformed JSON comes back as a discarded value, not as a throw.
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return {std::nullopt, "not a JSON object"};
  OnlineConfig config;
  for (const auto& [name, value] : document.items()) {
    const Key* key = nullptr;
    for (const Key& candidate : Keys()) {
      if (name == candidate.name) key = &candidate;
    }
    if (!key) return {std::nullopt, "unknown key \"" + name + "\""};
    std::string error = key->read(value, config);
    if (!error.empty()) return {std::nullopt, error};
  }
  // OnlineConfig has defaults, so without this check a file lacking appId would quietly serve app
  // 26.
  for (const char* required : {"appId", "version"}) {
    if (!document.contains(required)) return {std::nullopt, std::string(required) + " is missing"};
  }
  return {config, ""};
}

ConfigResult LoadConfigFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {std::nullopt, "cannot read " + path.string()};
  std::ostringstream text;
  text << in.rdbuf();
  ConfigResult result = ParseConfig(text.str());
  // Only parse errors get the path put in front; the "cannot read" error returned above already
  // has it.
  if (!result.config) result.error = path.string() + ": " + result.error;
  return result;
}

json ConfigToJson(const OnlineConfig& config) {
  json out = json::object();
  for (const Key& key : Keys()) out[key.name] = key.write(config);
  return out;
}

std::unique_ptr<ConfigSource> ConfigSource::Open(const std::filesystem::path& path,
                                                 std::string& error) {
  std::error_code ec;
  // The stamp is taken before the read: an edit landing in between then differs from the kept
  // stamp and is read at a later look.
  auto stamp = std::filesystem::last_write_time(path, ec);
  ConfigResult result = LoadConfigFile(path);
  if (!result.config) {
    error = result.error;
    return nullptr;
  }
  return std::unique_ptr<ConfigSource>(new ConfigSource(path, *result.config, stamp));
}

ConfigSource::ConfigSource(std::filesystem::path path, OnlineConfig config,
                           std::filesystem::file_time_type stamp)
    : path_(std::move(path)),
      current_(std::make_shared<const OnlineConfig>(std::move(config))),
      stamp_(stamp),
      last_look_(SteadySeconds()) {}

std::shared_ptr<const OnlineConfig> ConfigSource::Current() {
  std::lock_guard lock(mutex_);
  int64_t now = SteadySeconds();
  // Whole seconds are compared: calls at 10.2 and 10.9 share one look, and a call at 11.0 looks
  // again.
  if (now != last_look_) {
    last_look_ = now;
    RefreshLocked();
  }
  return current_;
}

void ConfigSource::Refresh() {
  std::lock_guard lock(mutex_);
  RefreshLocked();
}

void ConfigSource::RefreshLocked() {
  std::error_code ec;
  auto stamp = std::filesystem::last_write_time(path_, ec);
  // Any difference counts, not just a newer time, so putting back an older file is noticed too. A
  // file that is briefly gone leaves everything as it was.
  if (ec || stamp == stamp_) return;
  // Kept before parsing, so a bad edit is logged once and not at every look until it is mended.
  stamp_ = stamp;
  ConfigResult result = LoadConfigFile(path_);
  if (!result.config) {
    LogLine("config: " + result.error + "; keeping the previous configuration");
    return;
  }
  // The pointer is replaced, not the object: a caller still holding the earlier result of Current
  // goes on with unchanged values.
  current_ = std::make_shared<const OnlineConfig>(std::move(*result.config));
  LogLine("config: read " + path_.string() + " (version " + std::to_string(current_->version) +
          ")");
}

}  // namespace server
