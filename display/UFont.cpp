/*
 * Builds a line of text from glyph objects placed left to right under this object. init turns the
 * text into glyph indices, shrinks Scale if the line is too wide, and calls SetFont for each index
 * in order. Width is the shared running position that SetFont and getpositionX advance, and init
 * finally uses it to centre the line.
 */
#include "display/UFont.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

// A character's place here is its index into glyphs() and sizes(), so the three orders must agree.
const std::string UFont::Font_String = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,.!? ";

void UFont::init(int Sytle, const std::string& Txt, const std::string& SortName, int SortId) {
  this->Sytle = Sytle;
  std::vector<int> indices;
  for (size_t i = 0; i < Txt.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(Txt[i]);
    // A multi-byte UTF-8 character is one missing character, not one per byte.
    if ((c & 0xC0) == 0x80) continue;
    size_t at = c < 0x80 ? Font_String.find(static_cast<char>(std::toupper(c))) : std::string::npos;
    if (at == std::string::npos) {
      engine::Log::Write("ERROR========== CHAR NO FIND!!!");
      continue;
    }
    indices.push_back(static_cast<int>(at));
  }
  if (MaxWidth > 0) {
    // Advances scale with Scale, spaces do not.
    float scaled = 0, blanks = 0;
    for (int at : indices) {
      if (at == blank_Num) {
        blanks += Blank_width;
        continue;
      }
      // The same width rule as in getpositionX; the two must stay in step or the fitted Scale will
      // be wrong.
      const auto& widths = sizes();
      float w = at < static_cast<int>(widths.size()) ? widths[at] : 0;
      scaled += w == 0 ? Defaut_width : w;
    }
    // With MaxWidth 3, glyphs of 5 and blanks of 0.5, Scale becomes 2.5 / 5 = 0.5. Text of blanks
    // alone is skipped, which avoids dividing by zero.
    if (scaled > 0 && scaled * Scale + blanks > MaxWidth)
      Scale = std::max(0.0f, MaxWidth - blanks) / scaled;
  }
  Width = 0;
  this->SortName = SortName;
  this->SortId = SortId;
  int count = static_cast<int>(indices.size());
  for (int i = 0; i < count; ++i) SetFont(indices[i], i, count);

  engine::SceneObject& self = gameObject();
  engine::Vec3 at = self.parent() ? self.parent()->position() : engine::Vec3{};
  self.SetPosition({LeftEdge ? at.x : at.x - Width * 0.5f, at.y, at.z});
}

void UFont::SetFont(int Num, int Index, int Len) {
  if (Num == blank_Num) {
    Width += Blank_width;
    return;
  }
  const auto& set = glyphs();
  // An index without a glyph adds nothing to Width, so it leaves no gap.
  if (Num < 0 || Num >= static_cast<int>(set.size())) return;
  engine::SceneObject* glyph = set[Num].Instantiate(&gameObject());
  if (!glyph) return;
  engine::Vec3 origin = gameObject().position();
  float z = glyph->position().z;
  glyph->SetPosition({origin.x + getpositionX(Num, Index, Len), origin.y, z});
  if (Scale != 1) glyph->SetLocalScale({Scale, Scale, Scale});
  if (!SortName.empty() && glyph->renderer()) {
    glyph->renderer()->sortingLayer = SortName;
    glyph->renderer()->sortingOrder = SortId;
  }
}

// Call once per glyph, in order, because it moves Width on. Two glyphs 0.4 wide at Scale 1 get
// offsets 0.2 and 0.6.
float UFont::getpositionX(int Num, int Index, int weiNum) {
  const auto& widths = sizes();
  float w = Num >= 0 && Num < static_cast<int>(widths.size()) ? widths[Num] : 0;
  if (w == 0) w = Defaut_width;
  if (Index == 0) Width = w * Scale * 0.5f;
  float offset = Width;
  Width = offset + w * Scale;
  return offset;
}
