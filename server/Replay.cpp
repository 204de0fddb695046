/*
 * Turns an uploaded recording into a script of play commands or a reason for refusing it.
 * ReadRecording undoes base64url, then zlib under a size cap, then checks the header and each
 * line, stopping at the first stage that fails. EncodeBase64Url and Deflate are the opposite
 * steps.
 */
#include "server/Replay.h"

#include <zlib.h>

#include <array>
#include <string_view>

namespace server {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The driver's commands that play; "dump" is dropped, anything else refused.
constexpr std::array<std::string_view, 16> kPlayCommands = {
    "tap",    "press", "drag",  "release", "tapcell", "tapobj", "pressobj", "wait",
    "frames", "step",  "clock", "key",     "pause",   "resume", "focus",    "quit"};

constexpr std::string_view kHeader = "# pairlink session:";

}  // namespace

std::optional<std::string> DecodeBase64Url(const std::string& text) {
  static const std::array<int, 256> kValue = [] {
    std::array<int, 256> value{};
    value.fill(-1);
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kAlphabet[i])] = i;
    return value;
  }();
  // Four characters carry three bytes. One left over holds just 6 bits, less than a byte, so no
  // encoder produces it.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 3 / 4);
  uint32_t bits = 0;
  int count = 0;
  for (unsigned char c : text) {
    int v = kValue[c];
    // Padding with '=' is refused here too, as it is not in the alphabet.
    if (v < 0) return std::nullopt;
    // Old bits are never cleared; they shift out at the top, and the mask below picks the byte.
    // "TQ" is 19 and 16, giving 1232; shifted right by 4 that is 77, "M", and the last 4 bits are
    // dropped.
    bits = (bits << 6) | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xff);
    }
  }
  return out;
}

std::string EncodeBase64Url(const std::string& bytes) {
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (unsigned char c : bytes) {
    bits = (bits << 8) | c;
    count += 8;
    while (count >= 6) {
      count -= 6;
      out += kAlphabet[(bits >> count) & 63];
    }
  }
  // Fills the last group with zero bits: "M" leaves 2 bits after "T", which become 16, "Q".
  if (count > 0) out += kAlphabet[(bits << (6 - count)) & 63];
  return out;
}

std::optional<std::string> Inflate(const std::string& bytes, size_t cap) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  char buffer[64 * 1024];
  int rc = Z_OK;
  while (rc == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    rc = inflate(&stream, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out.append(buffer, sizeof buffer - stream.avail_out);
    // Checked after each buffer, so the output passes the cap by at most 64 KiB before it is given
    // up.
    if (out.size() > cap) {
      rc = Z_BUF_ERROR;
      break;
    }
    if (rc == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
      rc = Z_DATA_ERROR;  // the stream ends before its end mark
      break;
    }
  }
  inflateEnd(&stream);
  // Bytes after the end mark are refused as well.
  if (rc != Z_STREAM_END || stream.avail_in != 0) return std::nullopt;
  return out;
}

std::string Deflate(const std::string& text) {
  // compressBound gives the worst case, so the output fits; compress2 then sets size to the length
  // used.
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()), 9);
  out.resize(size);
  return out;
}

ReplayScript ReadRecording(const std::string& encoded) {
  std::optional<std::string> bytes = DecodeBase64Url(encoded);
  if (!bytes) return {std::nullopt, "not base64url"};
  std::optional<std::string> text = Inflate(*bytes);
  if (!text) return {std::nullopt, "not a zlib stream of at most 8 MiB"};
  if (text->rfind(kHeader, 0) != 0) return {std::nullopt, "no session header"};
  std::string script;
  script.reserve(text->size());
  size_t start = 0;
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    std::string_view line(text->data() + start, end - start);
    // For a last line without a newline this steps past the end and stops the loop; the script
    // still gets its newline.
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    for (char c : line) {
      // One trailing '\r' is already gone, so one elsewhere in the line is refused.
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
        return {std::nullopt, "a control character"};
      }
    }
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') {
      script.append(line);
      script += '\n';
      continue;
    }
    std::string_view word = line.substr(first, line.find_first_of(" \t", first) - first);
    if (word == "dump") continue;
    bool play = false;
    for (std::string_view command : kPlayCommands) play = play || word == command;
    if (!play) return {std::nullopt, "a command that does not play: " + std::string(word)};
    script.append(line);
    script += '\n';
  }
  return {std::move(script), ""};
}

}  // namespace server
