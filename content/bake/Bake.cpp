/*
 * Bakes the artwork and sounds into a folder and marks the result with a hash of its sources. Run
 * lets the templates ask for their pictures while PictureBook records them, bleeds and halves each
 * one, packs the levels group by group onto atlas pages, then writes the sounds and a contact
 * sheet. The JSON index grows along the way: a picture's entry is made first, and packing later
 * appends its places under the same key. HashIn reads back the hash that Run was given, and HashOf
 * computes one from a list of files.
 */
#include "content/bake/Bake.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>

#include "content/art/ArtLibrary.h"
#include "content/art/ContactSheet.h"
#include "content/art/PictureBook.h"
#include "content/audio/AudioContent.h"
#include "content/templates/CursorTemplates.h"
#include "content/templates/EffectTemplates.h"
#include "content/templates/GameScreenTemplates.h"
#include "content/templates/LinkLineTemplates.h"
#include "content/templates/PageTemplates.h"
#include "content/templates/TileTemplates.h"
#include "content/templates/TimerBarTemplates.h"
#include "content/templates/ToastTemplates.h"
#include "content/templates/WindowTemplates.h"
#include "engine/render/Mipmap.h"
#include "engine/render/Png.h"
#include "windows/WindowRegistry.h"

namespace {

namespace fs = std::filesystem;

// FNV-1a, 64 bits: plenty to notice a change, and no library needed.
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void Add(const char* p, size_t n) {
    // The cast keeps a byte such as 0xFF at 255; as a signed char it would widen to -1 and flip
    // the upper bits of h as well.
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<uint8_t>(p[i])) * 1099511628211ull;
  }
};

// Asks every template for its pictures, each group of them in turn, so a page's pictures share
// pages of the atlas and a dialog's pictures load when it first opens.
void AskForEverything() {
  using art::PictureBook;
  // A group stays current until the next SetGroup and ends up in the atlas file names and the
  // index, so each call must come before the templates it covers.
  PictureBook::SetGroup("glyphs");
  art::MakeFontGlyphs(0);
  art::MakeFontGlyphs(1);
  art::MakeDigitGlyphs("ScoreNum");
  art::MakeDigitGlyphs("GemNum");
  art::MakeDigitGlyphs("PopNum");
  PictureBook::SetGroup("board");
  art::Art();
  PictureBook::SetGroup("menu");
  templates::MenuPageTemplate();
  // The windows that open over the menu at start-up come with it.
  for (const WindowRegistry::Entry& window : WindowRegistry::All())
    if (window.group == "menu") window.make();
  PictureBook::SetGroup("help");
  templates::HelpPageTemplate();
  PictureBook::SetGroup("high");
  templates::HighPageTemplate();
  PictureBook::SetGroup("dialogs");
  templates::DialogPictures();
  for (const WindowRegistry::Entry& window : WindowRegistry::All()) {
    // These were already made under "menu" in the first pass.
    if (window.group == "menu") continue;
    PictureBook::SetGroup(window.group);
    window.make();
  }
  PictureBook::SetGroup("toast");
  templates::ToastPictures();
  PictureBook::SetGroup("effects");
  templates::Star_Small_link();
  templates::StarRadius_link();
  templates::FlyScore_link();
  templates::PopScore_link();
  templates::ComboTxt_link();
  templates::Comobtip_link();
  templates::clearAnim_link();
  templates::RemoveExplision_link();
  templates::TrailLine1_link();
  templates::RowBomb_link();
  PictureBook::SetGroup("game");
  templates::MainPage_link();
  templates::KeyCursor_link();
  templates::TileTemplate();
  templates::TileSkin_link();
  templates::TimerBarTemplate();
}

// A picture with `pad` pixels of its own edge copied around it.
std::vector<uint8_t> Padded(const std::vector<uint8_t>& rgba, int w, int h, int pad) {
  const int pw = w + 2 * pad, ph = h + 2 * pad;
  std::vector<uint8_t> out(static_cast<size_t>(pw) * ph * 4);
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; ++x) {
      // Clamping sends each border pixel to the nearest edge pixel: with w 10 and pad 2, x 0 reads
      // column 0 and x 13 reads column 9. It needs w and h of at least 1, which Run ensures by
      // leaving empty pictures out of the groups.
      const int sx = std::clamp(x - pad, 0, w - 1), sy = std::clamp(y - pad, 0, h - 1);
      std::copy_n(&rgba[(static_cast<size_t>(sy) * w + sx) * 4], 4,
                  &out[(static_cast<size_t>(y) * pw + x) * 4]);
    }
  return out;
}

// One size of a picture: RGBA rows without gaps, four bytes a pixel.
struct Level {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
};

bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A file that could not be opened leaves the stream failed and the write does nothing, so this
  // one test catches that case too.
  if (!out) std::cerr << "pairlink-bake: cannot write " << path << "\n";
  return static_cast<bool>(out);
}

}  // namespace

std::string Bake::HashOf(const std::vector<std::string>& files) {
  Fnv fnv;
  std::vector<std::string> sorted = files;
  std::sort(sorted.begin(), sorted.end());
  for (const std::string& f : sorted) {
    // The extra byte is the string's closing zero, which marks where the name ends and the
    // contents begin. Names are sorted first, so the order of the list does not change the hash.
    fnv.Add(f.data(), f.size() + 1);
    std::ifstream in(f, std::ios::binary);
    // The last block of a file is usually short: read then fails but gcount is still above zero,
    // so the loop hashes that block before it stops.
    char buf[1 << 16];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) fnv.Add(buf, size_t(in.gcount()));
  }
  // Sixteen digits and the closing zero; leading zeros are kept, so the text has a fixed length.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv.h));
  return hex;
}

std::string Bake::HashIn(const std::string& folder) {
  std::ifstream in(fs::path(folder) / "index.json", std::ios::binary);
  if (!in) return "";
  // With exceptions turned off, broken JSON comes back as a discarded value and is answered like a
  // missing index.
  nlohmann::json index = nlohmann::json::parse(in, nullptr, false);
  if (index.is_discarded() || !index.is_object()) return "";
  return index.value("hash", "");
}

std::vector<Bake::Place> Bake::Pack(const std::vector<std::pair<int, int>>& sizes, int pageSize,
                                    int padding, std::vector<int>& pageHeights) {
  // Indices are sorted instead of the sizes, so places can be answered in the caller's order. The
  // stable sort keeps pictures of equal height in that order too, which makes the layout
  // repeatable.
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });
  std::vector<Place> places(sizes.size());
  pageHeights.clear();
  int page = -1, x = 0, y = 0, row = 0;
  for (size_t i : order) {
    const int w = sizes[i].first + 2 * padding, h = sizes[i].second + 2 * padding;
    if (page < 0 || x + w > pageSize) {
      // Next row, or a new page when the row would not fit.
      y += row, x = 0, row = 0;
      // Heights only fall along the order, so a row's first picture is its tallest and testing
      // that one is enough. On a 100 pixel page with padding 2, sizes 56x36 and 46x26 take 60x40
      // and 50x30: the second misses the row (60 + 50 > 100), starts at y 40 and lands at (2, 42),
      // for a page height of 70.
      if (page < 0 || y + h > pageSize) {
        ++page, y = 0;
        pageHeights.push_back(0);
      }
    }
    places[i] = {page, x + padding, y + padding};
    x += w;
    row = std::max(row, h);
    pageHeights[page] = std::max(pageHeights[page], y + row);
  }
  return places;
}

bool Bake::Run(const std::string& folder, const std::string& hash) {
  const fs::path out(folder);
  // The error code keeps a failure from throwing; a sounds folder that is still missing shows up
  // when WriteFile fails.
  std::error_code ec;
  fs::create_directories(out / "sounds", ec);
  // Rows unfiltered: the files are as small as with stb's chosen filters, and reading a page
  // at start-up takes a quarter of the time (no Paeth prediction to undo).
  stbi_write_force_png_filter = 0;
  art::PictureBook::UseDrawing();
  art::PictureBook::StartRecording();
  AskForEverything();
  std::vector<art::PictureBook::Entry> entries = art::PictureBook::StopRecording();

  // Each picture at every level, its edges bled as the renderer would.
  std::vector<std::vector<Level>> levels(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const engine::Texture& t = *entries[i].texture;
    Level full{t.width, t.height, engine::Mipmap::BleedEdges(t.rgba, t.width, t.height)};
    levels[i].push_back(full);
    for (int k = 1; k < kLevels; ++k) {
      const Level& prev = levels[i].back();
      // A picture too thin to halve keeps fewer levels, and the packing below skips it at the
      // sizes it lacks.
      if (prev.w < 2 || prev.h < 2) break;
      Level half;
      half.rgba = engine::Mipmap::Halve(prev.rgba, prev.w, prev.h, half.w, half.h);
      // This may move the vector's storage, so prev must not be used after it.
      levels[i].push_back(std::move(half));
    }
  }

  nlohmann::json index;
  index["hash"] = hash;
  index["pages"] = nlohmann::json::array();
  nlohmann::json pictures = nlohmann::json::object();
  for (size_t i = 0; i < entries.size(); ++i) {
    const engine::Texture& t = *entries[i].texture;
    // Opaque means that there are pixels and every alpha byte, the fourth of each pixel, is 255.
    // It is read from the texture as drawn, not from the bled copy.
    bool opaque = !t.rgba.empty();
    for (size_t k = 3; k < t.rgba.size() && opaque; k += 4) opaque = t.rgba[k] == 255;
    nlohmann::json p = {{"name", t.name},
                        {"w", t.width},
                        {"h", t.height},
                        {"opaque", opaque},
                        {"group", entries[i].group},
                        {"levels", nlohmann::json::array()}};
    if (!entries[i].metrics.empty()) p["metrics"] = entries[i].metrics;
    pictures[entries[i].key] = std::move(p);
  }

  // Pages per group and level, so what one screen needs comes in few files.
  std::map<std::string, std::vector<size_t>> groups;
  // A picture without area goes on no page but keeps its entry, with its metrics if it has any and
  // an empty list of levels.
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].texture->width > 0 && entries[i].texture->height > 0)
      groups[entries[i].group].push_back(i);
  // Pages already listed in the index by earlier groups and levels. Pack numbers its pages from 0,
  // so with 5 listed its page 1 is page 6 in the index. It may only grow once the places of the
  // current level are stored.
  int pageCount = 0;
  for (const auto& [group, members] : groups) {
    for (int k = 0; k < kLevels; ++k) {
      std::vector<size_t> here;
      std::vector<std::pair<int, int>> sizes;
      for (size_t i : members)
        if (static_cast<int>(levels[i].size()) > k) {
          here.push_back(i);
          sizes.push_back({levels[i][k].w, levels[i][k].h});
        }
      if (here.empty()) continue;
      std::vector<int> heights;
      std::vector<Place> places = Pack(sizes, kPageSize, kPadding, heights);
      std::vector<std::vector<uint8_t>> pages;
      for (int h : heights) pages.emplace_back(static_cast<size_t>(kPageSize) * h * 4, 0);
      for (size_t j = 0; j < here.size(); ++j) {
        const Level& l = levels[here[j]][k];
        const Place& at = places[j];
        const int pw = l.w + 2 * kPadding;
        std::vector<uint8_t> padded = Padded(l.rgba, l.w, l.h, kPadding);
        // A place names the picture's own corner, inside the padding, so the copy starts kPadding
        // further left and up: a place at (2, 42) fills from (0, 40).
        for (int y = 0; y < l.h + 2 * kPadding; ++y)
          std::copy_n(
              &padded[static_cast<size_t>(y) * pw * 4], pw * 4,
              &pages[at.page]
                    [(static_cast<size_t>(at.y - kPadding + y) * kPageSize + at.x - kPadding) * 4]);
        // Levels are visited from full size down and a picture lacks only its smallest ones, so
        // the position in this list is the level number.
        pictures[entries[here[j]].key]["levels"].push_back(
            {pageCount + at.page, at.x, at.y, l.w, l.h});
      }
      for (size_t n = 0; n < pages.size(); ++n) {
        const std::string file =
            "atlas-" + group + "-" + std::to_string(k) + "-" + std::to_string(n) + ".png";
        // Pages are cut to the height their rows use, while the width stays kPageSize.
        if (!engine::Png::Write((out / file).string(), kPageSize, heights[n], pages[n])) {
          std::cerr << "pairlink-bake: cannot write " << file << "\n";
          return false;
        }
        index["pages"].push_back({{"file", file}, {"w", kPageSize}, {"h", heights[n]}});
      }
      pageCount += static_cast<int>(pages.size());
    }
  }
  index["pictures"] = std::move(pictures);

  nlohmann::json sounds = nlohmann::json::object();
  for (const AudioContent::Effect& e : AudioContent::Effects()) {
    const std::string file = std::string("sounds/") + e.id + ".wav";
    if (!WriteFile(out / file, e.render().ToWav())) return false;
    sounds[e.id] = file;
  }
  const std::string music = std::string("sounds/") + AudioContent::MusicId() + ".wav";
  if (!WriteFile(out / music, AudioContent::RenderMusic().ToWav())) return false;
  sounds[AudioContent::MusicId()] = music;
  index["sounds"] = std::move(sounds);

  if (!art::WriteContactSheet(art::Art(), (out / "contact-sheet.png").string())) {
    std::cerr << "pairlink-bake: cannot write the contact sheet\n";
    return false;
  }
  // The index goes last: a bake stopped half way leaves no index that names missing pages.
  const std::string text = index.dump(1);
  return WriteFile(out / "index.json", std::vector<uint8_t>(text.begin(), text.end()));
}
