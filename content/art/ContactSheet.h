#pragma once
#include <string>

#include "content/art/ArtLibrary.h"
#include "content/art/Vision.h"

namespace art {

// Lays every picture of the set out on one PNG, with sample labels and a sample board, to be
// looked at by eye, as seen with vision v; false when the file cannot be written.
bool WriteContactSheet(const ArtSet& art, const std::string& path, Vision v = Vision::Normal);

}  // namespace art
