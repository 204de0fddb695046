#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The build step that turns our drawing and synthesis code into files: every picture the
// templates ask for goes onto atlas pages (PNG) at full, half and quarter size, every sound into a
// WAV file, and index.json names them with their sizes, atlas places and glyph advances. A
// contact sheet of the artwork is written beside them.
class Bake {
 public:
  // Atlas pages are at most this many pixels a side.
  static constexpr int kPageSize = 2048;
  // Pixels around each picture on a page, copies of its edge, so smooth scaling never reads a
  // neighbour.
  static constexpr int kPadding = 2;
  // Levels baked: full size, half, quarter.
  static constexpr int kLevels = 3;

  // A hash of the files (their names and bytes) that make the content; a missing file counts by
  // its name alone.
  static std::string HashOf(const std::vector<std::string>& files);
  // The hash written in a folder's index.json, or empty.
  static std::string HashIn(const std::string& folder);
  // Draws and writes everything into folder (made when missing), with the given source hash in
  // the index; false with a message on stderr when a file cannot be written.
  static bool Run(const std::string& folder, const std::string& hash);

  // One picture placed on a page.
  struct Place {
    int page = 0, x = 0, y = 0;
  };
  // Places pictures of the given sizes on pages of at most `pageSize` pixels a side, rows of the
  // tallest first, each with `padding` pixels free around it; answers the pages' heights too
  // (every page is pageSize wide).
  static std::vector<Place> Pack(const std::vector<std::pair<int, int>>& sizes, int pageSize,
                                 int padding, std::vector<int>& pageHeights);
};
