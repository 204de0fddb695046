/*
 * Hands out textures by key, either built from the entries of a baked index or drawn on demand by
 * the caller's function. One shared state, guarded by a mutex, holds the index, the textures
 * already handed out and the keys that were lacking. The first call that needs the state settles
 * the source, unless UseBaked or UseDrawing did so before. Get and GetSet look in the index and
 * fall back to drawing, and while recording they note what they drew. A Metric is noted on its
 * picture's record, so the picture has to be asked for first.
 */
#include "content/art/PictureBook.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/AtlasPage.h"
#include "engine/store/ContentFolder.h"

namespace art {
namespace {

// A picture as the index describes it. FromIndex turns it into a texture at the first request, and
// the pieces in levels share ownership of their atlas pages.
struct Baked {
  int width = 0, height = 0;
  std::string name;
  bool opaque = false;
  std::vector<engine::AtlasPiece> levels;
  std::map<std::string, float> metrics;
};

struct State {
  std::mutex mutex;
  bool decided = false;
  // Empty means pictures are drawn; the lookups test this rather than a separate flag.
  std::string folder;
  std::map<std::string, Baked> index;
  // A key asked for twice gets the same picture, so the renderer uploads it once.
  std::map<std::string, PictureBook::TexturePtr> made;
  // Holds the plain key for a set, without the number of the picture that was lacking.
  std::vector<std::string> missing;
  bool recording = false;
  std::string group;
  std::vector<PictureBook::Entry> recorded;
  // From a key to its position in recorded, so that Metric can find the entry again.
  std::map<std::string, size_t> recordedAt;
};

State& Raw() {
  // Allocated once and not destroyed, so code that runs during static destruction can still use
  // it.
  static auto* state = new State();
  return *state;
}

// The state, with the source of pictures decided: the content folder when there is one.
State& S() {
  // Call this before locking the mutex: the first call may run UseBaked, which locks it too, and
  // std::mutex is not recursive. UseBaked itself goes through Raw(), so the two do not call each
  // other in a circle.
  State& s = Raw();
  if (!s.decided) {
    s.decided = true;
    const std::string folder = engine::ContentFolder::Path();
    if (!folder.empty()) PictureBook::UseBaked(folder);
  }
  return s;
}

// The caller holds the mutex. A key keeps the entry and group of its first record; later requests
// change neither.
void Record(State& s, const std::string& key, const PictureBook::TexturePtr& texture) {
  if (!s.recording || s.recordedAt.count(key)) return;
  s.recordedAt[key] = s.recorded.size();
  s.recorded.push_back({key, texture, s.group, {}});
}

// The caller holds the mutex. Looking in made first also finds pictures that were drawn because
// the index lacked them, so those are drawn and logged once rather than at each request.
PictureBook::TexturePtr FromIndex(State& s, const std::string& key) {
  auto made = s.made.find(key);
  if (made != s.made.end()) return made->second;
  auto found = s.index.find(key);
  if (found == s.index.end()) return nullptr;
  const Baked& b = found->second;
  auto texture = std::make_shared<engine::Texture>();
  texture->width = b.width;
  texture->height = b.height;
  texture->name = b.name;
  texture->levels = b.levels;
  texture->opaque = b.opaque;
  s.made[key] = texture;
  return texture;
}

}  // namespace

bool PictureBook::UseBaked(const std::string& folder) {
  State& s = Raw();
  s.decided = true;
  std::ifstream in(folder + "/index.json", std::ios::binary);
  // With exceptions turned off, malformed text gives a discarded value, which the next test
  // catches together with an index that lacks either section.
  nlohmann::json index = nlohmann::json::parse(in, nullptr, false);
  if (!in || index.is_discarded() || !index.contains("pictures") || !index.contains("pages")) {
    engine::Log::Write("content: no baked pictures in \"" + folder + "\"; drawing them instead");
    return false;
  }
  // The pages keep the order of the file, because each level names its page by position in this
  // list.
  std::vector<std::shared_ptr<engine::AtlasPage>> pages;
  for (const auto& p : index["pages"])
    pages.push_back(std::make_shared<engine::AtlasPage>(folder + "/" + p.value("file", ""),
                                                        p.value("w", 0), p.value("h", 0)));
  std::map<std::string, Baked> pictures;
  try {
    for (const auto& [key, p] : index["pictures"].items()) {
      Baked b;
      b.width = p.value("w", 0);
      b.height = p.value("h", 0);
      b.name = p.value("name", key);
      b.opaque = p.value("opaque", false);
      if (auto levels = p.find("levels"); levels != p.end() && levels->is_array())
        for (const auto& l : *levels) {
          // A level is five numbers: the page's position, then four integers for the piece. With 3
          // pages, a level naming page 3 is skipped and the others are kept.
          size_t page = l.at(0).get<size_t>();
          if (page >= pages.size()) continue;
          b.levels.push_back({pages[page], l.at(1).get<int>(), l.at(2).get<int>(),
                              l.at(3).get<int>(), l.at(4).get<int>()});
        }
      if (auto metrics = p.find("metrics"); metrics != p.end() && metrics->is_object())
        for (auto m = metrics->begin(); m != metrics->end(); ++m)
          b.metrics[m.key()] = m->get<float>();
      // A picture with a width but no usable level is left out, so Get will draw it. One of width
      // 0 has nothing to show and is kept without levels.
      if (!b.levels.empty() || b.width == 0) pictures[key] = std::move(b);
    }
  } catch (const nlohmann::json::exception& e) {
    engine::Log::Write("content: the index of \"" + folder + "\" is damaged (" + e.what() +
                       "); drawing the pictures instead");
    // Everything read so far is in local variables, so the state keeps the folder and index it had
    // before the call.
    return false;
  }
  std::lock_guard<std::mutex> lock(s.mutex);
  s.folder = folder;
  s.index = std::move(pictures);
  // Textures made from the former source must go, or FromIndex would find them before it looks in
  // the new index.
  s.made.clear();
  s.missing.clear();
  return true;
}

void PictureBook::UseDrawing() {
  State& s = Raw();
  s.decided = true;
  std::lock_guard<std::mutex> lock(s.mutex);
  s.folder.clear();
  s.index.clear();
  s.made.clear();
  s.missing.clear();
}

bool PictureBook::baked() { return !folder().empty(); }

std::string PictureBook::folder() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.folder;
}

PictureBook::TexturePtr PictureBook::Get(const std::string& key,
                                         const std::function<TexturePtr()>& draw) {
  State& s = S();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.folder.empty()) {
      if (TexturePtr t = FromIndex(s, key)) return t;
      s.missing.push_back(key);
      engine::Log::Write("content: the picture \"" + key + "\" is not baked; drawing it");
    }
  }
  // Drawn with the mutex released, so `draw` may itself ask for pictures or metrics without a
  // deadlock. Pictures it asks for are recorded before this one.
  TexturePtr t = draw();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Kept when a folder is in use; in drawing mode each request draws a new texture.
  if (!s.folder.empty()) s.made[key] = t;
  Record(s, key, t);
  return t;
}

std::vector<PictureBook::TexturePtr> PictureBook::GetSet(
    const std::string& key, int count, const std::function<std::vector<TexturePtr>()>& draw) {
  State& s = S();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.folder.empty()) {
      std::vector<TexturePtr> set;
      for (int k = 0; k < count; ++k)
        if (TexturePtr t = FromIndex(s, key + " " + std::to_string(k))) set.push_back(t);
      // One lacking picture rejects the whole set, so baked and freshly drawn pictures are not
      // mixed in one result.
      if (static_cast<int>(set.size()) == count) return set;
      s.missing.push_back(key);
      engine::Log::Write("content: the pictures \"" + key + "\" are not baked; drawing them");
    }
  }
  std::vector<TexturePtr> set = draw();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (size_t k = 0; k < set.size(); ++k) {
    const std::string name = key + " " + std::to_string(k);
    if (!s.folder.empty()) s.made[name] = set[k];
    Record(s, name, set[k]);
  }
  return set;
}

float PictureBook::Metric(const std::string& key, float measured) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  // A metric is named by its picture's key and its own name after a slash.
  const size_t slash = key.rfind('/');
  // "glyph 3/advance" gives the picture "glyph 3" and the name "advance". Without a slash, npos +
  // 1 wraps to 0 and both are the whole key.
  const std::string picture = key.substr(0, slash), name = key.substr(slash + 1);
  if (!s.folder.empty()) {
    auto found = s.index.find(picture);
    if (found != s.index.end()) {
      auto m = found->second.metrics.find(name);
      if (m != found->second.metrics.end()) return m->second;
    }
  }
  if (s.recording) {
    auto at = s.recordedAt.find(picture);
    if (at != s.recordedAt.end()) s.recorded[at->second].metrics[name] = measured;
  }
  // Also the answer when the picture is baked but its entry has no metric of this name.
  return measured;
}

void PictureBook::StartRecording() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.recording = true;
  // The group is cleared here, so SetGroup has to follow StartRecording to have an effect.
  s.group.clear();
  s.recorded.clear();
  s.recordedAt.clear();
}

void PictureBook::SetGroup(const std::string& group) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.group = group;
}

std::vector<PictureBook::Entry> PictureBook::StopRecording() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.recording = false;
  s.recordedAt.clear();
  // The move is written out because recorded is a member of the shared state and would otherwise
  // be copied.
  return std::move(s.recorded);
}

std::vector<std::string> PictureBook::Missing() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.missing;
}

std::string PictureBook::Word(float v) {
  // Four decimals: a colour or size computed with fused multiply-adds, or another library's
  // powf, differs from the bake's in its last bits only, and must still name the same picture.
  // Colours of whole 8-bit steps never fall on a rounding tie of this grid.
  char buf[48];
  const int n = std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(v));
  std::string word(buf, n > 0 && n < static_cast<int>(sizeof buf) ? n : 0);
  // 0.96 prints as "0.9600" and becomes "0.96"; 400 prints as "400.0000" and becomes "400". The
  // test passes over "inf", "nan" and an empty word, on which back() would be undefined.
  if (word.find('.') != std::string::npos) {
    word.erase(word.find_last_not_of('0') + 1);
    if (word.back() == '.') word.pop_back();
  }
  // A tiny negative such as -0.00001 prints as "-0.0000" and is cut to "-0"; it must give the same
  // key as zero.
  if (word == "-0") word = "0";
  return word;
}

std::string PictureBook::Word(const Rgba& c) {
  return Word(c.r) + " " + Word(c.g) + " " + Word(c.b) + " " + Word(c.a);
}

}  // namespace art
