/*
 * Turns the argument list into an Options value in one pass, then checks which options may go
 * together. Each value is converted strictly by a helper that must consume the whole text, and
 * ranges are checked where the option is read. The first problem stops the parse with a message in
 * error, and out then keeps what was set up to that point.
 */
#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// An empty text is refused first, since strtod would leave end on its terminator and look
// successful. Trailing text such as "0.5s" fails on end, while "nan", "inf" and an overflowing
// "1e999" fail the finite test.
bool ToNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

// A whole number from 0 to the largest 64-bit one; no sign, nothing clamped.
bool ToSeed(const std::string& s, uint64_t& out) {
  // strtoull itself accepts blanks and signs and would turn "-1" into 18446744073709551615, so the
  // first character must be a digit.
  if (s.empty() || s[0] < '0' || s[0] > '9') return false;
  char* end = nullptr;
  // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
  // refuse a good seed.
  errno = 0;
  unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  if (errno == ERANGE || !end || *end != '\0') return false;
  out = v;
  return true;
}

// A number too large for the type comes back clamped to its limit, so callers must check the
// range, as both uses below do.
bool ToInt(const std::string& s, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return end && *end == '\0';
}

}  // namespace

const char* Options::Usage() {
  return "usage: pairlink [--headless] [--script FILE|-] [--seed N] [--screen W H] [--step S]\n"
         "                [--data-dir DIR] [--setting KEY=VALUE] [--render]\n"
         "                [--autoplay N] [--pace S] [--record FILE]\n"
         "  --headless     no window; frames advance the clock by a fixed step\n"
         "  --script FILE  run the commands of FILE (needs --headless); - reads standard input\n"
         "  --seed N       seed the random source so a run can be repeated\n"
         "  --screen W H   the phone screen to emulate, in pixels (default 480 800)\n"
         "  --step S       seconds per headless frame, 0.0001 to 1 (default 1/60)\n"
         "  --data-dir DIR keep saved data in DIR\n"
         "  --setting K=V  override a setting (server and page addresses), may repeat\n"
         "  --render       headless: draw every frame, not only for screenshots\n"
         "  --autoplay N   a bot starts at the menu and plays N levels, a line per level\n"
         "  --pace S       the bot's seconds between taps (default 0.4; 0 as fast as allowed)\n"
         "  --record FILE  write the session as a script that --script replays, the seed and\n"
         "                 screen in its first line; the final dump is printed on quit\n";
}

// A repeated option overwrites its earlier value, except --setting, which collects them. --help
// only sets a flag, so a bad option beside it is still an error.
bool Options::Parse(const std::vector<std::string>& args, Options& out, std::string& error) {
  auto need = [&](size_t i, size_t count) {
    // The last value must lie inside the list: "--screen 480" alone has i 0, count 2 and size 2,
    // and 2 < 2 fails.
    if (i + count < args.size()) return true;
    error = args[i] + " needs " + (count == 1 ? "a value" : std::to_string(count) + " values");
    return false;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--render") {
      out.render = true;
    } else if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--seed") {
      if (!need(i, 1)) return false;
      if (!ToSeed(args[++i], out.seed)) {
        error =
            "--seed needs a whole number from 0 to 18446744073709551615, not \"" + args[i] + "\"";
        return false;
      }
      out.seeded = true;
    } else if (a == "--screen") {
      if (!need(i, 2)) return false;
      long long w, h;
      // The order matters: w and h are compared only after both conversions have set them.
      if (!ToInt(args[i + 1], w) || !ToInt(args[i + 2], h) || w < 16 || h < 16 || w > 8192 ||
          h > 8192) {
        error = "--screen needs a width and a height in pixels (16 to 8192)";
        return false;
      }
      out.screenW = int(w), out.screenH = int(h);
      i += 2;
    } else if (a == "--step") {
      if (!need(i, 1)) return false;
      double v;
      if (!ToNumber(args[++i], v) || v < kMinStep || v > 1) {
        error = "--step needs seconds from 0.0001 to 1, not \"" + args[i] + "\"";
        return false;
      }
      out.step = v;
    } else if (a == "--data-dir") {
      if (!need(i, 1)) return false;
      out.dataDir = args[++i];
      if (out.dataDir.empty()) {
        error = "--data-dir needs a folder, not an empty name";
        return false;
      }
    } else if (a == "--setting") {
      if (!need(i, 1)) return false;
      const std::string& kv = args[++i];
      // The key must not be empty, but the value may be: "K=" passes and "=V" does not.
      if (kv.find('=') == std::string::npos || kv.front() == '=') {
        error = "--setting needs KEY=VALUE, not \"" + kv + "\"";
        return false;
      }
      out.settings.push_back(kv);
    } else if (a == "--script") {
      if (!need(i, 1)) return false;
      out.script = args[++i];
    } else if (a == "--autoplay") {
      if (!need(i, 1)) return false;
      long long v;
      if (!ToInt(args[++i], v) || v < 1 || v > 100000) {
        error = "--autoplay needs a number of levels from 1, not \"" + args[i] + "\"";
        return false;
      }
      out.autoplay = int(v);
    } else if (a == "--pace") {
      if (!need(i, 1)) return false;
      double v;
      if (!ToNumber(args[++i], v) || v < 0 || v > 60) {
        error = "--pace needs seconds from 0 to 60, not \"" + args[i] + "\"";
        return false;
      }
      out.pace = v;
    } else if (a == "--record") {
      if (!need(i, 1)) return false;
      out.record = args[++i];
    } else {
      error = "unknown option \"" + a + "\"";
      return false;
    }
  }
  // Checked after the loop so that the options may come in either order. An empty script or record
  // name counts as not given.
  if (!out.script.empty() && !out.headless) {
    error = "--script needs --headless";
    return false;
  }
  if (out.autoplay > 0 && !out.script.empty()) {
    error = "--autoplay and --script cannot go together";
    return false;
  }
  if (!out.record.empty() && !out.script.empty()) {
    error = "--record and --script cannot go together";
    return false;
  }
  return true;
}
