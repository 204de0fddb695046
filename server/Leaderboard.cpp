/*
 * Builds the leaderboard page as one HTML string and wraps it in a PageReply. LeaderboardReply
 * takes an optional device tag from the query, reads that device and the top entries from the
 * Store, and hands both to LeaderboardPage. That numbers the entries through Rank, turns each into
 * a table row through Row, and may add one more row for the asking device in a table body of its
 * own. Row inserts its arguments as they come, so stored text has to pass through EscapeHtml
 * first. Nothing is kept between calls; style and logo are constants embedded in the page.
 */
#include "server/Leaderboard.h"

#include "server/DeviceKey.h"
#include "server/Form.h"

namespace server {

namespace {

// The game's sky, its cream window panel with the brown rim, the orange ribbon and gold. Text on
// the panel is dark brown (contrast above 9:1), the ribbon's white text has a brown outline.
constexpr const char* kStyle =
    "html{min-height:100%;background:#2f7fe0 linear-gradient(#7fd4ff,#2f7fe0) fixed}"
    "body{margin:0;padding:16px 12px 32px;font:18px/1.4 'DejaVu Sans',Verdana,sans-serif;"
    "color:#4a2a10}"
    "main{max-width:34em;margin:0 auto;background:linear-gradient(#fff6df,#f9dda4);"
    "border:4px solid #9a5628;border-radius:20px;padding:0 14px 16px;"
    "box-shadow:0 6px 0 #1f5fae}"
    "header{display:flex;align-items:center;justify-content:center;gap:12px;margin:0 -14px 12px;"
    "padding:12px 14px;background:linear-gradient(#ffb347,#ff9a1f);border-radius:15px 15px 0 0;"
    "border-bottom:4px solid #9a5628}"
    "header svg{width:56px;height:56px;flex:none}"
    "h1{margin:0;font-size:1.6em;color:#fff;letter-spacing:.02em;"
    "text-shadow:0 2px 0 #9a5628,2px 0 0 #9a5628,-2px 0 0 #9a5628,0 -2px 0 #9a5628}"
    "h1 small{display:block;font-size:.5em;letter-spacing:.08em;text-transform:uppercase}"
    "table{width:100%;border-collapse:separate;border-spacing:0 4px}"
    "th{font-size:.8em;text-transform:uppercase;letter-spacing:.06em;color:#9a5628;"
    "padding:0 8px;text-align:left}"
    "td{padding:8px;background:#fffaf0;border-top:2px solid #f0c987;border-bottom:2px solid "
    "#f0c987}"
    "td:first-child{border-left:2px solid #f0c987;border-radius:10px 0 0 10px}"
    "td:last-child{border-right:2px solid #f0c987;border-radius:0 10px 10px 0}"
    ".rank{width:2.6em;text-align:right;font-weight:bold}"
    ".score{text-align:right;font-variant-numeric:tabular-nums;font-weight:bold;"
    "white-space:nowrap}"
    ".tag{font-family:'DejaVu Sans Mono',monospace;overflow-wrap:anywhere}"
    ".ok{display:inline-block;margin-left:6px;padding:0 6px;border-radius:8px;font:bold .65em/"
    "1.6 'DejaVu Sans',Verdana,sans-serif;background:#55c937;color:#173d0c;vertical-align:middle}"
    ".wait{background:#f0c987;color:#4a2a10}"
    "tr.me td{background:#ffc61a;border-color:#9a5628}"
    ".you{font-weight:bold}"
    ".own td{border-top-style:dashed;border-bottom-style:dashed}"
    ".own td:first-child{border-left-style:dashed}.own td:last-child{border-right-style:dashed}"
    "p{margin:12px 4px 0;font-size:.85em}"
    "@media (max-width:400px){body{padding:10px 8px 24px;font-size:17px}"
    "main{padding:0 8px 12px}header{margin:0 -8px 10px}td{padding:8px 6px}th{padding:0 6px}}";

// Our logo: two tiles of the game on a diagonal with the link that joins them.
constexpr const char* kLogo =
    "<svg viewBox=\"0 0 64 64\" role=\"img\" aria-label=\"pairlink\" "
    "xmlns=\"http://www.w3.org/2000/svg\">"
    "<path d=\"M24 17H45V38\" fill=\"none\" stroke=\"#fff2a8\" stroke-width=\"6\" "
    "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>"
    "<path d=\"M24 17H45V38\" fill=\"none\" stroke=\"#ffc61a\" stroke-width=\"3\" "
    "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>"
    "<g stroke=\"#9a5628\" stroke-width=\"1.5\">"
    "<rect x=\"3\" y=\"5\" width=\"24\" height=\"27\" rx=\"5\" fill=\"#fff6df\"/>"
    "<rect x=\"37\" y=\"33\" width=\"24\" height=\"27\" rx=\"5\" fill=\"#fff6df\"/></g>"
    "<g fill=\"#e0182d\" stroke=\"#6e0812\">"
    "<circle cx=\"11\" cy=\"22\" r=\"4.5\"/><circle cx=\"20\" cy=\"23\" r=\"4.5\"/>"
    "<circle cx=\"45\" cy=\"50\" r=\"4.5\"/><circle cx=\"54\" cy=\"51\" r=\"4.5\"/></g>"
    "<path d=\"M11 18L16 10L20 19M45 46L50 38L54 47\" fill=\"none\" stroke=\"#4e7a22\" "
    "stroke-width=\"1.5\"/></svg>";

// Inserts its arguments unescaped, because tag and mark carry markup of their own and rank may be
// an entity. A null row_class leaves the class attribute out.
std::string Row(const std::string& rank, const std::string& tag, const std::string& score,
                const std::string& mark, const char* row_class) {
  std::string row = "<tr";
  if (row_class) row += std::string(" class=\"") + row_class + "\"";
  return row + "><td class=\"rank\">" + rank + "</td><td class=\"tag\">" + tag + mark +
         "</td><td class=\"score\">" + score + "</td></tr>\n";
}

}  // namespace

// Relies on the order of the entries: a score is compared only with the one before it, so equal
// scores that are not neighbours would get different ranks.
std::vector<RankedEntry> Rank(const std::vector<LeaderEntry>& entries) {
  std::vector<RankedEntry> ranked;
  ranked.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    int rank = static_cast<int>(i) + 1;
    // One element is added per pass, so ranked.back() is the entry at i - 1. For scores 900, 700,
    // 700, 500 the third keeps rank 2 from the second, and the fourth takes its position, 4.
    if (i > 0 && entries[i].best_score == entries[i - 1].best_score) rank = ranked.back().rank;
    ranked.push_back({rank, entries[i].tag, entries[i].best_score, entries[i].key_tag});
  }
  return ranked;
}

// Works in one pass over the input, so the ampersand that a replacement brings in is not escaped
// again. Both quote characters are covered, so the result also fits a quoted attribute value.
// Bytes of multi-byte UTF-8 characters never equal these ASCII characters and pass unchanged.
std::string EscapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string LeaderboardPage(const std::vector<LeaderEntry>& entries,
                            const std::optional<OwnEntry>& own, const std::string& own_key_tag) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>pairlink: best scores</title>\n<style>";
  // The class names written here and in Row (rank, tag, score, ok, wait, you, me, own) are
  // selectors of kStyle, so a rename has to be made in both places.
  page += kStyle;
  page += "</style>\n</head>\n<body>\n<main>\n<header>";
  page += kLogo;
  page += "<h1><small>pairlink</small>Best scores</h1></header>\n";
  const char* verified = "<span class=\"ok\">verified</span>";
  std::vector<RankedEntry> ranked = Rank(entries);
  bool own_listed = false;
  // Gathered apart from the page, since only a finished pass over the entries tells whether the
  // device is listed and whether a table is needed at all.
  std::string rows;
  for (const RankedEntry& entry : ranked) {
    // Both own_key_tag and an entry's key_tag are empty by default; without the emptiness test, an
    // entry lacking a tag would count as the device's own.
    bool mine = own && !own_key_tag.empty() && entry.key_tag == own_key_tag;
    own_listed = own_listed || mine;
    std::string tag = EscapeHtml(entry.tag);
    if (mine) tag = "<span class=\"you\">You</span> " + tag;
    rows += Row(std::to_string(entry.rank), tag, std::to_string(entry.best_score), verified,
                mine ? "me" : nullptr);
  }
  // The device's best when it is not ranked as it stands: below the list, or not yet verified.
  std::string own_rows;
  // A best score of 0 gets no row. With best 900 and verified 900, a listed device needs nothing
  // more, while an unlisted one gets a row marked verified. With best 1200 and verified 900 the
  // row appears in either case, so a listed device then shows twice.
  if (own && own->best_score > 0 && (!own_listed || own->best_score > own->verified_score)) {
    bool waiting = own->best_score > own->verified_score;
    std::string mark = waiting ? std::string("<span class=\"ok wait\">") +
                                     (own->pending ? "being checked" : "not verified") + "</span>"
                               : verified;
    own_rows = Row("&#8211;", "<span class=\"you\">You</span> " + EscapeHtml(own->tag),
                   std::to_string(own->best_score), mark, "me");
  }
  // A device with only an unverified score still gets the table, with an empty first body, rather
  // than this message.
  if (rows.empty() && own_rows.empty()) {
    page += "<p>No verified scores yet.</p>\n";
  } else {
    page +=
        "<table>\n<thead><tr><th class=\"rank\" scope=\"col\">Rank</th><th scope=\"col\">Player"
        "</th><th class=\"score\" scope=\"col\">Score</th></tr></thead>\n<tbody>\n";
    page += rows;
    page += "</tbody>\n";
    if (!own_rows.empty()) page += "<tbody class=\"own\">\n" + own_rows + "</tbody>\n";
    page += "</table>\n";
  }
  page +=
      "<p>Every score here was checked by playing its game again on the server. Players show "
      "as a random tag, never a name.</p>\n</main>\n</body>\n</html>\n";
  return page;
}

PageReply LeaderboardReply(Store& store, const std::string& query) {
  std::string me;
  if (FormResult form = ParseForm(query); form.form && form.form->Find("me")) {
    me = *form.form->Find("me");
  }
  try {
    std::optional<OwnEntry> own;
    // A tag must have exactly kKeyTagLength characters, all digits or lowercase a to f. Any other
    // value is not looked up and is no error: own stays empty, so the page marks no row.
    bool tag_ok =
        me.size() == kKeyTagLength && me.find_first_not_of("0123456789abcdef") == std::string::npos;
    if (tag_ok) own = store.FindByKeyTag(me);
    // A device ranked past the first 100 is missing from this list, and LeaderboardPage then adds
    // its row below.
    return {200, "text/html; charset=utf-8", LeaderboardPage(store.Top(100), own, me),
            own ? "leaderboard own" : "leaderboard"};
  } catch (const StoreError& e) {
    // A failure of either store call leads here. The store's message goes into the note, while the
    // body stays a fixed text.
    return {503, "text/plain", "storage unavailable\n",
            std::string("leaderboard failed: ") + e.what()};
  }
}

}  // namespace server
