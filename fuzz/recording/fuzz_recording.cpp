// A recording's header and saved-data lines: any text is read or refused, and what is taken
// into the options is in range.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Recorder.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetEcho(false);
  engine::Log::Reset();
  const std::string text(reinterpret_cast<const char*>(data), size);
  Options options;
  int64_t clock = -1;
  if (!Recorder::ApplyHeader(text, options, clock)) {
    if (options.savedData || options.seeded || clock != -1) std::abort();
    return 0;
  }
  if (options.screenW < 16 || options.screenW > 8192 || options.screenH < 16 ||
      options.screenH > 8192)
    std::abort();
  if (!(options.step >= Options::kMinStep && options.step <= 1) || !options.seeded) std::abort();
  return 0;
}
