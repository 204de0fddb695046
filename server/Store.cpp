/*
 * Makes random leaderboard tags; each thread seeds its own generator on first use, so concurrent
 * calls share no state.
 */
#include "server/Store.h"

#include <random>

namespace server {

std::string NewTag() {
  static constexpr char kAlphabet[] = "abcdefghjkmnpqrstuvwxyz23456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  // sizeof counts the closing NUL: 32 bytes hold 31 characters, picked by index 0 to 30.
  std::uniform_int_distribution<size_t> pick(0, sizeof(kAlphabet) - 2);
  std::string tag(8, ' ');
  for (char& c : tag) c = kAlphabet[pick(random)];
  return tag;
}

}  // namespace server
