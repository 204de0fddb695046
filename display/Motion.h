#pragma once

// The player's reduced-motion switch: no shaking, sparkles or flying stars, page changes cut
// instead of sliding and windows that appear and go without growing or sliding.
class Motion {
 public:
  // The settings key (--setting reduced_motion=1, or in settings.json).
  static constexpr const char* kSetting = "reduced_motion";

  // Whether the switch is on now.
  static bool Reduced();
};
