/*
 * Restores from a recording's opening lines the options a replay needs. ApplyHeader checks the
 * whole first line before it changes anything, then passes the full script to three readers of the
 * lines that may follow. Each reader finds its mark right after a newline and takes the rest of
 * that line. A missing or unreadable line there does not fail the header: it is passed over, with
 * a log line when its content is bad.
 */
#include <climits>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Recorder.h"
#include "engine/core/Log.h"
#include "engine/store/Settings.h"

// The reading of a recording's first lines, apart from the recorder so that it can be checked
// on its own.

bool Recorder::ApplyHeader(const std::string& script, Options& options, int64_t& clock) {
  // Without a newline, find gives npos and the whole script counts as the first line.
  std::istringstream in(script.substr(0, script.find('\n')));
  std::string a, b, c, seedKey, screenKey, stepKey, clockKey;
  long long at = 0;
  unsigned long long seed = 0;
  int w = 0, h = 0;
  double step = 0;
  if (!(in >> a >> b >> c) || a + " " + b + " " + c != kHeaderStart) return false;
  if (!(in >> seedKey >> seed >> screenKey >> w >> h >> stepKey >> step >> clockKey >> at))
    return false;
  if (seedKey != "seed" || screenKey != "screen" || stepKey != "step" || clockKey != "clock")
    return false;
  // The step test is a negated range, so a NaN, which fails both comparisons, is refused as well.
  if (w < 16 || h < 16 || w > 8192 || h > 8192 || !(step >= Options::kMinStep && step <= 1))
    return false;
  // A seed chosen beforehand stays; screen, step and clock are taken from the recording
  // regardless.
  if (!options.seeded) {
    options.seeded = true;
    options.seed = seed;
  }
  options.screenW = w;
  options.screenH = h;
  options.step = step;
  clock = at;
  ApplySavedLine(script, options);
  ApplySettingsLine(script, options);
  ApplyWebLines(script, options);
  return true;
}

void Recorder::ApplySettingsLine(const std::string& script, Options& options) {
  const size_t at = script.find(std::string("\n") + kSettingsStart);
  if (at == std::string::npos) return;  // a recording from before settings were written
  // The match begins at the newline, so the 1 steps over it before the mark's own length is added.
  const size_t from = at + 1 + std::string(kSettingsStart).size();
  const std::string line = script.substr(from, script.find('\n', from) - from);
  // With exceptions turned off, bad JSON yields a discarded value, which is_object below refuses.
  nlohmann::json settings = nlohmann::json::parse(line, nullptr, false);
  if (!settings.is_object()) {
    engine::Log::Write("recording: its settings cannot be read; playing on the replay's own");
    return;
  }
  // Before the command line's own, which are applied after them and so win.
  std::vector<std::string> recorded;
  for (const auto& [key, value] : settings.items()) {
    // Key and value are joined with "=" below, so a key that holds one would make the pair
    // ambiguous.
    if (value.is_string() && engine::Settings::HasDefault(key) &&
        key.find('=') == std::string::npos)
      recorded.push_back(key + "=" + value.get<std::string>());
    else
      engine::Log::Write("recording: setting \"" + key + "\" is not one of this game's; left out");
  }
  options.settings.insert(options.settings.begin(), recorded.begin(), recorded.end());
}

void Recorder::ApplyWebLines(const std::string& script, Options& options) {
  std::vector<engine::WebReply> replies;
  const std::string mark = std::string("\n") + kWebStart;
  // The newline that ends one reply also begins the next mark, so replies on adjacent lines are
  // each found, in file order.
  for (size_t at = script.find(mark); at != std::string::npos; at = script.find(mark, at + 1)) {
    const size_t from = at + mark.size();
    const std::string line = script.substr(from, script.find('\n', from) - from);
    engine::WebReply reply;
    if (!engine::WebReply::FromJson(nlohmann::json::parse(line, nullptr, false), reply)) {
      engine::Log::Write("recording: a web reply cannot be read; left out");
      continue;
    }
    replies.push_back(std::move(reply));
  }
  // Also a recording without replies is answered from the recording: it made no request.
  options.webReplies = std::move(replies);
  const size_t device = script.find(std::string("\n") + kDeviceStart);
  if (device != std::string::npos) {
    const size_t from = device + 1 + std::string(kDeviceStart).size();
    // Taken as plain text and not checked here; Startup::Services finds out whether it can be
    // used.
    options.deviceId = script.substr(from, script.find('\n', from) - from);
  }
}

void Recorder::ApplySavedLine(const std::string& script, Options& options) {
  const size_t at = script.find(std::string("\n") + kSavedStart);
  if (at == std::string::npos) return;  // a recording from before saved data was written
  const size_t from = at + 1 + std::string(kSavedStart).size();
  const std::string line = script.substr(from, script.find('\n', from) - from);
  nlohmann::json saved = nlohmann::json::parse(line, nullptr, false);
  if (!saved.is_object()) {
    engine::Log::Write("recording: its saved data cannot be read; playing on the data folder's");
    return;
  }
  std::map<std::string, engine::PrefStore::Entry> values;
  for (const auto& [key, value] : saved.items()) {
    // 2147483648 does not fit an int and 3.0 is not an integer, so both end at the log line.
    if (value.is_number_integer() && value >= INT32_MIN && value <= INT32_MAX)
      values[key] = value.get<int>();
    else if (value.is_string())
      values[key] = value.get<std::string>();
    else
      engine::Log::Write("recording: saved value \"" + key +
                         "\" is neither a number nor a text; left out");
  }
  // Replaces the whole set: an empty object gives an empty map, while the early returns above
  // leave savedData untouched.
  options.savedData = std::move(values);
}
