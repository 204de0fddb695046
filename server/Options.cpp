/*
 * Turns the command line into one Options value or one error message, and supplies the help text.
 * ParseOptions walks the arguments once: it handles the flags that take no value, splits the
 * others into name and value, checks the name against a list, and lets the branch for that option
 * check and store the value. The first problem ends the parse and its message comes back in place
 * of the options, so a caller does not get a half-filled set. A new option with a value needs an
 * entry in the list, a branch and a line of help.
 */
#include "server/Options.h"

#include <vector>

#include "server/Request.h"

namespace server {

// Later arguments overwrite earlier ones, so "--port 1 --port 2" leaves 2; --cors-origin is the
// exception and collects its values. Fields that no argument names keep the defaults of Options.
OptionsResult ParseOptions(int argc, const char* const* argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Parsing goes on after this flag, so a bad argument behind it is still reported as an error.
    // The whole argument is compared, so "--help=x" does not match; it is split below and refused
    // as unknown.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg == "--feedback") {
      options.feedback = true;
      continue;
    }
    std::string name = arg;
    // Unset and empty are different states here: "--config=" yields an empty string and takes
    // nothing from the next argument, while "--config" alone leaves this unset.
    std::optional<std::string> value;
    size_t eq = arg.find('=');
    // The cut is at the first equals sign, so "--postgres=host=db" gives the name --postgres and
    // the value host=db. An argument without the two leading dashes stays whole and fails the name
    // check below.
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    // Must hold each option that takes a value. A branch below without an entry here could not be
    // reached; an entry without a branch would fall through to the range table, match nothing
    // there and be accepted without effect.
    static const std::vector<std::string> kNames = {"--host",
                                                    "--port",
                                                    "--picture-port",
                                                    "--data-dir",
                                                    "--config",
                                                    "--content",
                                                    "--postgres",
                                                    "--threads",
                                                    "--write-sample",
                                                    "--max-connections",
                                                    "--max-per-client",
                                                    "--log",
                                                    "--log-max-mb",
                                                    "--new-devices-per-minute",
                                                    "--proxy",
                                                    "--game",
                                                    "--verify-workers",
                                                    "--verify-lease",
                                                    "--verify-cpu",
                                                    "--verify-memory-mb",
                                                    "--web",
                                                    "--cors-origin"};
    bool known = false;
    for (const std::string& candidate : kNames) known = known || candidate == name;
    // Checked before a value is fetched, so an unknown option at the end of the line is reported
    // as unknown and not as lacking a value.
    if (!known) return {std::nullopt, "unknown option " + name + " (see --help)"};
    if (!value) {
      if (i + 1 >= argc) return {std::nullopt, name + " needs a value"};
      // Advancing i consumes the next argument as the value, whatever it looks like, so the loop
      // does not read it again as an option. With "--port 80" at positions 1 and 2, i becomes 2
      // here and the loop goes on at 3.
      value = argv[++i];
    }
    // Shared by both port options. target is written only once ParseDecimal has given a number;
    // the caller words the error, since it knows the option's name.
    auto port = [&](int& target) -> bool {
      std::optional<int64_t> number = ParseDecimal(*value, 0, 65535);
      if (!number) return false;
      target = static_cast<int>(*number);
      return true;
    };
    if (name == "--host") {
      // An empty value gets this far through "--host=" or an empty quoted argument, because the
      // earlier test asks only whether a value is present.
      if (value->empty()) return {std::nullopt, "--host needs an address"};
      options.host = *value;
    } else if (name == "--port") {
      if (!port(options.port)) return {std::nullopt, "--port needs a number 0..65535"};
    } else if (name == "--picture-port") {
      if (!port(options.picture_port)) {
        return {std::nullopt, "--picture-port needs a number 0..65535"};
      }
    } else if (name == "--threads") {
      std::optional<int64_t> number = ParseDecimal(*value, 0, 1024);
      if (!number) return {std::nullopt, "--threads needs a number 0..1024"};
      options.threads = static_cast<int>(*number);
    } else if (name == "--max-connections") {
      // Both connection limits start at 1, so 0 is refused here and not read as "no limit".
      std::optional<int64_t> number = ParseDecimal(*value, 1, 1000000);
      if (!number) return {std::nullopt, "--max-connections needs a number 1..1000000"};
      options.limits.max_connections = static_cast<size_t>(*number);
    } else if (name == "--max-per-client") {
      std::optional<int64_t> number = ParseDecimal(*value, 1, 1000000);
      if (!number) return {std::nullopt, "--max-per-client needs a number 1..1000000"};
      options.limits.max_per_client = static_cast<size_t>(*number);
    } else if (name == "--log") {
      if (value->empty()) return {std::nullopt, "--log needs a file name"};
      options.log = *value;
    } else if (name == "--log-max-mb") {
      // The upper bound, 100000 MiB, is 104857600000 bytes and does not fit 32 bits, so turning it
      // into the max_bytes of SetLogFile takes 64-bit arithmetic.
      std::optional<int64_t> number = ParseDecimal(*value, 1, 100000);
      if (!number) return {std::nullopt, "--log-max-mb needs a number 1..100000"};
      options.log_max_mb = static_cast<int>(*number);
    } else if (name == "--data-dir") {
      // Stored without a check, even when empty, as are --config, --content, --write-sample,
      // --proxy and --game. Whether such a value is usable shows only where it is used.
      options.data_dir = *value;
    } else if (name == "--config") {
      options.config = *value;
    } else if (name == "--content") {
      options.content = *value;
    } else if (name == "--postgres") {
      // Only an empty string is refused; the contents are not examined here. The message names the
      // option and does not repeat a value.
      if (value->empty()) return {std::nullopt, "--postgres needs a connection string"};
      options.postgres = *value;
    } else if (name == "--write-sample") {
      options.write_sample = *value;
    } else if (name == "--new-devices-per-minute") {
      std::optional<int64_t> number = ParseDecimal(*value, 0, 1000000);
      if (!number) return {std::nullopt, name + " needs a number 0..1000000"};
      options.new_devices_per_minute = static_cast<double>(*number);
    } else if (name == "--proxy") {
      options.proxy = *value;
    } else if (name == "--game") {
      options.game = *value;
    } else if (name == "--web") {
      if (value->empty()) return {std::nullopt, "--web needs a folder"};
      options.web = *value;
    } else if (name == "--cors-origin") {
      // An origin is a scheme, a host and perhaps a port: no path, not even a slash.
      const bool scheme = value->rfind("http://", 0) == 0 || value->rfind("https://", 0) == 0;
      // Index of the first character after the double slash, 8 for an https origin. Without a
      // double slash, find gives npos and adding 2 wraps round to 1, but then scheme is false and
      // the next condition stops before it uses host.
      const size_t host = value->find("//") + 2;
      if (!scheme || value->size() <= host || value->find('/', host) != std::string::npos)
        return {std::nullopt, "--cors-origin needs an origin such as https://example.org"};
      options.cors_origins.push_back(*value);
    } else {
      // The remaining options differ only in name, target and bounds, so a table drives them. The
      // targets point into the local options, which must therefore outlive the loop below.
      struct Range {
        const char* name;
        int* target;
        int64_t low, high;
      };
      // The last bound, 1 << 20, is 1048576, so a --verify-memory-mb that fails the parse is
      // answered with "needs a number 0..1048576".
      for (const Range& range :
           {Range{"--verify-workers", &options.verify_workers, 0, 64},
            Range{"--verify-lease", &options.verify_lease, 1, 86400},
            Range{"--verify-cpu", &options.verify_cpu, 1, 3600},
            Range{"--verify-memory-mb", &options.verify_memory_mb, 0, 1 << 20}}) {
        if (name != range.name) continue;
        std::optional<int64_t> number = ParseDecimal(*value, range.low, range.high);
        // The message is built from the same bounds as the check, so the two agree by
        // construction. The branches above write their bounds twice, in the call and in the text,
        // and both need the same edit.
        if (!number) {
          return {std::nullopt, name + " needs a number " + std::to_string(range.low) + ".." +
                                    std::to_string(range.high)};
        }
        *range.target = static_cast<int>(*number);
      }
    }
  }
  // The empty message goes with a filled set. A line with --help or --feedback ends here too;
  // acting on those flags is left to the caller.
  return {options, ""};
}

// Nothing ties this text to the code it describes. The best 100 scores repeat the argument of
// store.Top, the three kept log files repeat kLogFilesKept, and the defaults stand here as plain
// words, so a change to one of them needs an edit here as well.
std::string HelpText() {
  // A raw string: line breaks, quotes and indentation reach the user as typed, and a closing
  // parenthesis directly followed by a double quote would end it early. The text starts right on
  // this line so that the output has no blank first line.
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
Device keys: the first accepted request of a device answers "DeviceKey", 128 random bits the
game keeps and sends as "deviceKey" with every later request; a device with a key whose request
lacks it, or carries another, is refused with error_type 4 and HTTP 403. Only a hash of each
key is stored; keys are never logged.
Verified scores: an upload may carry "replay", the recording of the game of its best score
(base64url of a zlib stream, at most 256 KiB). It is replayed off the request path by the game
itself in a sandbox (no network, CPU, memory and time limits); a score is ranked only when its
replay reaches it. The device's own best is kept and restored either way.
A wrong "appId" answers state "error" with error_type 2; a malformed request (a field missing,
too long, not a number, not plain text, repeated) answers state "error" with error_type 1 and
HTTP 400; a database failure answers error_type 3 and HTTP 503. The same port serves
GET /leaderboard: the best 100 verified scores with their rank and a random tag of each device,
which shows neither its id nor its name; with ?me=TAG (the game's tag of its key) the device's
own row is marked, and its best when it is not verified yet.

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
  --threads N          threads of the HTTP engine, shared by both ports (default 0: one per
                       core); each serves any number of connections
  --max-connections N  connections open at once, in all (default 10000, lowered to fit the
                       descriptor limit); past it a new connection is answered 503 with
                       Retry-After and closed, and idle keep-alive connections are closed to
                       make room
  --max-per-client N   connections open at once from one client address (default 256); past
                       it, 503 with Retry-After
  --log FILE           write the log to FILE (appending) instead of standard error
  --log-max-mb N       rotate the log file when it passes N MiB (default 64): FILE becomes
                       FILE.1, FILE.1 becomes FILE.2, and so on; three are kept
  --new-devices-per-minute N
                       new devices one client address may make, a token bucket refilled at N
                       a minute holding N (default 30); past it a request of a new device
                       answers error_type 5 and HTTP 429
  --proxy ADDRESS      the load balancer's address: requests from it are counted against the
                       client its X-Real-IP header names
  --game FILE          the pairlink program that replays recordings (default: pairlink next to
                       this program, else the installed one; none: recordings wait)
  --verify-workers N   recordings replayed at once by this instance (default 2; 0 none)
  --verify-lease S     seconds after which a replay that never finished (its instance was
                       killed) is taken again by any instance (default 120)
  --verify-cpu S       CPU seconds one replay may use (default 30; wall clock twice that)
  --verify-memory-mb N the address space one replay may map (default 2048; 0 no limit, for a
                       game built with AddressSanitizer)
  --web DIR            serve the browser build (scripts/build-web.sh's build-web/) on the game
                       port under /play/, read at start, so the page and the game server
                       share one origin
  --cors-origin ORIGIN let pages of ORIGIN (such as https://example.org; may repeat) call both
                       ports: their preflights are answered and replies name them in
                       Access-Control-Allow-Origin; no other origin is (none by default)
  --write-sample DIR   write a sample configuration and content folder (with pictures drawn
                       by this program) into DIR and stop
  --feedback           print the newest feedback messages players sent (from DATA_DIR) and stop
  --help               this text

The configuration file is a JSON object: "appId" and "version" (required), "activationGems",
"iosid", "Submit_Cha", "InAdShow", "TuiRate", "TuiIcon", "TuiAppId", "IAd_Show", "IAd_Unit",
"FlowTuiIcon", "FlowTuiAppleId" (the game's reply field names); an unknown key is refused.

HTTP: strict HTTP/1.1 (and 1.0) with keep-alive and pipelining, requests answered in order.
A request line or a header line past 8 KiB, more than 64 header lines or 16 KiB of them, a
body past 16 KiB (400 KiB for the game's POST /, whose upload may carry a recording; with
Content-Length or chunked), a repeated or malformed Content-Length, Content-Length with
Transfer-Encoding, a transfer coding other than chunked, trailer fields, a folded header line
or a missing Host is refused at once (400, 413, 414, 431, 501), never read to its end. A
request must arrive whole within 10 s of its first byte (else 408); a keep-alive connection
may idle 5 s between requests (1 s once three quarters of --max-connections are open). A
known path asked with another method answers 405 with Allow; HEAD answers as GET without the
body. GET /healthz answers 200 "ok" while the database answers, else 503.

At start a SQLite database that is damaged (it does not open, or its integrity check fails)
is moved aside as devices.db.damaged-TIME (with its -wal and -shm files), a fresh one is made
and every row that still reads is carried over; the log says how many. When the data folder's
disk is full, the start fails with a message that says so and how much space is free.

One log line per request (time, peer, port, method, path, status, what was done, duration);
device ids, names and accounts are never logged. SIGTERM or SIGINT stops it cleanly: requests
under way are finished, the database is closed.
)";
}

}  // namespace server
