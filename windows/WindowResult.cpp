/*
 * Translates closing names to typed results and back, both from one table.
 */
#include "windows/WindowResult.h"

#include <utility>

namespace {
constexpr std::pair<WindowResult, const char*> kNames[] = {
    {WindowResult::Resume, "Resume"}, {WindowResult::Menu, "Menu"},
    {WindowResult::App, "app"},       {WindowResult::Close, "close"},
    {WindowResult::Like, "like"},     {WindowResult::NoLike, "nolike"},
    {WindowResult::View, "view"},     {WindowResult::Continue, "continue"},
    {WindowResult::NewGame, "new"},
};
}  // namespace

WindowResult ResultOf(const std::string& name) {
  // The match is exact, including case: "Resume" gives Resume, while "resume" or an empty name
  // ends as None.
  for (const auto& [result, text] : kNames)
    if (name == text) return result;
  return WindowResult::None;
}

const char* NameOf(WindowResult result) {
  for (const auto& [r, text] : kNames)
    if (r == result) return text;
  return "";
}
