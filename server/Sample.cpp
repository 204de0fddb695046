/*
 * Produces a small sample folder with a configuration, two icons and a text. Each icon is a
 * formula that gives a colour for coordinates from 0 to 1; Draw evaluates it at the pixel centres,
 * and EncodePng packs the result with zlib into PNG chunks. SampleFiles gathers all files in
 * memory and WriteSample puts them on disk, so no image files are needed as input.
 */
#include "server/Sample.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

namespace server {

namespace {

// PNG stores integers with the high byte first: 114 becomes 00 00 00 72.
void PutBig32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

// The length counts data alone, while the checksum covers the type and the data. The type must
// have four characters.
void Chunk(std::string& png, const char* type, const std::string& data) {
  PutBig32(png, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  png += body;
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  PutBig32(png, static_cast<uint32_t>(crc));
}

struct Color {
  double r, g, b, a;
};

// Clamping t lets callers pass plain ratios: beyond either end the result stays at a or b.
Color Mix(Color a, Color b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Coverage of a shape edge at signed distance d (negative inside), one pixel wide.
double Cover(double d) { return std::clamp(0.5 - d, 0.0, 1.0); }

// Draws a picture by asking shade(x, y) for every pixel centre; the corners are rounded.
template <class Shade>
Picture Draw(int size, Shade shade) {
  Picture picture{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
  double radius = size * 0.18;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double px = x + 0.5, py = y + 0.5;
      Color c = shade(px / size, py / size);
      // qx and qy tell how far the pixel lies past the straight part of each side, so only corners
      // get both. At size 114 the radius is 20.52: the corner pixel has qx = qy = 20.02, about 7.8
      // pixels outside the arc, and becomes transparent. A pixel in the middle of a side is at
      // -0.5 and stays fully covered.
      double qx = std::max(std::abs(px - size / 2.0) - (size / 2.0 - radius), 0.0);
      double qy = std::max(std::abs(py - size / 2.0) - (size / 2.0 - radius), 0.0);
      c.a *= Cover(std::hypot(qx, qy) - radius);
      uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * size + x) * 4];
      // Both icons return mixes of colours within 0 to 1, so the products stay within a byte.
      p[0] = static_cast<uint8_t>(std::lround(c.r * 255));
      p[1] = static_cast<uint8_t>(std::lround(c.g * 255));
      p[2] = static_cast<uint8_t>(std::lround(c.b * 255));
      p[3] = static_cast<uint8_t>(std::lround(c.a * 255));
    }
  }
  return picture;
}

// A sun over a green field with rows of furrows.
Picture SunfieldIcon(int size) {
  const Color sky_top{0.98, 0.66, 0.30, 1}, sky_low{1.0, 0.90, 0.55, 1};
  const Color sun{1.0, 0.97, 0.80, 1}, field{0.33, 0.62, 0.25, 1}, furrow{0.24, 0.47, 0.18, 1};
  return Draw(size, [&](double u, double v) {
    double px = 1.0 / size;
    Color c = Mix(sky_top, sky_low, v / 0.62);
    double sun_d = std::hypot(u - 0.5, v - 0.55) - 0.2;
    // Distances here are fractions of the icon, and dividing by px turns them into the pixels
    // Cover expects. At size 114 a distance of 0.002 is 0.228 pixels, which gives a coverage of
    // 0.272.
    c = Mix(c, sun, Cover(sun_d / px));
    double horizon = 0.62 + 0.03 * std::sin(u * 6.0);
    // Starts one pixel above the horizon so that its edge can be blended. This also keeps depth
    // from going far below 0, where the divisor 0.3 + depth would reach zero.
    if (v > horizon - px) {
      double depth = (v - horizon) / (1.0 - horizon);
      // The divisor gives perspective: the factor on u falls from 60 at the horizon to about 14 at
      // the bottom, so furrows widen towards the viewer.
      double wave = std::sin((u - 0.5) * 18.0 / (0.3 + depth) + depth * 4.0);
      Color ground = Mix(field, furrow, wave > 0.6 ? 1.0 : 0.0);
      c = Mix(c, ground, Cover((horizon - v) / px));
    }
    return c;
  });
}

// A round pool with three waves.
Picture TidepoolIcon(int size) {
  const Color sand{0.93, 0.85, 0.66, 1}, deep{0.08, 0.36, 0.60, 1}, shallow{0.28, 0.70, 0.82, 1};
  const Color foam{0.95, 0.98, 1.0, 1};
  return Draw(size, [&](double u, double v) {
    double px = 1.0 / size;
    double pool_d = std::hypot(u - 0.5, v - 0.5) - 0.4;
    Color water = Mix(shallow, deep, std::hypot(u - 0.5, v - 0.5) / 0.4);
    for (int k = 0; k < 3; ++k) {
      // The waves run around v = 0.34, 0.48 and 0.62, each shifted in phase by k so that they are
      // not parallel.
      double line = 0.34 + 0.14 * k + 0.035 * std::sin(u * 14.0 + k * 1.7);
      water = Mix(water, foam, Cover((std::abs(v - line) - 0.012) / px) * 0.85);
    }
    // The pool's edge is applied last, which cuts off the waves outside the circle.
    return Mix(sand, water, Cover(pool_d / px));
  });
}

}  // namespace

std::string EncodePng(const Picture& picture) {
  std::string raw;
  size_t row = static_cast<size_t>(picture.width) * 4;
  for (int y = 0; y < picture.height; ++y) {
    // Every PNG row begins with its filter byte, so a row 114 pixels wide takes 457 bytes.
    raw.push_back('\0');  // filter: none
    raw.append(reinterpret_cast<const char*>(&picture.rgba[y * row]), row);
  }
  // compressBound gives the worst case; compress2 then sets size to the bytes really used, and the
  // resize trims the rest.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
            reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9);
  packed.resize(size);

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutBig32(header, static_cast<uint32_t>(picture.width));
  PutBig32(header, static_cast<uint32_t>(picture.height));
  // The length is given because the zero bytes would otherwise end the string early.
  header +=
      std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", "");
  return png;
}

OnlineConfig SampleConfig() {
  OnlineConfig config;
  config.app_id = 26;
  config.version = 2;
  config.activation_gems = 10;
  config.iosid = "1000000026";
  config.submit_cha = 3600;
  config.in_ad_show = 1;
  config.tui_rate = 40;
  config.tui_icon = "sunfield";
  config.tui_app_id = "org.pairlink.sunfield";
  config.iad_show = 0;
  config.iad_unit = "";
  config.flow_tui_icon = "tidepool";
  config.flow_tui_apple_id = "org.pairlink.tidepool";
  return config;
}

// The icon files are named after tui_icon and flow_tui_icon in SampleConfig, so change them
// together.
std::vector<std::pair<std::string, std::string>> SampleFiles() {
  return {
      {"config.json", ConfigToJson(SampleConfig()).dump(2) + "\n"},
      {"content/images/icon/sunfield.png", EncodePng(SunfieldIcon(114))},
      {"content/images/icon/tidepool.png", EncodePng(TidepoolIcon(114))},
      {"content/GameConfig/tessaro/welcome.txt", "Welcome to pairlink's own game server.\n"},
  };
}

// Replaces files that are already there and stops at the first failure, leaving those written
// before it in place.
bool WriteSample(const std::filesystem::path& dir, std::string& error) {
  for (const auto& [name, data] : SampleFiles()) {
    std::filesystem::path file = dir / name;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << data;
    if (ec || !out) {
      error = "cannot write " + file.string();
      return false;
    }
  }
  return true;
}

}  // namespace server
