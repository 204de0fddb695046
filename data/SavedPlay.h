#pragma once
#include <optional>
#include <string>
#include <vector>

// A level in play kept in the preference store, so that a game killed or quit in the middle of a
// level can go on where it was at the next start. Only with the continue_level switch on.
class SavedPlay {
 public:
  // The preference key of the saved level.
  static constexpr const char* kPrefKey = "savedPlay";
  // The form of the saved text; another form is not read.
  static constexpr int kVersion = 1;

  struct State {
    int level = 1;
    int score = 0;
    // Time units left on the bar.
    float time = 0;
    // The tile cells in layout order (row by row, as a level's map): -1 empty, else the picture.
    std::vector<int> cells;
  };

  // The menu offers a saved level once per run; set once it did.
  static bool Offered;

  // Whether the switch is on.
  static bool Enabled();
  // Keeps the state, replacing the last one.
  static void Save(const State& state);
  // The kept state; none when there is none. One that does not load (damaged, another form) is
  // removed with one log line.
  static std::optional<State> Load();
  // Removes the kept state.
  static void Clear();

  static std::string Encode(const State& state);
  // The state of a text, or none with the reason.
  static std::optional<State> Decode(const std::string& text, std::string& why);
  // Offered back to false (tests start clean).
  static void Reset() { Offered = false; }
};
