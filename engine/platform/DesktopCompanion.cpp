/*
 * Turns requests the game makes by name into desktop actions: a toast, a page in the browser, a
 * network answer or a log line. HandleEvent picks the action; page requests go through
 * OpenSetting, which joins a settings address with a suffix, checks the result and hands it to the
 * opener from the options. The device tag is one static string shared by all instances, read anew
 * for each request that carries it.
 */
#include "engine/platform/DesktopCompanion.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/PhoneMessages.h"
#include "engine/render/Overlay.h"
#include "engine/store/Settings.h"

namespace engine {
namespace {
// The request name of score submission carries a trailing NUL.
const std::string kSubmitScore("SubmitScoreAuto\0", 16);

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string& DeviceTag() {
  static std::string tag;
  return tag;
}
}  // namespace

void DesktopCompanion::SetDeviceTag(std::string tag) { DeviceTag() = std::move(tag); }

DesktopCompanion::DesktopCompanion(Options options) : options_(std::move(options)) {}

void DesktopCompanion::HandleEvent(const std::string& name, const std::string& value) {
  if (name == "ShowWindows" || name == "TostMessage") {
    Overlay::SetToast(value, options_.toastSeconds);
  } else if (name == "FeedBack") {
    // The feedback page keeps the screen's size and the device's tag with the message.
    const std::string base = Settings::Get(kFeedBackUrl);
    const std::string& tag = DeviceTag();
    // With a 1280x720 screen and the tag "a b", a base without a query gains
    // "?screen=1280x720&tag=a%20b"; a base that already has a '?' is continued with '&'.
    OpenSetting(kFeedBackUrl, std::string(base.find('?') == std::string::npos ? "?" : "&") +
                                  "screen=" + std::to_string(Device::ScreenWidth()) + "x" +
                                  std::to_string(Device::ScreenHeight()) +
                                  (tag.empty() ? "" : "&tag=" + UrlEncode(tag)));
  } else if (name == "FaceBook") {
    OpenSetting(kFaceBookUrl, "");
  } else if (name == "MoreGame") {
    OpenSetting(kMoreGamesUrl, "");
  } else if (name == "OpenGooglePlay") {
    OpenSetting(kStorePageUrl, UrlEncode(value));
  } else if (name == "GetNetWork") {
    AnswerNetworkState();
  } else if (name == kSubmitScore) {
    // Reached only when the name holds the NUL too, 16 characters in all; the bare 15 letters fall
    // through to the last branch.
    Log::Write("companion: leaderboard score " + value);
  } else if (name == "ShowLeaderBoard") {
    const std::string& tag = DeviceTag();
    const char* join = Settings::Get(kLeaderboardUrl).find('?') == std::string::npos ? "?" : "&";
    OpenSetting(kLeaderboardUrl, tag.empty() ? "" : join + ("me=" + UrlEncode(tag)));
  } else if (name == "ShowAds" || name == "HideAds" || name == "Interstitial") {
    Log::Write("companion: ad request " + name);
  } else {
    Log::Write("companion: " + name + " not available on the desktop");
  }
}

void DesktopCompanion::OpenSetting(const char* key, const std::string& suffix) {
  std::string base = Settings::Get(key);
  if (base.empty()) {
    Log::Write(std::string("companion: no address set for ") + key);
    return;
  }
  std::string url = base + suffix;
  // The check runs on the joined address, so a bad character in the suffix is refused as well.
  if (!Openable(url)) {
    Log::Write("companion: refused to open \"" + url + "\" (not an http or https address)");
    return;
  }
  if (!options_.opener) {
    Log::Write("companion: open " + url);
    return;
  }
  options_.opener(url);
}

void DesktopCompanion::AnswerNetworkState() {
  PhoneMessages::Send(options_.callbackObject, "CallBackNetState", NetworkUp() ? "1" : "0");
}

bool DesktopCompanion::NetworkUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    // An interface without an address has a null ifa_addr, so this test must come before sa_family
    // is read.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
    // The list also holds link-level entries; counting only IPv4 and IPv6 means a link with no IP
    // address is not a network.
    bool family = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
    up = family && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
  }
  freeifaddrs(list);
  return up;
}

std::string DesktopCompanion::UrlEncode(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a negative char would index before kHex. The two UTF-8 bytes C3 A9 become
  // "%C3%A9".
  for (unsigned char c : text) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
  return out;
}

bool DesktopCompanion::Openable(const std::string& url) {
  if (!StartsWith(url, "http://") && !StartsWith(url, "https://")) return false;
  // Unsigned here too: as signed chars, UTF-8 bytes from 0x80 up would compare below the space and
  // be refused.
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

#ifdef __EMSCRIPTEN__
extern "C" void pairlink_web_open(const char* url);
#endif

void DesktopCompanion::OpenInBrowser(const std::string& url) {
  // Callers can come here without OpenSetting. Passing the check also means the argument starts
  // with "http", so xdg-open cannot take it for an option.
  if (!Openable(url)) return;
#ifdef __EMSCRIPTEN__
  // In a page: a new tab, the game stays where it is.
  pairlink_web_open(url.c_str());
  return;
#endif
  // Built before forking: the child may only make async-signal-safe calls.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t child = fork();
  if (child < 0) {
    Log::Write("companion: cannot start xdg-open for " + url);
    return;
  }
  if (child == 0) {
    // The middle process exits at once, so the browser's launcher is never our zombie.
    pid_t grandchild = fork();
    if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
    // A session of its own detaches the launcher from the game's terminal, so Ctrl+C there does
    // not reach it.
    setsid();
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execvp(argv[0], argv);
    // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied from
    // the game, which must not run or be flushed twice.
    _exit(127);
  }
  int status = 0;
  // Reaps the middle process, which exits right after its fork, so the wait is short; a signal
  // that interrupts it only restarts it.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  Log::Write("companion: opened " + url);
}

}  // namespace engine
