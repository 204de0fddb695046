#pragma once
#include <string>

namespace engine {

// The user's writable data folder: the one given with --data-dir, else $XDG_DATA_HOME/pairlink,
// else ~/.local/share/pairlink.
class DataFolder {
 public:
  // The folder's path (not created).
  static std::string Path();
  // A path inside the folder.
  static std::string File(const std::string& name);
  // Uses this folder, made absolute, instead of the default one; empty goes back to the default.
  static void SetOverride(const std::string& path);
  // Creates the folder and its parents; answers whether it exists afterwards.
  static bool Ensure();
  // Creates a folder and its parents; answers whether it exists afterwards.
  static bool MakeFolders(const std::string& path);
  // Forgets the override.
  static void Reset();
};

}  // namespace engine
