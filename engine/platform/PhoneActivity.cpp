/*
 * Passes the game's requests to whichever activity is current and keeps a journal of them beside
 * it. Activity and journal live in one shared record, and requests reach HandleEvent through
 * onEvent, so they are noted whatever the activity does with them.
 */
#include "engine/platform/PhoneActivity.h"

#include "engine/core/Services.h"

namespace engine {
namespace {
struct Bridge {
  std::shared_ptr<PhoneActivity> activity;
  std::vector<PhoneActivity::Request> journal;
};
const Service<Bridge> g_bridge;
std::shared_ptr<PhoneActivity>& Current() { return g_bridge.get().activity; }
std::vector<PhoneActivity::Request>& Journal() { return g_bridge.get().journal; }
}  // namespace

void PhoneActivity::onEvent(const std::string& name, const std::string& value) {
  // A long run whose dumps never take the journal must not grow without bound.
  auto& journal = Journal();
  if (journal.size() >= 10000) journal.erase(journal.begin(), journal.begin() + 5000);
  // Noted before it is handled, so a request made from inside HandleEvent lands after the one that
  // caused it.
  journal.push_back({name, value});
  HandleEvent(name, value);
}

std::shared_ptr<PhoneActivity> PhoneActivity::currentActivity() { return Current(); }

void PhoneActivity::SetCurrent(std::shared_ptr<PhoneActivity> activity) {
  Current() = std::move(activity);
}

std::vector<PhoneActivity::Request> PhoneActivity::TakeRequests() {
  std::vector<Request> out;
  out.swap(Journal());
  return out;
}

void PhoneActivity::Reset() {
  Current().reset();
  Journal().clear();
}

}  // namespace engine
