/*
 * Turns script text into commands, one line at a time. Parse refuses control bytes, strips
 * comments and outer spaces, splits the line into words and looks up the rule for the first one.
 * The rule's check fills the Command and answers an empty text, or a reason that Parse wraps with
 * the line number. Parsing ends at the first bad line, and the commands read before it stay in the
 * output.
 */
#include "app/Script.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "game_screen/KeyboardPlay.h"

namespace {

// The carriage return is in the set because getline removes only the newline, so lines ending in
// CR LF would otherwise keep it.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// A comment starts at a "#" at the start of the line or after a space.
std::string StripComment(const std::string& s) {
  // "tapobj Gem#2" keeps its whole name, while "tapobj Gem #2" is cut to "tapobj Gem ".
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '#' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
  return s;
}

// A number within +-limit; anything larger would not survive the float it is kept in.
bool ToFloat(const std::string& s, float& out, double limit) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // An empty text leaves end at the terminator just as a complete number does, so it needs its own
  // test. "12x" stops at the x, and isfinite drops "inf", "nan" and an overflow such as 1e999.
  if (s.empty() || *end != '\0' || !std::isfinite(v) || std::fabs(v) > limit) return false;
  out = static_cast<float>(v);
  return true;
}

// An overflowing number needs no errno test: strtol answers its largest or smallest long, and both
// lie outside the accepted range.
bool ToCount(const std::string& s, int& out) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || v < 0 || v > Script::kMaxFrames) return false;
  out = static_cast<int>(v);
  return true;
}

// The first byte below a space other than a tab or a carriage return, or -1.
int ControlByte(const std::string& s) {
  // Read as unsigned, so the bytes of UTF-8 text are not negative and do not pass for control
  // characters. It also keeps -1 free to mean none.
  for (unsigned char c : s)
    if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7f) return c;
  return -1;
}

// One script command: its names and the rule its arguments follow. check reads the words after
// the command (w[0] is the command) into c and answers an empty text, or why the line is refused.
struct CommandRule {
  std::vector<std::string> names;
  std::string (*check)(const std::vector<std::string>& w, const std::string& line, double step,
                       Script::Command& c);
};

// The rest of the line after the command, so names with spaces work.
std::string Rest(const std::string& line, const std::string& name) {
  // The line is already trimmed and begins with the command, so cutting off its length is enough;
  // spaces inside the name are kept.
  return Trim(line.substr(name.size()));
}

std::string Point(const std::vector<std::string>& w, const std::string&, double,
                  Script::Command& c) {
  if (w.size() != 3 || !ToFloat(w[1], c.x, Script::kMaxPoint) ||
      !ToFloat(w[2], c.y, Script::kMaxPoint))
    return w[0] + " needs a design point X Y (each within +-1000000)";
  return "";
}

std::string Cell(const std::vector<std::string>& w, const std::string&, double,
                 Script::Command& c) {
  // The column goes into count and the row into index, the fields ScriptDriver::Run passes to
  // CellPoint.
  if (w.size() != 3 || !ToCount(w[1], c.count) || !ToCount(w[2], c.index))
    return "tapcell needs a board cell I J";
  return "";
}

std::string ObjectName(const std::vector<std::string>& w, const std::string& line, double,
                       Script::Command& c) {
  c.text = Rest(line, w[0]);
  return c.text.empty() ? w[0] + " needs an object name" : "";
}

std::string Wait(const std::vector<std::string>& w, const std::string&, double step,
                 Script::Command& c) {
  if (w.size() != 2 || !ToFloat(w[1], c.x, std::numeric_limits<float>::max()) || c.x < 0)
    return "wait needs seconds (0 or more)";
  // At 1/60 s a frame, 16666 s makes 999960 frames and passes, while 16667 s makes 1000020 and is
  // refused. The step is the one given to Parse; a "step" command earlier in the script does not
  // alter it.
  if (double(c.x) / step > Script::kMaxFrames)
    return "wait runs more than " + std::to_string(Script::kMaxFrames) + " frames at " +
           std::to_string(step) + " s a frame";
  return "";
}

std::string Web(const std::vector<std::string>& w, const std::string&, double, Script::Command& c) {
  // Set before the check, so a lone "web" keeps this default.
  c.x = 10;
  if (w.size() > 2 || (w.size() == 2 && (!ToFloat(w[1], c.x, 600) || c.x < 0)))
    return "web takes seconds (0 to 600) or nothing";
  return "";
}

std::string Frames(const std::vector<std::string>& w, const std::string&, double,
                   Script::Command& c) {
  if (w.size() != 2 || !ToCount(w[1], c.count))
    return "frames needs a count from 0 to " + std::to_string(Script::kMaxFrames);
  return "";
}

std::string Step(const std::vector<std::string>& w, const std::string&, double,
                 Script::Command& c) {
  char* end = nullptr;
  if (w.size() == 2) c.step = std::strtod(w[1].c_str(), &end);
  // The word count is tested first because end is still null when there was no single argument to
  // read. The negated range also refuses "nan"; 0 is allowed and gives frames that take no time.
  if (w.size() != 2 || *end != '\0' || !(c.step >= 0 && c.step <= 1))
    return "step needs seconds per frame from 0 to 1";
  return "";
}

std::string ClockReading(const std::vector<std::string>& w, const std::string&, double,
                         Script::Command& c) {
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it, so a value left by an earlier call would
  // refuse a good time.
  errno = 0;
  if (w.size() == 2) c.clock = std::strtoll(w[1].c_str(), &end, 10);
  if (w.size() != 2 || *end != '\0' || errno != 0) return "clock needs a time in whole seconds";
  return "";
}

std::string Focus(const std::vector<std::string>& w, const std::string&, double,
                  Script::Command& c) {
  if (w.size() != 2 || (w[1] != "0" && w[1] != "1")) return "focus needs 0 or 1";
  c.count = w[1] == "1";
  return "";
}

std::string KeyName(const std::vector<std::string>& w, const std::string& line, double,
                    Script::Command& c) {
  c.text = Rest(line, w[0]);
  // A key the game has no use for would pass without a word and do nothing.
  if (KeyboardPlay::Knows(c.text)) return "";
  std::string known;
  // The list is taken from KeyboardPlay, so the message follows the names it reports.
  for (const std::string& k : KeyboardPlay::KeyNames()) known += (known.empty() ? "" : ", ") + k;
  return "key needs a key name the game answers to (" + known + ")";
}

std::string FileName(const std::vector<std::string>& w, const std::string& line, double,
                     Script::Command& c) {
  c.text = Rest(line, w[0]);
  return c.text.empty() ? "shot needs a file name" : "";
}

std::string Nothing(const std::vector<std::string>& w, const std::string&, double,
                    Script::Command&) {
  return w.size() != 1 ? w[0] + " takes nothing after it" : "";
}

// The table is built at the first call and lives until the program ends, so the returned pointer
// stays valid. Names match by exact case, and null means an unknown command.
const CommandRule* FindCommand(const std::string& name) {
  static const std::vector<CommandRule> rules = {
      {{"tap", "press", "drag", "release"}, Point},
      {{"tapcell"}, Cell},
      {{"tapobj", "pressobj"}, ObjectName},
      {{"wait"}, Wait},
      {{"web"}, Web},
      {{"frames"}, Frames},
      {{"step"}, Step},
      {{"clock"}, ClockReading},
      {{"focus"}, Focus},
      {{"key"}, KeyName},
      {{"shot"}, FileName},
      {{"pause", "resume", "quit", "dump"}, Nothing},
  };
  for (const CommandRule& rule : rules)
    for (const std::string& n : rule.names)
      if (n == name) return &rule;
  return nullptr;
}

}  // namespace

std::string Script::WithoutByteOrderMark(const std::string& text) {
  // rfind from position 0 can match only at the start, which makes it a prefix test. Parse does
  // not do this itself: with the mark left on, the first word would match no command, and a "#"
  // after it would not start a comment.
  return text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text;
}

bool Script::Parse(const std::string& text, std::vector<Command>& out, std::string& error,
                   double step) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // The raw line is scanned, so a control byte inside a comment is refused too.
    if (int c = ControlByte(raw); c >= 0) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02x", c);
      error =
          "line " + std::to_string(lineNo) + ": a control character (byte " + hex + ") in the line";
      return false;
    }
    std::string line = Trim(StripComment(raw));
    if (line.empty()) continue;
    std::istringstream words(line);
    std::vector<std::string> w;
    // At least one word is found: Trim left something, and ControlByte has already refused the
    // other characters that count as space, such as a form feed. That is why w[0] can be read
    // below.
    for (std::string s; words >> s;) w.push_back(s);
    Command c;
    c.line = lineNo;
    c.name = w[0];
    const CommandRule* rule = FindCommand(c.name);
    std::string why = rule ? rule->check(w, line, step, c) : "unknown command \"" + c.name + "\"";
    if (!why.empty()) {
      error = "line " + std::to_string(lineNo) + ": " + why + ": " + line;
      return false;
    }
    out.push_back(std::move(c));
  }
  return true;
}
