#pragma once
#include <string>

namespace engine {

// The folder of baked content (picture atlases, sounds and their index.json), found in this order:
//   1. the override (SetOverride, or the environment variable PAIRLINK_CONTENT_DIR), used as given;
//   2. `<exe dir>/baked`, where the build writes it next to the programs;
//   3. `<exe dir>/../share/pairlink`, where an installed program finds it.
// A folder counts only when it holds index.json.
class ContentFolder {
 public:
  // The folder's path, or empty when none of the places holds baked content.
  static std::string Path();
  // A path inside the folder (empty when there is no folder).
  static std::string File(const std::string& name);
  // Uses this folder instead of looking; empty goes back to looking.
  static void SetOverride(const std::string& path);
  // The folder of the running program.
  static std::string ExecutableFolder();
  // Where a program in exeFolder finds baked content (places 2 and 3 above), or empty.
  static std::string FindFor(const std::string& exeFolder);
  // Forgets the override and what was found.
  static void Reset();
};

}  // namespace engine
