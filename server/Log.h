#pragma once

#include <string>

namespace server {

// Writes one line to the server's log (standard error), whole, even from several threads. Until
// StartLogWriter it is written at once; after it, a writer thread writes the lines gathered every
// 50 ms, so request threads never wait on the log file's lock.
void LogLine(const std::string& line);

// Starts and stops the writer thread; stopping writes what is still gathered.
void StartLogWriter();
void StopLogWriter();

// Silences the log (tests that start many servers).
void SetLogEnabled(bool enabled);

}  // namespace server
