#pragma once
#include "display/Sprite.h"

// A background picture: a Sprite with nothing added.
class BackGround : public Sprite {};
