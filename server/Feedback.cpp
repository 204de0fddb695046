/*
 * Serves the feedback page, stores what players send in an SQLite table and prints the entries as
 * text. The GET route copies tag, version and screen from the address into hidden fields, so they
 * come back with the message in the POST. That route checks the form, the text and its length,
 * then the sender's rate, and only then calls FeedbackStore::Add. Messages are stored as they
 * came; PrintFeedback replaces control characters when it writes them out. One mutex in the store
 * keeps its database calls apart.
 */
#include "server/Feedback.h"

#include <sqlite3.h>

#include <cctype>
#include <ctime>
#include <optional>

#include "server/Form.h"
#include "server/SqliteDb.h"
#include "server/Store.h"

namespace server {

namespace {

constexpr size_t kMaxFieldChars = 64;  // tag, version, screen

// The number of UTF-8 characters, or none when the text is not UTF-8.
std::optional<size_t> Utf8Length(const std::string& text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the length: 0xC3 is 110 in its top three, so "é" (C3 A9) takes
    // two bytes and counts once. A stray continuation byte gives 0 and ends the count.
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // This must come before the loop below, which would read past the end when the text stops
    // inside a character.
    if (n == 0 || i + n > text.size()) return std::nullopt;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return std::nullopt;
    i += n;
    ++count;
  }
  return count;
}

// A tag, version or screen as the game sends it: letters, digits and ".-_", at most 64; anything
// else reads as none, so nothing from the address reaches the page or the store unchecked.
std::string Plain(const std::string* value) {
  if (!value || value->size() > kMaxFieldChars) return "";
  // The cast matters: isalnum is undefined for negative values, which bytes above 0x7F can be
  // where char is signed.
  for (char c : *value)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') return "";
  return *value;
}

// The query's fields, decoded; a malformed query gives none.
Form QueryFields(const std::string& query) {
  FormLimits limits;
  limits.max_value = kMaxFieldChars;
  FormResult parsed = ParseForm(query, limits);
  // An empty form makes the page open with blank hidden fields, so a bad address does not keep a
  // player from writing.
  return parsed.form ? *parsed.form : Form{};
}

const char* kStyle =
    "body{margin:0;min-height:100vh;background:linear-gradient(#63b8f5,#2f86d8);"
    "font-family:'DejaVu Sans',Verdana,sans-serif;color:#3a2410;display:flex;"
    "justify-content:center;align-items:flex-start}"
    "main{width:100%;max-width:440px;margin:32px 16px;background:#fff3d8;border:5px solid #9a5628;"
    "border-radius:22px;padding:0 20px 22px;box-sizing:border-box}"
    "h1{margin:-22px auto 14px;width:fit-content;padding:8px 26px;background:#2898ea;"
    "border:4px solid #14507f;border-radius:18px;color:#fff;font-size:22px;letter-spacing:1px;"
    "text-shadow:0 2px 0 #160600}"
    "p{font-size:16px;line-height:1.4;margin:8px 0 14px}"
    "textarea{width:100%;box-sizing:border-box;min-height:150px;font:inherit;font-size:16px;"
    "padding:10px;border:3px solid #9a5628;border-radius:12px;background:#fffdf6;color:#2a1606}"
    "button{display:block;margin:16px auto 0;padding:12px 44px;font:inherit;font-size:20px;"
    "font-weight:bold;color:#fff;background:#55c937;border:3px solid #2a6a1a;"
    "border-radius:999px;text-shadow:0 2px 0 #160600;cursor:pointer}"
    ".note{font-size:13px;color:#6b4a2a}";

// Title and body go in without escaping, so callers must pass fixed text, numbers or values that
// went through Plain.
std::string Page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<title>pairlink: " +
         title + "</title><style>" + kStyle + "</style></head><body><main><h1>" + title + "</h1>" +
         body + "</main></body></html>\n";
}

// Each hidden field is written even when its value is missing or refused; it is then empty. The
// POST route runs Plain on them again, since a posted body need not come from this page.
std::string FormPage(const Form& query) {
  std::string hidden;
  for (const char* name : {"tag", "version", "screen"})
    hidden += std::string("<input type=\"hidden\" name=\"") + name + "\" value=\"" +
              Plain(query.Find(name)) + "\">";
  return Page("FEEDBACK",
              "<form method=\"post\" action=\"/feedback\">"
              "<p><label for=\"message\">Tell us what you like, what bothers you, or what went "
              "wrong.</label></p>"
              "<textarea id=\"message\" name=\"message\" maxlength=\"" +
                  std::to_string(kMaxFeedbackChars) + "\" required></textarea>" + hidden +
                  "<p class=\"note\">Only the makers of the game read it.</p>"
                  "<button type=\"submit\">SEND</button></form>");
}

HttpReply Html(int status, const std::string& title, const std::string& text,
               const std::string& note) {
  return HttpReply::With(status, "text/html; charset=utf-8", Page(title, "<p>" + text + "</p>"),
                         note);
}

}  // namespace

FeedbackStore::FeedbackStore(const std::filesystem::path& file) {
  db_ = OpenSqlite(file);
  try {
    // The table is made only when absent, so entries outlast a restart. AUTOINCREMENT never reuses
    // an id, so a higher id was stored later.
    ExecSqlite(
        db_,
        "CREATE TABLE IF NOT EXISTS feedback (id INTEGER PRIMARY KEY AUTOINCREMENT, at INTEGER "
        "NOT NULL, message TEXT NOT NULL, tag TEXT NOT NULL, version TEXT NOT NULL, screen "
        "TEXT NOT NULL)");
  } catch (...) {
    // A constructor that throws gets no destructor call, so the handle has to be closed here.
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

FeedbackStore::~FeedbackStore() { sqlite3_close(db_); }

void FeedbackStore::Add(const FeedbackEntry& entry) {
  std::lock_guard lock(mutex_);
  // Values are bound, not pasted into the SQL, so quotes in a message stay plain text. The id of
  // entry is ignored; the database gives its own.
  SqliteStatement s(
      db_, "INSERT INTO feedback (at, message, tag, version, screen) VALUES (?, ?, ?, ?, ?)");
  s.Bind(1, entry.at);
  s.Bind(2, entry.message);
  s.Bind(3, entry.tag);
  s.Bind(4, entry.version);
  s.Bind(5, entry.screen);
  s.Step();
}

// Orders by id and not by time, so a clock set back does not change the order. A limit of 0 gives
// an empty list, and SQLite takes a negative one as no limit.
std::vector<FeedbackEntry> FeedbackStore::Newest(int limit) {
  std::lock_guard lock(mutex_);
  SqliteStatement s(db_,
                    "SELECT id, at, message, tag, version, screen FROM feedback ORDER BY id DESC "
                    "LIMIT ?");
  s.Bind(1, static_cast<int64_t>(limit));
  std::vector<FeedbackEntry> out;
  while (s.Step()) out.push_back({s.Int(0), s.Int(1), s.Text(2), s.Text(3), s.Text(4), s.Text(5)});
  return out;
}

// The handlers keep references to store and limit, so both must outlive routes; client is copied
// into the POST handler.
void AddFeedbackRoutes(HttpRoutes& routes, FeedbackStore& store, RateLimit& limit,
                       std::function<std::string(const HttpRequest&)> client) {
  routes.Add("GET", "/feedback", [](const HttpRequest& request) {
    return HttpReply::With(200, "text/html; charset=utf-8", FormPage(QueryFields(request.query)),
                           "feedback form");
  });
  routes.Add("POST", "/feedback", [&store, &limit, client](const HttpRequest& request) {
    const std::string* type = request.Header("Content-Type");
    // Only the start is compared, so a type with "; charset=UTF-8" after it still passes.
    if (!type || type->rfind("application/x-www-form-urlencoded", 0) != 0)
      return Html(400, "FEEDBACK", "That was not the feedback form.", "feedback: not a form");
    FormLimits limits;
    // A character takes up to four bytes, each up to three once escaped.
    limits.max_value = kMaxFeedbackChars * 12;
    // The extra 1024 bytes leave room for the field names and the three short fields next to a
    // message of full length.
    limits.max_body = limits.max_value + 1024;
    FormResult parsed = ParseForm(request.body, limits);
    // Null stands for both a refused body and a form without a message. Past the next check
    // parsed.form is therefore set, which the code storing the entry relies on.
    const std::string* message = parsed.form ? parsed.form->Find("message") : nullptr;
    if (!message) return Html(400, "FEEDBACK", "That was not the feedback form.", "feedback: bad");
    // Counts characters, not bytes, to match the limit told to the player. Text that is not UTF-8
    // gets the same answer as a blank message.
    const std::optional<size_t> length = Utf8Length(*message);
    if (!length || message->find_first_not_of(" \t\r\n") == std::string::npos)
      return Html(400, "FEEDBACK", "Please write a few words first.", "feedback: empty");
    if (*length > kMaxFeedbackChars)
      return Html(413, "FEEDBACK",
                  "That is longer than " + std::to_string(kMaxFeedbackChars) +
                      " characters. Please shorten it.",
                  "feedback: too long");
    // Asked last, so a form refused for its content does not count against the sender's rate.
    if (!limit.Take(client(request))) {
      HttpReply reply =
          Html(429, "FEEDBACK", "Thank you! Please wait a minute before the next one.",
               "feedback: rate limited");
      reply.Set("Retry-After", "60");
      return reply;
    }
    // The leading 0 only fills the id's place, as Add does not store it.
    store.Add({0, static_cast<int64_t>(std::time(nullptr)), *message,
               Plain(parsed.form->Find("tag")), Plain(parsed.form->Find("version")),
               Plain(parsed.form->Find("screen"))});
    return Html(200, "THANK YOU!", "We read every word.", "feedback stored");
  });
}

void PrintFeedback(std::ostream& out, const std::vector<FeedbackEntry>& entries) {
  if (entries.empty()) out << "no feedback yet\n";
  for (const FeedbackEntry& e : entries) {
    // The "?" stays when gmtime_r cannot turn the stored time into a date.
    char when[32] = "?";
    const std::time_t t = static_cast<std::time_t>(e.at);
    std::tm utc{};
    if (gmtime_r(&t, &utc)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &utc);
    out << "#" << e.id << "  " << when << "  version " << (e.version.empty() ? "-" : e.version)
        << "  screen " << (e.screen.empty() ? "-" : e.screen) << "  tag "
        << (e.tag.empty() ? "-" : e.tag) << "\n  ";
    const std::string& m = e.message;
    for (size_t i = 0; i < m.size(); ++i) {
      const auto c = static_cast<unsigned char>(m[i]);
      // The controls U+0080 to U+009F are two bytes in UTF-8: U+0085 is C2 85. The second byte has
      // to be checked as well, because C2 also starts printable characters such as "©" (C2 A9).
      const bool c1 = c == 0xC2 && i + 1 < m.size() &&
                      static_cast<unsigned char>(m[i + 1]) >= 0x80 &&
                      static_cast<unsigned char>(m[i + 1]) <= 0x9F;  // U+0080..U+009F
      if (c == '\n') {
        // The indent keeps a message's own lines apart from the entry headers, which start with
        // "#" in the first column.
        out << "\n  ";
      } else if (c < 0x20 || c == 0x7f || c1) {
        out << '?';
        // Skips the second byte, so the pair gives one "?" and no stray half character.
        if (c1) ++i;
      } else {
        // Other bytes from 0x80 up pass unchanged, so accented letters arrive whole.
        out << static_cast<char>(c);
      }
    }
    out << "\n";
  }
}

}  // namespace server
