// The keys the game answers to, apart from the rest of keyboard play so the script parser (and its
// fuzzer) can check key names without the game.
#include <algorithm>

#include "game_screen/KeyboardPlay.h"

const std::vector<std::string>& KeyboardPlay::KeyNames() {
  static const std::vector<std::string> names = {"Escape", "Return", "Enter", "Keypad Enter",
                                                 "Space",  "Tab",    "Up",    "Down",
                                                 "Left",   "Right",  "H",     "h",
                                                 "R",      "r"};
  return names;
}

bool KeyboardPlay::Knows(const std::string& key) {
  const std::vector<std::string>& names = KeyNames();
  return std::find(names.begin(), names.end(), key) != names.end();
}
