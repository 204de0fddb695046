#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The phone's Java side as the game sees it: the current activity, whose "onEvent" takes a
// request name and a value. Answers come back as PhoneMessages.
class PhoneActivity {
 public:
  struct Request {
    std::string name;
    std::string value;
    friend bool operator==(const Request&, const Request&) = default;
  };

  virtual ~PhoneActivity() = default;

  // The Java method "onEvent": notes the request in the journal, then hands it to the activity.
  void onEvent(const std::string& name, const std::string& value);

  // The activity requests go to, as the player class's "currentActivity"; null when none is set.
  static std::shared_ptr<PhoneActivity> currentActivity();
  static void SetCurrent(std::shared_ptr<PhoneActivity> activity);
  // Requests made since the last call, oldest first (for the headless dump and tests).
  static std::vector<Request> TakeRequests();
  // Clears the current activity and the journal.
  static void Reset();

 protected:
  // Does what the phone would do with a request.
  virtual void HandleEvent(const std::string& name, const std::string& value) = 0;
};

// An activity that only keeps the requests it got (tests).
class PhoneRecorder : public PhoneActivity {
 public:
  std::vector<Request> requests;

 protected:
  void HandleEvent(const std::string& name, const std::string& value) override {
    requests.push_back({name, value});
  }
};

}  // namespace engine
