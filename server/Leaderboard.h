#pragma once

#include <string>
#include <vector>

#include "server/Store.h"

namespace server {

struct RankedEntry {
  int rank = 0;
  std::string tag;
  int64_t best_score = 0;
};

// Ranks sorted entries: equal scores share a rank and the next score skips the shared places
// (1, 2, 2, 4).
std::vector<RankedEntry> Rank(const std::vector<LeaderEntry>& entries);

// The leaderboard page: a table of rank, tag and score.
std::string LeaderboardPage(const std::vector<LeaderEntry>& entries);

// Escapes text for HTML.
std::string EscapeHtml(const std::string& text);

}  // namespace server
