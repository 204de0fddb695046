// Writes the program's icon as PNGs: make_icons DIR NAME SIZE... gives
// DIR/SIZExSIZE/apps/NAME.png for every size (the layout of the hicolor icon theme).
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "content/art/AppIcon.h"
#include "engine/render/Png.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: make_icons DIR NAME SIZE...\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const std::string name = argv[2];
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 16 || size > 1024) {
      std::cerr << "make_icons: a size from 16 to 1024 pixels, not \"" << argv[i] << "\"\n";
      return 2;
    }
    const std::string px = std::to_string(size);
    const std::filesystem::path folder = dir / (px + "x" + px) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    auto texture = art::MakeAppIcon(size).ToTexture(name);
    const std::string file = (folder / (name + ".png")).string();
    if (!engine::Png::Write(file, size, size, texture->rgba)) {
      std::cerr << "make_icons: cannot write " << file << "\n";
      return 1;
    }
  }
  return 0;
}
