#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "server/Config.h"

namespace server {

// An RGBA picture, rows top to bottom.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// Encodes a picture as PNG (8-bit RGBA).
std::string EncodePng(const Picture& picture);

// The sample configuration: a recommended app ("sunfield") and a banner app ("tidepool").
OnlineConfig SampleConfig();

// The sample's files, by path relative to the sample folder: config.json and content/ with the
// two apps' icons, drawn here, and a text.
std::vector<std::pair<std::string, std::string>> SampleFiles();

// Writes SampleFiles() into dir; false with error set when a file cannot be written.
bool WriteSample(const std::filesystem::path& dir, std::string& error);

}  // namespace server
