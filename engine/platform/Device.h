#pragma once
#include <string>

namespace engine {

// Facts about the device the game runs on.
class Device {
 public:
  // Screen size in pixels: what the program set, else the current scene camera's pixel size.
  static int ScreenWidth();
  static int ScreenHeight();
  // Set by the program when it knows the window (or headless screen) size.
  static void SetScreenSize(int width, int height);
  // A stable identifier of this installation: 32 hex digits made once and kept in the file
  // "device-id" of the data folder. When the folder cannot be written, one made for this run.
  static std::string UniqueIdentifier();
  // Uses this identifier for the rest of the run, without reading or writing the data folder
  // (a replay plays as the device it was recorded on). False, and nothing changes, when it is
  // not 32 lower-case hex digits.
  static bool UseIdentifier(const std::string& id);
  // Forgets the screen size and the identifier read so far.
  static void Reset();
};

}  // namespace engine
