/*
 * Turns script text into a list of commands, checking argument counts and ranges so that a
 * malformed line is found while parsing and not halfway through a run. Each line is searched for
 * control bytes, stripped of its comment, trimmed and split into words, and the first word selects
 * the rule for the rest. Arguments land in shared fields of Command whose meaning depends on its
 * name. Parsing stops at the first bad line, with the commands before it already in the output.
 */
#include "app/Script.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace {

// Carriage returns count as blanks, so lines ending in CR LF read like those ending in LF.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// A comment starts at a "#" at the start of the line or after a space.
std::string StripComment(const std::string& s) {
  // A "#" inside a word is kept: "tapobj Tile#3" names Tile#3, while "tapobj Tile #3" names Tile.
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '#' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
  return s;
}

// A number within +-limit; anything larger would not survive the float it is kept in.
bool ToFloat(const std::string& s, float& out, double limit) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // The end pointer catches trailing text such as "12px". An empty string needs its own test,
  // because strtod stops at its end and gives 0. The finite test refuses "inf" and "nan", which
  // strtod accepts.
  if (s.empty() || *end != '\0' || !std::isfinite(v) || std::fabs(v) > limit) return false;
  out = static_cast<float>(v);
  return true;
}

bool ToCount(const std::string& s, int& out) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  // A number too large for long comes back as LONG_MAX and fails the upper bound, which also keeps
  // the cast below within int.
  if (s.empty() || *end != '\0' || v < 0 || v > Script::kMaxFrames) return false;
  out = static_cast<int>(v);
  return true;
}

// The first byte below a space other than a tab or a carriage return, or -1.
int ControlByte(const std::string& s) {
  // The bytes are read as unsigned so that UTF-8 bytes from 0x80 up do not turn negative and pass
  // for control characters. Delete, 0x7f, is refused as well.
  for (unsigned char c : s)
    if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7f) return c;
  return -1;
}

}  // namespace

std::string Script::WithoutByteOrderMark(const std::string& text) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  return text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text;
}

bool Script::Parse(const std::string& text, std::vector<Command>& out, std::string& error,
                   double step) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // The raw line is checked, so a control character inside a comment is refused too.
    if (int c = ControlByte(raw); c >= 0) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02x", c);
      error =
          "line " + std::to_string(lineNo) + ": a control character (byte " + hex + ") in the line";
      return false;
    }
    std::string line = Trim(StripComment(raw));
    // Skipped lines have already advanced lineNo, so messages keep naming the line of the text.
    // Past this point there is at least one word, which makes w[0] valid.
    if (line.empty()) continue;
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    Command c;
    c.line = lineNo;
    c.name = w[0];
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why + ": " + line;
      return false;
    };
    const std::string& n = c.name;
    if (n == "tap" || n == "press" || n == "drag" || n == "release") {
      if (w.size() != 3 || !ToFloat(w[1], c.x, kMaxPoint) || !ToFloat(w[2], c.y, kMaxPoint))
        return fail(n + " needs a design point X Y (each within +-1000000)");
    } else if (n == "tapcell") {
      // Only the general count limits apply here; whether the cell lies on the board is decided
      // when the driver runs the command.
      if (w.size() != 3 || !ToCount(w[1], c.count) || !ToCount(w[2], c.index))
        return fail("tapcell needs a board cell I J");
    } else if (n == "tapobj" || n == "pressobj") {
      // The rest of the line, so names with spaces work.
      c.text = Trim(line.substr(n.size()));
      if (c.text.empty()) return fail(n + " needs an object name");
    } else if (n == "wait") {
      if (w.size() != 2 || !ToFloat(w[1], c.x, std::numeric_limits<float>::max()) || c.x < 0)
        return fail("wait needs seconds (0 or more)");
      // Holds a wait to the same limit as the frames command, at the given step, which must be
      // above zero: at 0.5 s a frame, 500000 s pass and 500001 s do not.
      if (double(c.x) / step > kMaxFrames)
        return fail("wait runs more than " + std::to_string(kMaxFrames) + " frames at " +
                    std::to_string(step) + " s a frame");
    } else if (n == "web") {
      // The default is set first and stays when no seconds are given, since ToFloat is then not
      // called.
      c.x = 10;
      if (w.size() > 2 || (w.size() == 2 && (!ToFloat(w[1], c.x, 600) || c.x < 0)))
        return fail("web takes seconds (0 to 600) or nothing");
    } else if (n == "frames") {
      if (w.size() != 2 || !ToCount(w[1], c.count))
        return fail("frames needs a count from 0 to " + std::to_string(kMaxFrames));
    } else if (n == "focus") {
      if (w.size() != 2 || (w[1] != "0" && w[1] != "1")) return fail("focus needs 0 or 1");
      c.count = w[1] == "1";
    } else if (n == "key") {
      c.text = Trim(line.substr(n.size()));
      if (c.text.empty()) return fail("key needs a key name");
    } else if (n == "shot") {
      c.text = Trim(line.substr(n.size()));
      if (c.text.empty()) return fail("shot needs a file name");
    } else if (n == "pause" || n == "resume" || n == "quit" || n == "dump") {
      if (w.size() != 1) return fail(n + " takes nothing after it");
    } else {
      return fail("unknown command \"" + n + "\"");
    }
    out.push_back(std::move(c));
  }
  return true;
}
