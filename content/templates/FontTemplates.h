#pragma once
#include <string>
#include <vector>

#include "content/art/ArtLibrary.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

class UFont;

namespace templates {

// The glyph picture of index (position in UFont::Font_String) of a font style: 0 the bold
// captions and titles, anything else the lighter help lines. Named "Font_A", "Font1_A", ...
engine::Template GlyphTemplate(const art::ArtSet& art, int style, int index);
// The 40 glyph templates of a style, index = glyph index.
std::vector<engine::Template> GlyphTemplates(const art::ArtSet& art, int style);
// The advance widths of a style's glyphs in world units, index = glyph index.
std::vector<float> GlyphSizes(const art::ArtSet& art, int style);
// A label: a UFont with both glyph sets and their widths, ready for init under its parent.
engine::Template LabelTemplate(const art::ArtSet& art);
// A label with the given glyph templates and widths of style 0 (fonts) and style 1 (fonts1).
engine::Template LabelTemplate(const std::vector<engine::Template>& fonts,
                               const std::vector<float>& sizes,
                               const std::vector<engine::Template>& fonts1,
                               const std::vector<float>& sizes1);
// The same with the process's art.
engine::Template LabelTemplate();
// A label of text made under parent and laid out at once, centred on the parent.
UFont* CreateLabel(engine::SceneObject* parent, const std::string& text, int style = 0,
                   float scale = 1, const std::string& sortName = "", int sortId = 0);

}  // namespace templates
