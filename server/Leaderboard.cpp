/*
 * Builds the leaderboard as one complete HTML string. LeaderboardPage has Rank number the entries
 * and then writes one table row for each, passing the tag through EscapeHtml. Nothing here sorts,
 * so the caller must hand over entries already ordered by score, best first.
 */
#include "server/Leaderboard.h"

namespace server {

std::vector<RankedEntry> Rank(const std::vector<LeaderEntry>& entries) {
  std::vector<RankedEntry> ranked;
  ranked.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    int rank = static_cast<int>(i) + 1;
    // Ties are found by looking at the previous entry only, so equal scores must be adjacent. With
    // 50, 40, 40, 30, i = 2 copies rank 2 and i = 3 gets 3 + 1 = 4.
    if (i > 0 && entries[i].best_score == entries[i - 1].best_score) rank = ranked.back().rank;
    ranked.push_back({rank, entries[i].tag, entries[i].best_score});
  }
  return ranked;
}

// Replacing in one pass over the input keeps the "&" of an inserted entity from being escaped
// again.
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

std::string LeaderboardPage(const std::vector<LeaderEntry>& entries) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width\">"
      "<title>pairlink leaderboard</title><style>"
      "body{font-family:sans-serif;margin:2em auto;max-width:30em;background:#fdf6e3}"
      "table{border-collapse:collapse;width:100%}td,th{padding:.3em .6em;text-align:left}"
      "tr:nth-child(even){background:#eee8d5}td.score{text-align:right}"
      "</style></head><body>\n<h1>pairlink: best scores</h1>\n";
  std::vector<RankedEntry> ranked = Rank(entries);
  if (ranked.empty()) {
    page += "<p>No scores yet.</p>\n";
  } else {
    page += "<table>\n<tr><th>Rank</th><th>Player</th><th>Score</th></tr>\n";
    for (const RankedEntry& entry : ranked) {
      page += "<tr><td>" + std::to_string(entry.rank) + "</td><td>" + EscapeHtml(entry.tag) +
              "</td><td class=\"score\">" + std::to_string(entry.best_score) + "</td></tr>\n";
    }
    page += "</table>\n";
  }
  page += "</body></html>\n";
  return page;
}

}  // namespace server
