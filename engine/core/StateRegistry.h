#pragma once

namespace engine {

// Puts all process-wide state back to where a fresh program starts: fresh instances of every
// engine service (Services::Renew), then every registered reset, in registration order.
void ResetAllState();

// Registers a reset of static state with ResetAllState. Define one at namespace scope next to
// the static data it resets, so a holder that is linked in is always reset with the rest.
class StateReset {
 public:
  explicit StateReset(void (*reset)());
};

}  // namespace engine
