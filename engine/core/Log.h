#pragma once
#include <string>
#include <vector>

namespace engine {

// The engine log: every line goes to stderr (unless muted) and into a buffer that tests and the
// headless driver read back.
class Log {
 public:
  static void Write(const std::string& line);
  // Lines written since the last Take, oldest first; empties the buffer.
  static std::vector<std::string> Take();
  // Lines written since the last Take, without taking them.
  static const std::vector<std::string>& Peek();
  // Whether lines are echoed to stderr (the program turns it on; off in a fresh start).
  static void SetEcho(bool echo);
  static void Reset();
};

}  // namespace engine
