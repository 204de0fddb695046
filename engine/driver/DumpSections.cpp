/*
 * Keeps an ordered list of keyed JSON providers in a Service slot, so Services::Renew starts it
 * empty again. Register and Unregister edit that list, Fill runs the providers into a dump, and
 * Line turns the dump into text.
 */
#include "engine/driver/DumpSections.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace engine {
namespace {

using ProviderList = std::vector<std::pair<std::string, DumpSections::Provider>>;
const Service<ProviderList> g_providers;
ProviderList& Providers() { return g_providers.get(); }

}  // namespace

bool DumpSections::Reserved(const std::string& key) {
  return key == "frame" || key == "time" || key == "objects" || key == "log";
}

bool DumpSections::Register(const std::string& key, Provider provider) {
  if (Reserved(key) || !provider) {
    Log::Write("DumpSections: \"" + key + "\" cannot be registered");
    return false;
  }
  auto& all = Providers();
  auto it = std::find_if(all.begin(), all.end(), [&](auto& p) { return p.first == key; });
  // Replacing in place keeps the key's position in the list; only a new key goes to the end.
  if (it != all.end())
    it->second = std::move(provider);
  else
    all.emplace_back(key, std::move(provider));
  return true;
}

void DumpSections::Unregister(const std::string& key) {
  auto& all = Providers();
  all.erase(std::remove_if(all.begin(), all.end(), [&](auto& p) { return p.first == key; }),
            all.end());
}

void DumpSections::Fill(nlohmann::json& dump) {
  // Copied: a provider may register another one.
  auto all = Providers();
  for (auto& [key, provider] : all) dump[key] = provider();
}

std::string DumpSections::Line(const nlohmann::json& dump) {
  // Indent -1 puts everything on one line, and the replace handler is passed because the default
  // one throws on invalid UTF-8.
  return dump.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
