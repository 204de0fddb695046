#pragma once
#include "engine/core/Component.h"

// Marks, under the iPhone bridge, that the leaderboard service is available.
class GameCenter : public engine::Component {};
