/*
 * Checks the ranking rule and the HTML of the leaderboard on plain lists of entries, without a
 * server or a store.
 */
#include <gtest/gtest.h>

#include "server/Leaderboard.h"

namespace server {
namespace {

TEST(Leaderboard, EqualScoresShareARankAndTheNextSkipsTheirPlaces) {
  // Two entries share rank 2 and use up places 2 and 3, so the next score gets rank 4.
  std::vector<RankedEntry> ranked = Rank({{"a", 90}, {"b", 50}, {"c", 50}, {"d", 10}, {"e", 10}});
  std::vector<int> ranks;
  for (const RankedEntry& entry : ranked) ranks.push_back(entry.rank);
  EXPECT_EQ(ranks, (std::vector<int>{1, 2, 2, 4, 4}));
}

TEST(Leaderboard, ThePageListsRankTagAndScoreEscaped) {
  // The tags hold characters with a meaning in HTML, which must reach the page as entities.
  std::string page = LeaderboardPage({{"tag<1>", 1200}, {"b&c", 5}});
  EXPECT_NE(page.find("<td class=\"rank\">1</td><td class=\"tag\">tag&lt;1&gt;<span "
                      "class=\"ok\">verified</span></td><td class=\"score\">1200</td>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<td class=\"rank\">2</td><td class=\"tag\">b&amp;c"), std::string::npos);
  EXPECT_EQ(page.find("tag<1>"), std::string::npos);
  EXPECT_NE(LeaderboardPage({}).find("No verified scores yet"), std::string::npos);
}

}  // namespace
}  // namespace server
