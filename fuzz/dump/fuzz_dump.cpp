// The state dump: whatever bytes its log lines and sections hold, a dump is one line of JSON
// that reads back, text that was UTF-8 reads back as it was, and other bytes read as U+FFFD.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/driver/DumpSections.h"

namespace {

bool IsUtf8(const std::string& s) {
  try {
    (void)nlohmann::json(s).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetEcho(false);
  engine::Log::Reset();
  // Pieces at each newline: every one a log line, and the text of a section's keys and values.
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n')
      pieces.emplace_back();
    else
      pieces.back() += char(data[i]);
  }
  for (const std::string& p : pieces) engine::Log::Write(p);
  engine::DumpSections::Register("texts", [&pieces] {
    nlohmann::json keyed = nlohmann::json::object();
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) keyed[pieces[i]] = pieces[i + 1];
    return nlohmann::json{{"keyed", keyed}, {"list", pieces}};
  });

  nlohmann::json dump;
  dump["log"] = engine::Log::Take();
  engine::DumpSections::Fill(dump);
  const std::string line = engine::DumpSections::Line(dump);
  if (line.find('\n') != std::string::npos) std::abort();
  const nlohmann::json back = nlohmann::json::parse(line);  // throws, and so fails, on bad UTF-8
  const auto& log = back.at("log");
  const auto& list = back.at("texts").at("list");
  if (log.size() != pieces.size() || list.size() != pieces.size()) std::abort();
  for (size_t i = 0; i < pieces.size(); ++i) {
    const std::string read = log[i].get<std::string>();
    if (read != list[i].get<std::string>()) std::abort();
    if (IsUtf8(pieces[i]) ? read != pieces[i] : read.find("\xEF\xBF\xBD") == std::string::npos)
      std::abort();
  }
  return 0;
}
