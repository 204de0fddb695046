#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace server {

// How much one sandboxed program may take.
struct SandboxLimits {
  int cpu_seconds = 30;
  int wall_seconds = 60;
  size_t memory_bytes = size_t(2) << 30;  // address space; 0 for none
  size_t output_bytes = 1 << 20;          // standard output kept; the rest is dropped
};

struct SandboxResult {
  bool started = false;    // false: fork or exec failed
  bool timed_out = false;  // killed at the wall-clock limit
  int exit_code = -1;      // -1 when it ended by a signal (the CPU limit's SIGXCPU/SIGKILL)
  std::string output;      // its standard output
  double cpu_seconds = 0;  // user and system time it used
  bool isolated = false;   // it ran in a network namespace of its own (no network at all)
};

// Runs program with args in a child of its own: no network where the kernel lets it make an
// empty network namespace, resource limits, no new privileges, standard input and error on
// /dev/null, only the given environment, and killed when this process dies.
// A cancel that turns true ends the program as its time running out would.
SandboxResult RunSandboxed(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& environment, const SandboxLimits& limits,
                           const std::atomic<bool>* cancel = nullptr);

}  // namespace server
