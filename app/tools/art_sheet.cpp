// pairlink-art-sheet FILE: draws every picture of the game's artwork onto one PNG at FILE, with
// sample labels and a sample board, for looking the art over by eye.
#include <cstdio>
#include <string>

#include "content/art/ArtLibrary.h"
#include "content/art/ContactSheet.h"
#include "content/art/PictureBook.h"
#include "engine/core/Services.h"

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: pairlink-art-sheet FILE.png\n");
    return 2;
  }
  engine::Services services;
  const std::string path = argv[1];
  // The sheet shows what the drawing code makes, so nothing comes from the baked pages.
  art::PictureBook::UseDrawing();
  auto art = art::BuildArt();
  if (!art::WriteContactSheet(*art, path)) {
    std::fprintf(stderr, "pairlink-art-sheet: cannot write \"%s\"\n", path.c_str());
    return 1;
  }
  std::printf("%s: art built in %.1f ms\n", path.c_str(), art->buildSeconds * 1000);
  return 0;
}
