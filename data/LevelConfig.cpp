/*
 * Defines the process-wide unlock_level, which starts out at 100.
 */
#include "data/LevelConfig.h"

int LevelConfig::unlock_level = 100;
