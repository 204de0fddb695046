#pragma once
#include <string>
#include <vector>

#include "content/art/ArtLibrary.h"
#include "engine/core/Template.h"

namespace templates {

// The picture of digit 0..9 of a counter style, "ScoreNum" or "GemNum"; named "ScoreNum_7".
// `pictures` ("PopNum") draws it with another set's pictures under the style's name.
engine::Template DigitTemplate(const art::ArtSet& art, const std::string& name, int digit,
                               const std::string& pictures = "");
// The ten digit templates of a style, index = digit; empty for an unknown style.
std::vector<engine::Template> DigitTemplates(const art::ArtSet& art, const std::string& name,
                                             const std::string& pictures = "");
// The widest advance of a style's digits in world units at scale 1: the digit spacing.
float DigitAdvance(const art::ArtSet& art, const std::string& name);
// One digit position of a counter: a Num with both digit sets, the score digits drawn with
// `scorePictures` when given.
engine::Template NumTemplate(const art::ArtSet& art, const std::string& scorePictures = "");
// The same with the process's art.
engine::Template NumTemplate();

}  // namespace templates
