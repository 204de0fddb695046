#pragma once
#include <string>

#include "content/art/ArtLibrary.h"

namespace art {

// Lays every picture of the set out on one PNG, with sample labels and a sample board, to be
// looked at by eye; false when the file cannot be written.
bool WriteContactSheet(const ArtSet& art, const std::string& path);

}  // namespace art
