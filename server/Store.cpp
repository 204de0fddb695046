/*
 * Two helpers that need no database: random leaderboard tags, and the rule that turns a stored key
 * hash and a request's credentials into a KeyOutcome.
 */
#include "server/Store.h"

#include <random>

namespace server {

std::string NewTag() {
  static constexpr char kAlphabet[] = "abcdefghjkmnpqrstuvwxyz23456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  // The 31 characters make sizeof 32 with the closing zero; the upper bound is inclusive, so 30
  // picks the last one.
  std::uniform_int_distribution<size_t> pick(0, sizeof(kAlphabet) - 2);
  std::string tag(8, ' ');
  for (char& c : tag) c = kAlphabet[pick(random)];
  return tag;
}

}  // namespace server

namespace server {

KeyOutcome DecideKey(const std::optional<std::string>& stored, const Credentials& credentials) {
  if (!stored) {
    if (credentials.allow_new && !credentials.allow_new()) return KeyOutcome::kTooMany;
    return credentials.fresh_hash.empty() ? KeyOutcome::kAccepted : KeyOutcome::kIssued;
  }
  if (stored->empty()) {
    return credentials.fresh_hash.empty() ? KeyOutcome::kAccepted : KeyOutcome::kIssued;
  }
  return credentials.sent_hash == *stored ? KeyOutcome::kAccepted : KeyOutcome::kRefused;
}

}  // namespace server
