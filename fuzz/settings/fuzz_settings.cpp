// settings.json: any text is read or refused; what is read is text values only.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetEcho(false);
  engine::Log::Reset();
  engine::Settings::Reset();
  engine::Settings::SetDefault("server_host", "http://127.0.0.1/");
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool read = engine::Settings::LoadText(text, "settings.json");
  const auto all = engine::Settings::All();
  if (!read && (all.size() != 1 || all.at("server_host") != "http://127.0.0.1/")) std::abort();
  return 0;
}
