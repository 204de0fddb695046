#pragma once
#include "engine/core/Component.h"

namespace anim {

// Marks what passing notices (the toast) must not cover beside the touch areas: the title
// artwork of the menu and the game screen's top bar. What the object and everything under it
// draws counts.
class KeepClear : public engine::Component {};

}  // namespace anim
