#pragma once
#include <string>
#include <vector>

#include "content/art/ArtLibrary.h"
#include "engine/core/Template.h"

namespace templates {

// The picture of digit 0..9 of a counter style, "ScoreNum" or "GemNum"; named "ScoreNum_7".
engine::Template DigitTemplate(const art::ArtSet& art, const std::string& name, int digit);
// The ten digit templates of a style, index = digit; empty for an unknown style.
std::vector<engine::Template> DigitTemplates(const art::ArtSet& art, const std::string& name);
// The widest advance of a style's digits in world units at scale 1: the digit spacing.
float DigitAdvance(const art::ArtSet& art, const std::string& name);
// One digit position of a counter: a Num with both digit sets.
engine::Template NumTemplate(const art::ArtSet& art);
// The same with the process's art.
engine::Template NumTemplate();

}  // namespace templates
