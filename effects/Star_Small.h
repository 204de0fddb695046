#pragma once
#include "display/Sprite.h"

// One star of the hint's star ring: a star picture whose alpha the ring sets.
class Star_Small : public Sprite {};
