#pragma once
#include <string>
#include <vector>

#include "app/Options.h"

// The pairlink program: the desktop window or the headless driver.
class App {
 public:
  // Runs the program with its arguments (program name excluded); answers the exit code.
  static int Main(const std::vector<std::string>& args);

 private:
  static int RunHeadless(const Options& options);
  static int RunWindow(const Options& options);
};
