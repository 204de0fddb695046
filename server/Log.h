#pragma once

#include <cstdint>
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

// How many rotated files a log file keeps beside it (FILE.1 the newest).
inline constexpr int kLogFilesKept = 3;

// Sends the log to a file instead of standard error (appending), rotated when it passes
// max_bytes: FILE becomes FILE.1, FILE.1 FILE.2, and so on up to kLogFilesKept. False with
// error set when it cannot be opened.
bool SetLogFile(const std::string& path, uint64_t max_bytes, std::string& error);

}  // namespace server
