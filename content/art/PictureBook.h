#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/art/ArtColor.h"
#include "engine/render/SpriteRenderer.h"

namespace art {

// Every picture the templates use is asked for here under a key that names what is drawn and from
// what arguments ("panel 400 500 ..."). Baked pictures come from the index of the content folder
// (engine::ContentFolder) with their size known and their pixels left on an atlas page until the
// renderer first draws them; with no content folder (or after UseDrawing: the bake, tests of the
// drawing code) every picture is drawn by our own code.
class PictureBook {
 public:
  using TexturePtr = std::shared_ptr<engine::Texture>;

  // Takes pictures from the index.json of this folder from now on; false (with a log line, and
  // drawing kept) when it cannot be read.
  static bool UseBaked(const std::string& folder);
  // Draws every picture again and forgets the index.
  static void UseDrawing();
  // Whether pictures come from a baked folder. Unless Use... was called, the first question
  // looks for the content folder and takes it when there is one.
  static bool baked();
  // The baked folder in use (decided as for baked()), or empty.
  static std::string folder();

  // The picture of a key: baked when the index has it, else drawn by `draw` (when baked, with a
  // log line naming the key, so a picture the bake missed shows up).
  static TexturePtr Get(const std::string& key, const std::function<TexturePtr()>& draw);
  // A set of pictures under "key 0" .. "key n-1", drawn together by `draw` when not baked.
  static std::vector<TexturePtr> GetSet(const std::string& key, int count,
                                        const std::function<std::vector<TexturePtr>()>& draw);
  // A number that belongs to a picture's key (a glyph's advance): from the index when baked,
  // else `measured`, noted for the bake.
  static float Metric(const std::string& key, float measured);

  // What the bake writes: every key asked for while recording, first-asked first, with the
  // group that was set when it was first asked (pictures of one group share atlas pages).
  struct Entry {
    std::string key;
    TexturePtr texture;
    std::string group;
    std::map<std::string, float> metrics;
  };
  static void StartRecording();
  static void SetGroup(const std::string& group);
  static std::vector<Entry> StopRecording();
  // Keys asked for while baked that the index lacks.
  static std::vector<std::string> Missing();

  // Key words: numbers to four decimals, colours as four of them.
  static std::string Word(float v);
  static std::string Word(const Rgba& c);
};

// A key of words: Key("panel", w, h, style.top) == "panel 400 500 1 0.96 0.87 1".
template <class... Args>
std::string Key(const std::string& kind, const Args&... args) {
  std::string key = kind;
  ((key += " " + PictureBook::Word(args)), ...);
  return key;
}

}  // namespace art
