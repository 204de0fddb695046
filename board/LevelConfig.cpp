/*
 * Gives the shared unlock threshold its storage and starting value, 100.
 */
#include "board/LevelConfig.h"

int LevelConfig::unlock_level = 100;
