#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/PrefStore.h"
#include "engine/web/WebReply.h"

// The program's command line.
struct Options {
  // The shortest frame step: a bot's pacing and a level's frames stay countable.
  static constexpr double kMinStep = 0.0001;
  bool headless = false;
  bool render = false;  // headless: draw every frame, not only for screenshots
  double step = 1.0 / 60.0;
  bool stepGiven = false;  // --step was given: a window's frames are fixed too
  double jitter = 0;       // a window's most seconds of extra wait before a frame, at random
  bool seeded = false;
  uint64_t seed = 0;
  int screenW = 480, screenH = 800;
  std::string dataDir;
  std::vector<std::string> settings;  // --setting key=value, over the settings file
  std::string script;                 // "-" reads standard input
  int autoplay = 0;                   // levels the bot plays; 0 for none
  double pace = 0.4;                  // the bot's seconds between taps
  std::string record;                 // write the session as a driver script here
  bool verify = false;  // with a script: print the best score reached in play at its end
  bool help = false;
  // A replay's saved data as its recording started: played from memory, the data folder's own
  // saved data is neither read nor changed. From the script, not the command line.
  std::optional<std::map<std::string, engine::PrefStore::Entry>> savedData;
  // A replay's web replies as its recording got them: every request is answered from these in
  // its recorded frame, and the network is never touched. From the script.
  std::optional<std::vector<engine::WebReply>> webReplies;
  // A replay's device identifier, the one its recording ran as. From the script.
  std::string deviceId;

  // Reads the arguments after the program name; false with a message on a bad command line.
  static bool Parse(const std::vector<std::string>& args, Options& out, std::string& error);
  // The usage text.
  static const char* Usage();
};
