/*
 * Asks the settings store on each call and caches nothing, so callers see the setting as it stands
 * at that moment.
 */
#include "display/Motion.h"

#include "engine/store/Settings.h"

bool Motion::Reduced() { return engine::Settings::IsOn(kSetting); }
