#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/Store.h"

namespace server {

struct RankedEntry {
  int rank = 0;
  std::string tag;
  int64_t best_score = 0;
  std::string key_tag = {};
};

// Ranks sorted entries: equal scores share a rank and the next score skips the shared places
// (1, 2, 2, 4).
std::vector<RankedEntry> Rank(const std::vector<LeaderEntry>& entries);

// The leaderboard page: rank, tag and verified score of each entry, in the game's colours with
// its logo, no script. own is the device that opened the page from the game (its key tag in the
// address): its row is marked, and when it is not among the entries, or its best is not verified
// yet, that is shown below the table.
std::string LeaderboardPage(const std::vector<LeaderEntry>& entries,
                            const std::optional<OwnEntry>& own = std::nullopt,
                            const std::string& own_key_tag = "");

struct PageReply {
  int status = 200;
  std::string content_type;
  std::string body;
  std::string note;
};

// GET /leaderboard with its query: "me=TAG" names the device that opened it (its key tag).
PageReply LeaderboardReply(Store& store, const std::string& query);

// Escapes text for HTML.
std::string EscapeHtml(const std::string& text);

}  // namespace server
