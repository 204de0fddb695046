/*
 * Turns the command line into an Options value, or into a single message that says why it was
 * refused. ParseOptions walks the arguments once: it brings both spellings of an option to a name
 * and a value, checks the name against a list, and then converts and stores the value. It touches
 * neither files nor the network, so a path or an address that does not work shows up only when it
 * is used. HelpText is a fixed text that is independent of the parser.
 */
#include "server/Options.h"

#include <vector>

#include "server/Request.h"

namespace server {

// Starts from the defaults in Options and overwrites them as options appear, so a repeated option
// keeps its last value. The first fault ends the parse, and nothing read before it is returned.
// argv[0], the program's name, is skipped.
OptionsResult ParseOptions(int argc, const char* const* argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Help takes no value and does not end the loop, so a fault in a later argument is still
    // reported instead of the help.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    size_t eq = arg.find('=');
    // Only arguments that begin with "--" are split, and only at the first "=".
    // "--postgres=host=db user=pairlink" therefore gives the name "--postgres" and the value
    // "host=db user=pairlink", while "x=y" stays whole and is refused below as an unknown option.
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    // These are the options that take a value. A new option needs an entry here and a branch in
    // the chain below: without the entry it is refused as unknown, and without the branch its
    // value is read and silently dropped.
    static const std::vector<std::string> kNames = {"--host",     "--port",    "--picture-port",
                                                    "--data-dir", "--config",  "--content",
                                                    "--postgres", "--threads", "--write-sample"};
    bool known = false;
    for (const std::string& candidate : kNames) known = known || candidate == name;
    // Checked before the value is fetched, so a mistyped last argument is called unknown rather
    // than short of a value.
    if (!known) return {std::nullopt, "unknown option " + name + " (see --help)"};
    if (!value) {
      if (i + 1 >= argc) return {std::nullopt, name + " needs a value"};
      // Moving i past the value keeps the loop from reading it as an option. The next argument is
      // taken whatever it looks like, even when it begins with "--".
      value = argv[++i];
    }
    // Shared by both port options. It leaves target alone on failure, so each caller can name its
    // own option in the message. The range check comes first, which makes the narrowing to int
    // lossless.
    auto port = [&](int& target) -> bool {
      std::optional<int64_t> number = ParseDecimal(*value, 0, 65535);
      if (!number) return false;
      target = static_cast<int>(*number);
      return true;
    };
    if (name == "--host") {
      if (value->empty()) return {std::nullopt, "--host needs an address"};
      options.host = *value;
    } else if (name == "--port") {
      if (!port(options.port)) return {std::nullopt, "--port needs a number 0..65535"};
    } else if (name == "--picture-port") {
      if (!port(options.picture_port)) {
        return {std::nullopt, "--picture-port needs a number 0..65535"};
      }
    } else if (name == "--threads") {
      // Zero is refused here, unlike for the ports, where 0 asks for a free one.
      std::optional<int64_t> number = ParseDecimal(*value, 1, 4096);
      if (!number) return {std::nullopt, "--threads needs a number 1..4096"};
      options.threads = static_cast<int>(*number);
    } else if (name == "--data-dir") {
      options.data_dir = *value;
    } else if (name == "--config") {
      options.config = *value;
    } else if (name == "--content") {
      options.content = *value;
    } else if (name == "--postgres") {
      // An empty string in Options means SQLite, so accepting an empty value would quietly pick
      // the other database.
      if (value->empty()) return {std::nullopt, "--postgres needs a connection string"};
      options.postgres = *value;
    } else if (name == "--write-sample") {
      options.write_sample = *value;
    }
  }
  return {options, ""};
}

// The port, folder and thread defaults in this text are typed by hand and must be changed together
// with the initial values in Options, as must the option list with the names ParseOptions accepts.
std::string HelpText() {
  return R"(pairlink-server: the game server of pairlink.

Usage: pairlink-server [options]

It answers the game's three requests on one port (form POSTs to "/"):
  synctype=branddata   the online configuration, read from the configuration file; a "ver"
                       equal to the file's "version" answers type 0 (nothing new), any other
                       type 1 with every value
  synctype=updatedata  without "score": activates the device, gives the first-activation gems
                       ("activationGems") once per device, and answers type 2 with the stored
                       best score and level strings when it has them
  synctype=updatedata  with "score": keeps the best score, the last gem count and level strings
A wrong "appId" answers state "error" with error_type 2; a malformed request (a field missing,
too long, not a number, not plain text, repeated) answers state "error" with error_type 1 and
HTTP 400; a database failure answers error_type 3 and HTTP 503. The same port serves
GET /leaderboard: the best 100 scores with their rank and a random tag of each device, which
shows neither its id nor its name.

The picture port serves files of the content folder: /images/icon/NAME.png, /GameImages/... and
/GameConfig/... with at most two plain names (letters, digits, ".", "_", "-") after the top
folder; nothing else and nothing outside the folder, also through links.

Per device it keeps: activated, gift given, best score, gems, level strings, the last Ratio,
PName and Emails, first and last seen, and the number of uploads.

Options:
  --host ADDRESS       address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)
  --port N             game requests and the leaderboard (default 7538)
  --picture-port N     pictures and texts (default 7539); 0 picks a free port for either
  --data-dir DIR       the server's folder (default ./pairlink-server-data): the SQLite
                       database devices.db (write-ahead log), and by default config.json and
                       content/
  --config FILE        the configuration file (default DIR/config.json; written with the
                       built-in values when missing). It is read again when it changes; an
                       edit that does not parse is logged and the previous values stay.
  --content DIR        the content folder (default DIR/content)
  --postgres CONNINFO  keep the devices in PostgreSQL instead (a libpq connection string such as
                       "host=db dbname=pairlink user=pairlink"), so several instances share one
                       database. Give the password through ~/.pgpass or PGPASSWORD, not here:
                       command lines are visible to every user of the machine.
  --threads N          connections served at once on each port (default 64)
  --write-sample DIR   write a sample configuration and content folder (with pictures drawn
                       by this program) into DIR and stop
  --help               this text

The configuration file is a JSON object: "appId" and "version" (required), "activationGems",
"iosid", "Submit_Cha", "InAdShow", "TuiRate", "TuiIcon", "TuiAppId", "IAd_Show", "IAd_Unit",
"FlowTuiIcon", "FlowTuiAppleId" (the game's reply field names); an unknown key is refused.

One log line per request goes to standard error (time, peer, port, method, path, status, what
was done, duration); device ids, names and accounts are never logged. SIGTERM or SIGINT stops
it cleanly: requests under way are finished, the database is closed.
)";
}

}  // namespace server
