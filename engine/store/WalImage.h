#pragma once
#include <optional>
#include <string>

namespace engine {

// The bytes of an SQLite file as a reader would see them: the file with every transaction its
// write-ahead log ("<path>-wal") has committed laid over it. Reads both files and writes
// nothing, so it works where SQLite cannot open them itself (another program holds them, or a
// read-only folder lacks the shared-memory index). A log that is missing, not a file or
// damaged adds nothing past its last sound commit. Nothing when the file cannot be read.
std::optional<std::string> WalImage(const std::string& path);

}  // namespace engine
