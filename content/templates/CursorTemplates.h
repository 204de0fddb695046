#pragma once
#include "engine/core/Template.h"

namespace templates {

// The keyboard cursor: a bright frame round one tile cell (0.6 world units a side), drawn over
// the windows; the keyboard play stretches it round a focused button.
engine::Template KeyCursor_link();

}  // namespace templates
