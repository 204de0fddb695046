// pairlink-bake OUT_DIR SOURCE...: bakes the game's pictures and sounds into OUT_DIR, keyed by a
// hash of the SOURCE files (the content code and the fonts it reads). When OUT_DIR already holds
// a bake of the same hash, nothing is drawn and only the index is touched, so the build sees it
// up to date.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "content/bake/Bake.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: pairlink-bake OUT_DIR SOURCE...\n";
    return 2;
  }
  const std::string folder = argv[1];
  const std::string hash = Bake::HashOf(std::vector<std::string>(argv + 2, argv + argc));
  if (Bake::HashIn(folder) == hash) {
    std::filesystem::last_write_time(std::filesystem::path(folder) / "index.json",
                                     std::filesystem::file_time_type::clock::now());
    return 0;
  }
  if (!Bake::Run(folder, hash)) return 1;
  std::cout << "pairlink-bake: baked " << folder << " (" << hash << ")\n";
  return 0;
}
