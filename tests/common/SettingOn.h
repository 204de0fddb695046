#pragma once
#include "engine/store/Settings.h"

// Turns a settings switch on for as long as it lives, as --setting KEY=1 would; the settings are
// empty again afterwards.
class SettingOn {
 public:
  explicit SettingOn(const char* key) { engine::Settings::Set(key, "1"); }
  ~SettingOn() { engine::Settings::Reset(); }
  SettingOn(const SettingOn&) = delete;
  SettingOn& operator=(const SettingOn&) = delete;
};
