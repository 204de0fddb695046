// pairlink-art-sheet [--vision NAME] FILE: draws every picture of the game's artwork onto one PNG
// at FILE, with sample labels and a sample board, for looking the art over by eye; with --vision,
// as seen with deuteranopia, protanopia, tritanopia or in grey.
#include <cstdio>
#include <optional>
#include <string>

#include "content/art/ArtLibrary.h"
#include "content/art/ContactSheet.h"
#include "content/art/PictureBook.h"
#include "engine/core/Services.h"

int main(int argc, char** argv) {
  std::optional<art::Vision> vision = art::Vision::Normal;
  int file = 1;
  if (argc == 4 && std::string(argv[1]) == "--vision") {
    vision = art::VisionNamed(argv[2]);
    file = 3;
  }
  if (argc != file + 1 || !vision || argv[file][0] == '\0') {
    std::fprintf(stderr,
                 "usage: pairlink-art-sheet FILE.png\n"
                 "       pairlink-art-sheet --vision "
                 "normal|deuteranopia|protanopia|tritanopia|grey FILE.png\n");
    return 2;
  }
  engine::Services services;
  const std::string path = argv[file];
  // The sheet shows what the drawing code makes, so nothing comes from the baked pages.
  art::PictureBook::UseDrawing();
  auto art = art::BuildArt();
  if (!art::WriteContactSheet(*art, path, *vision)) {
    std::fprintf(stderr, "pairlink-art-sheet: cannot write \"%s\"\n", path.c_str());
    return 1;
  }
  std::printf("%s: art built in %.1f ms\n", path.c_str(), art->buildSeconds * 1000);
  return 0;
}
