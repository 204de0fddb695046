// Driver scripts: whatever the text, the parser answers, and what it accepts stays in bounds.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text =
      Script::WithoutByteOrderMark(std::string(reinterpret_cast<const char*>(data), size));
  // The first byte picks the frame step, so the wait bound is tried at several steps.
  const double steps[] = {1.0 / 60, 0.0001, 1.0, 0.5};
  const double step = steps[size ? data[0] % 4 : 0];
  std::vector<Script::Command> commands;
  std::string error;
  if (!Script::Parse(text, commands, error, step)) {
    if (error.rfind("line ", 0) != 0) std::abort();
    return 0;
  }
  for (const Script::Command& c : commands) {
    if (c.line < 1 || c.count < 0 || c.count > Script::kMaxFrames) std::abort();
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) std::abort();
    if (c.name == "wait" && (c.x < 0 || double(c.x) / step > Script::kMaxFrames)) std::abort();
    if (c.name == "step" && !(c.step >= 0 && c.step <= 1)) std::abort();
    if (c.name != "wait" &&
        (std::fabs(c.x) > Script::kMaxPoint || std::fabs(c.y) > Script::kMaxPoint))
      std::abort();
  }
  return 0;
}
