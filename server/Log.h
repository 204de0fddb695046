#pragma once

#include <string>

namespace server {

// Writes one line to the server's log (standard error), whole, even from several threads.
void LogLine(const std::string& line);

// Silences the log (tests that start many servers).
void SetLogEnabled(bool enabled);

}  // namespace server
