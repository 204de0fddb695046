#pragma once
#include <functional>
#include <string>

#include "engine/platform/PhoneActivity.h"

namespace engine {

// The phone-side companion of the desktop program. Message windows and toasts become an overlay
// toast; feedback, social page, more games and store pages open in the browser at the addresses
// of the settings; ads and the leaderboard are only logged; it answers the network state.
class DesktopCompanion : public PhoneActivity {
 public:
  using Opener = std::function<void(const std::string& url)>;
  struct Options {
    // The scene object that receives the answers.
    std::string callbackObject = "AndroidManager";
    // Opens a web address; none: the address is only logged (headless runs).
    Opener opener;
    double toastSeconds = 3.5;
  };

  // Setting keys of the addresses it opens. The store page address gets the app id appended.
  static constexpr const char* kFeedBackUrl = "feedback_url";
  static constexpr const char* kFaceBookUrl = "facebook_url";
  static constexpr const char* kMoreGamesUrl = "more_games_url";
  static constexpr const char* kStorePageUrl = "store_page_url";
  static constexpr const char* kLeaderboardUrl = "leaderboard_url";

  explicit DesktopCompanion(Options options);

  // Sends "CallBackNetState" with "1" when a network is up, else "0" (as the phone does at
  // start-up and when asked with "GetNetWork").
  void AnswerNetworkState();
  // Whether an interface other than loopback is up and has an address.
  static bool NetworkUp();
  // The tag the leaderboard page finds this device's row by ("me" in its address) and the
  // feedback page keeps with a message ("tag"); empty: none.
  static void SetDeviceTag(std::string tag);
  // Percent-encoding of everything but unreserved characters (RFC 3986).
  static std::string UrlEncode(const std::string& text);
  // Only plain http and https addresses with no spaces or control characters are opened.
  static bool Openable(const std::string& url);
  // Starts xdg-open on the address in its own process (no shell) and does not wait for it.
  static void OpenInBrowser(const std::string& url);

 protected:
  void HandleEvent(const std::string& name, const std::string& value) override;

 private:
  void OpenSetting(const char* key, const std::string& suffix);

  Options options_;
};

}  // namespace engine
