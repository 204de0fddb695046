#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

// A short upper-case label laid out from picture glyphs and centred on its parent. Built once by
// init; a new text needs a new label.
class UFont : public engine::Component {
 public:
  // The characters that have glyphs; a character's glyph index is its position here.
  static const std::string Font_String;
  // The glyph index of the space, which advances the pen and draws nothing.
  static constexpr int blank_Num = 40;

  // Glyph pictures of style 0, index = glyph index.
  std::vector<engine::Template> Fonts;
  // Advance widths of style 0 in world units; 0 stands for Defaut_width.
  std::vector<float> Sizes;
  // Glyph pictures of style 1 (any style but 0).
  std::vector<engine::Template> Fonts1;
  // Advance widths of style 1.
  std::vector<float> Sizes1;
  // Width of a glyph whose size entry is 0.
  float Defaut_width = 0.15f;
  // Advance of a space; not scaled.
  float Blank_width = 0.1f;
  // Sorting layer given to every glyph; empty keeps the glyph template's.
  std::string SortName;
  // Sorting order given to every glyph when SortName is set.
  int SortId = 0;
  // Glyph set: 0 Fonts/Sizes, anything else Fonts1/Sizes1.
  int Sytle = 0;
  // The pen while laying out; afterwards the laid-out width.
  float Width = 0;
  // Glyph scale; when not 1 each glyph is scaled and the advances with it.
  float Scale = 1;
  // World units the text may fill; a longer text is laid out at the Scale that fits. 0: no limit.
  float MaxWidth = 0;
  // The label's left end stands on its parent instead of its middle.
  bool LeftEdge = false;

  // Lays out Txt with glyph set Sytle and centres the label on its parent (or starts it there,
  // LeftEdge); characters without a glyph are logged and skipped. The label must already have
  // its parent.
  void init(int Sytle, const std::string& Txt, const std::string& SortName = "", int SortId = 0);
  // Places glyph Num as the Index-th glyph of a label of Len glyphs.
  void SetFont(int Num, int Index, int Len);
  // The x offset of the Index-th glyph from the label's origin; advances Width past it.
  float getpositionX(int Num, int Index, int weiNum = 0);

 private:
  const std::vector<engine::Template>& glyphs() const { return Sytle == 0 ? Fonts : Fonts1; }
  const std::vector<float>& sizes() const { return Sytle == 0 ? Sizes : Sizes1; }
};
