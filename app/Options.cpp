/*
 * Turns the argument list into an Options through a table of rules. Parse looks up each argument
 * by name, cuts off as many values as its rule asks for and lets the rule check and store them.
 * Pairs of options are tested only after the last argument, so their order on the command line
 * does not matter. The first failure ends the parse with one message, and what earlier arguments
 * stored stays in the Options.
 */
#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// strtod stops at the first character it cannot use, so the whole text counts as a number only
// when it stopped at the terminator: "0.5" passes, "0.5s" does not. The finite test refuses "inf",
// "nan" and overflows such as "1e999". NaN has to go here, because it would slip through a
// caller's test like s < 0 || s > 60.
bool ToNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

// A whole number from 0 to the largest 64-bit one; no sign, nothing clamped.
bool ToSeed(const std::string& s, uint64_t& out) {
  // strtoull by itself skips leading blanks and takes a sign, turning "-1" into
  // 18446744073709551615, so the first character has to be a digit.
  if (s.empty() || s[0] < '0' || s[0] > '9') return false;
  char* end = nullptr;
  // An overflow shows only in errno, since the value returned for it is the largest one, itself a
  // valid seed. A successful call does not reset errno, hence the clearing first.
  errno = 0;
  unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  if (errno == ERANGE || !end || *end != '\0') return false;
  out = v;
  return true;
}

// Takes a sign, and an overflow comes back clamped to an end of the long long range, still as
// true. Callers therefore need their own range check, which also refuses the clamped values.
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
         "                [--autoplay N] [--pace S] [--record FILE] [--verify] [--jitter S]\n"
         "  --headless     no window; frames advance the clock by a fixed step\n"
         "  --script FILE  run the commands of FILE (needs --headless); - reads standard input\n"
         "  --seed N       seed the random source so a run can be repeated\n"
         "  --screen W H   the phone screen to emulate, in pixels (default 480 800)\n"
         "  --step S       seconds per headless frame, 0.0001 to 1 (default 1/60); given to a\n"
         "                 window, its frames are fixed too instead of following the wall clock\n"
         "  --data-dir DIR keep saved data in DIR\n"
         "  --setting K=V  override a setting (server and page addresses), may repeat\n"
         "  --render       headless: draw every frame, not only for screenshots\n"
         "  --autoplay N   a bot starts at the menu and plays N levels, a line per level\n"
         "  --pace S       the bot's seconds between taps (default 0.4; 0 as fast as allowed)\n"
         "  --record FILE  write the session as a script that --script replays, the seed and\n"
         "                 screen in its first line; the final dump is printed on quit (every\n"
         "                 session is recorded in memory anyway: an upload of a high score made\n"
         "                 in it carries the recording)\n"
         "  --verify       with --script: print {\"best\": N}, the best score a level reached in\n"
         "                 play (saved high scores do not count), after the script\n"
         "  --jitter S     in a window, wait up to S seconds (0 to 0.1) more before each frame,\n"
         "                 at random: uneven frames, to try a recording on them\n";
}

namespace {

// One command-line option: its names, how many values follow it, and what it does with them
// (false with the message in error).
struct OptionRule {
  std::vector<std::string> names;
  size_t values;
  // A plain function pointer, so the lambdas in the table cannot capture and work only through
  // their arguments. Parse passes exactly as many strings as the rule's count, which is why the
  // rules index v without looking at its size.
  bool (*apply)(const std::vector<std::string>& v, Options& out, std::string& error);
};

// The constant false lets a rule set its message and fail in a single return statement.
bool Fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

const std::vector<OptionRule>& Rules() {
  // Built at the first call and kept for the whole run, so the pointers Find gives out stay valid.
  static const std::vector<OptionRule> rules = {
      {{"--headless"}, 0, [](auto&, Options& out, std::string&) { return out.headless = true; }},
      {{"--render"}, 0, [](auto&, Options& out, std::string&) { return out.render = true; }},
      {{"--help", "-h"}, 0, [](auto&, Options& out, std::string&) { return out.help = true; }},
      {{"--seed"},
       1,
       [](auto& v, Options& out, std::string& error) {
         if (!ToSeed(v[0], out.seed))
           return Fail(error, "--seed needs a whole number from 0 to 18446744073709551615, not \"" +
                                  v[0] + "\"");
         // The assignment yields true, which doubles as the rule's success. The flag tells a given
         // seed of 0 from the default 0.
         return out.seeded = true;
       }},
      {{"--screen"},
       2,
       [](auto& v, Options& out, std::string& error) {
         long long w, h;
         // The conversions come first in the chain, so w and h are read only once both are set.
         // The range is tested as long long, before the narrowing to int could wrap a huge number
         // into it.
         if (!ToInt(v[0], w) || !ToInt(v[1], h) || w < 16 || h < 16 || w > 8192 || h > 8192)
           return Fail(error, "--screen needs a width and a height in pixels (16 to 8192)");
         out.screenW = int(w), out.screenH = int(h);
         return true;
       }},
      {{"--step"},
       1,
       [](auto& v, Options& out, std::string& error) {
         double s;
         if (!ToNumber(v[0], s) || s < Options::kMinStep || s > 1)
           return Fail(error, "--step needs seconds from 0.0001 to 1, not \"" + v[0] + "\"");
         out.step = s;
         // Kept apart from the value, so that giving the default of 1/60 still counts as given.
         out.stepGiven = true;
         return true;
       }},
      {{"--jitter"},
       1,
       [](auto& v, Options& out, std::string& error) {
         double s;
         if (!ToNumber(v[0], s) || s < 0 || s > 0.1)
           return Fail(error, "--jitter needs seconds from 0 to 0.1, not \"" + v[0] + "\"");
         out.jitter = s;
         return true;
       }},
      {{"--data-dir"},
       1,
       [](auto& v, Options& out, std::string& error) {
         out.dataDir = v[0];
         // Empty is also what the field holds without the option, so an empty name could not be
         // told from none.
         if (out.dataDir.empty())
           return Fail(error, "--data-dir needs a folder, not an empty name");
         return true;
       }},
      {{"--setting"},
       1,
       [](auto& v, Options& out, std::string& error) {
         const std::string& kv = v[0];
         // The search for '=' has to come first: it refuses an empty string, on which front() must
         // not be called. Only the key has to be non-empty, so "a=" passes with an empty value.
         if (kv.find('=') == std::string::npos || kv.front() == '=')
           return Fail(error, "--setting needs KEY=VALUE, not \"" + kv + "\"");
         out.settings.push_back(kv);
         return true;
       }},
      {{"--script"},
       1,
       [](auto& v, Options& out, std::string&) {
         out.script = v[0];
         return true;
       }},
      {{"--autoplay"},
       1,
       [](auto& v, Options& out, std::string& error) {
         long long n;
         // The upper limit of 100000 also keeps the cast to int exact.
         if (!ToInt(v[0], n) || n < 1 || n > 100000)
           return Fail(error, "--autoplay needs a number of levels from 1, not \"" + v[0] + "\"");
         out.autoplay = int(n);
         return true;
       }},
      {{"--pace"},
       1,
       [](auto& v, Options& out, std::string& error) {
         double s;
         if (!ToNumber(v[0], s) || s < 0 || s > 60)
           return Fail(error, "--pace needs seconds from 0 to 60, not \"" + v[0] + "\"");
         out.pace = s;
         return true;
       }},
      {{"--record"},
       1,
       [](auto& v, Options& out, std::string&) {
         out.record = v[0];
         return true;
       }},
      {{"--verify"},
       0,
       [](auto&, Options& out, std::string&) {
         out.verify = true;
         return true;
       }},
  };
  return rules;
}

// Names have to match whole and in the same case; "--seed=5" is not found, as values are separate
// arguments.
const OptionRule* Find(const std::string& name) {
  for (const OptionRule& rule : Rules())
    for (const std::string& n : rule.names)
      if (n == name) return &rule;
  return nullptr;
}

// Options that may not go together, each with the first that rules it out.
bool Combined(const Options& out, std::string& error) {
  // The order of the tests decides the message: --autoplay with --script but no --headless is told
  // about the missing --headless.
  if (!out.script.empty() && !out.headless) return Fail(error, "--script needs --headless");
  if (out.autoplay > 0 && !out.script.empty())
    return Fail(error, "--autoplay and --script cannot go together");
  if (!out.record.empty() && !out.script.empty())
    return Fail(error, "--record and --script cannot go together");
  if (out.verify && out.script.empty()) return Fail(error, "--verify needs --script");
  return true;
}

}  // namespace

bool Options::Parse(const std::vector<std::string>& args, Options& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const OptionRule* rule = Find(args[i]);
    if (!rule) return Fail(error, "unknown option \"" + args[i] + "\"");
    // The last value would sit at i + values, which must be a valid index. With four arguments and
    // --screen at index 2, 2 + 2 >= 4 fails, as just one value is left.
    if (i + rule->values >= args.size())
      return Fail(error,
                  args[i] + " needs " +
                      (rule->values == 1 ? "a value" : std::to_string(rule->values) + " values"));
    // Values are taken whatever they look like, so a negative number reaches its rule, and
    // "--record --verify" names a file "--verify".
    std::vector<std::string> values(args.begin() + i + 1, args.begin() + i + 1 + rule->values);
    // Skips the values; the loop's own increment then steps past the name.
    i += rule->values;
    // A repeated option runs its rule again: the later value replaces the earlier one, except for
    // --setting, which adds to its list.
    if (!rule->apply(values, out, error)) return false;
  }
  return Combined(out, error);
}
