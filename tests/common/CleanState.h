#pragma once
#include "engine/core/StateRegistry.h"

// Every fixture starts from this one call: all process-wide state as a fresh program has it.
using engine::ResetAllState;
