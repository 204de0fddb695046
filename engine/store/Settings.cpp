/*
 * Answers each lookup from the strongest of three maps that has the key: options, then file
 * values, then defaults, all held in one shared Layers object. Each setter writes to a single
 * layer, so the order in which defaults, file and options arrive does not change the outcome.
 * LoadFile checks type and size and passes the text to LoadText, which replaces the file layer
 * only when the text is a JSON object.
 */
#include "engine/store/Settings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace engine {
namespace {
struct Layers {
  std::map<std::string, std::string> defaults, file, options;
};
const Service<Layers> g_layers;
Layers& State() { return g_layers.get(); }
}  // namespace

std::string Settings::Get(const std::string& key, const std::string& fallback) {
  const Layers& s = State();
  // A key with an empty text counts as found, so the option "name=" hides a file value.
  for (const auto* layer : {&s.options, &s.file, &s.defaults})
    if (auto it = layer->find(key); it != layer->end()) return it->second;
  return fallback;
}

void Settings::SetDefault(const std::string& key, const std::string& value) {
  State().defaults[key] = value;
}

void Settings::Set(const std::string& key, const std::string& value) {
  State().options[key] = value;
}

bool Settings::ApplyOption(const std::string& option) {
  // Only the first '=' splits: "a=b=c" sets "a" to "b=c", while "=x" has no key and is refused.
  size_t eq = option.find('=');
  if (eq == std::string::npos || eq == 0) {
    Log::Write("settings: ignored option \"" + option + "\" (expected key=value)");
    return false;
  }
  Set(option.substr(0, eq), option.substr(eq + 1));
  return true;
}

bool Settings::HasDefault(const std::string& key) { return State().defaults.count(key) > 0; }

bool Settings::LoadFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return false;
  // Checked before reading, so a huge file or a device is never read whole.
  const bool file = std::filesystem::is_regular_file(path, ec);
  const uintmax_t size = file ? std::filesystem::file_size(path, ec) : 0;
  if (!file || ec || size > kMaxFileBytes) {
    Log::Write("settings: " + path + (file ? " is larger than 1 MiB" : " is not a file") +
               "; using the built-in values");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  // Asking for one byte over the limit exposes a file that grew after the size check.
  std::string text(kMaxFileBytes + 1, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  text.resize(size_t(in.gcount()));
  if (in.bad() || text.size() > kMaxFileBytes) {
    Log::Write("settings: cannot read " + path + "; using the built-in values");
    return false;
  }
  return LoadText(text, path);
}

bool Settings::LoadText(const std::string& text, const std::string& source) {
  // With exceptions off, broken JSON gives a discarded value, which fails the object test below.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) {
    Log::Write("settings: " + source + " is not a JSON object; using the built-in values");
    return false;
  }
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      values[key] = value.get<std::string>();
    } else {
      Log::Write("settings: " + source + ": \"" + key + "\" is not a text; ignored");
    }
  }
  // Replaced as a whole, so keys of an earlier file do not linger.
  State().file = std::move(values);
  return true;
}

std::map<std::string, std::string> Settings::All() {
  const Layers& s = State();
  // Weakest layer first; the order must mirror Get.
  std::map<std::string, std::string> out = s.defaults;
  for (const auto& [k, v] : s.file) out[k] = v;
  for (const auto& [k, v] : s.options) out[k] = v;
  return out;
}

void Settings::Reset() { State() = Layers{}; }

bool Settings::IsOn(const std::string& key) {
  const std::string v = Get(key);
  return v == "1" || v == "true" || v == "yes" || v == "on";
}

}  // namespace engine
