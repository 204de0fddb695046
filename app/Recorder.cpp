#include "app/Recorder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Script.h"
#include "data/publicMethods.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Saturate.h"
#include "engine/platform/Device.h"
#include "engine/store/PrefStore.h"
#include "engine/store/Settings.h"
#include "engine/web/Web.h"
#include "game_screen/KeyboardPlay.h"
#include "platform/PhoneInterface.h"

namespace {
constexpr float kDesignW = 480, kDesignH = 800;
}  // namespace

Recorder::Recorder(engine::Scene& scene, const Options& options, int64_t clock)
    : scene_(scene), start_(engine::Clock::Frame()), step_(options.step) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "%s seed %llu screen %d %d step %.17g clock %lld", kHeaderStart,
                static_cast<unsigned long long>(options.seed), options.screenW, options.screenH,
                options.step, static_cast<long long>(clock));
  header_ = buf;
  nlohmann::json saved = nlohmann::json::object();
  for (const auto& [key, value] : engine::PrefStore::Current().All()) {
    // The device's secret stays on the device; a replay makes no request that needs it.
    if (key == PhoneInterface::kDeviceKeyPref) continue;
    if (const int* i = std::get_if<int>(&value))
      saved[key] = *i;
    else
      saved[key] = std::get<std::string>(value);
  }
  // Bytes that are not UTF-8 are written escaped rather than failing the recording.
  header_ += "\n" + std::string(kSavedStart) +
             saved.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // A replay elsewhere (the server's) must ask the same addresses and fit the screen alike.
  header_ += "\n" + std::string(kSettingsStart) +
             nlohmann::json(engine::Settings::All())
                 .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  scene_.SetTouchObserver([this](engine::TouchPhase p, engine::Vec2 w) { Touch(p, w); });
  scene_.SetKeyObserver([this](const std::string& key) { Key(key); });
  scene_.SetApplicationObserver([this](const std::string& command) { Note(command); });
  scene_.SetStepObserver([this](double step) { Step(step); });
  engine::Web::SetObserver([this](const engine::WebRequest& r) {
    if (!Room(0)) return;
    engine::WebReply reply{engine::Clock::Frame() - start_, r.method(), r.url(), r.result()};
    // The device key a reply gives stays out of the recording, as the saved one does.
    nlohmann::json body = nlohmann::json::parse(reply.result.body, nullptr, false);
    if (body.is_object() && body.erase("DeviceKey"))
      reply.result.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    replies_.push_back(
        reply.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    bytes_ += replies_.back().size();
  });
}

// more: a command's line with the frames line it splits.
bool Recorder::Room(size_t more) {
  if (full_) return false;
  bytes_ += more;
  if (bytes_ <= kMaxTextBytes) return true;
  full_ = true;
  end_ = engine::Clock::Frame() - start_;
  engine::Log::Write("recording: the session outgrew " + std::to_string(kMaxTextBytes >> 20) +
                     " MiB; its recording ends here and offers no score");
  return false;
}

Recorder::~Recorder() {
  scene_.SetTouchObserver(nullptr);
  scene_.SetKeyObserver(nullptr);
  scene_.SetApplicationObserver(nullptr);
  scene_.SetStepObserver(nullptr);
  engine::Web::SetObserver(nullptr);
}

void Recorder::Step(double step) {
  // Told before the frame's clock advances: the frames counted so far ran the step before.
  const int64_t frame = engine::Clock::Frame() - start_;
  if (step != step_ && Room(36)) {
    marks_.push_back({frame, step, ""});
    step_ = step;
  }
  ClockCheck(frame);
}

void Recorder::ClockCheck(int64_t frame) {
  if (!follow_) return;
  const int64_t now = LocalNow(), pinned = PinnedNow();
  if (now - pinned <= kClockSlack && pinned - now <= kClockSlack) return;
  // The game's clock follows the local time also once the recording is full.
  SetClock(now);
  if (Room(28)) marks_.push_back({frame, 0, "clock " + std::to_string(now)});
}

void Recorder::CatchUp(int64_t frame) {
  if (frame > cursor_) lines_.push_back({"", frame - cursor_});
  cursor_ = std::max(cursor_, frame);
}

void Recorder::Touch(engine::TouchPhase phase, engine::Vec2 world) {
  if (!Room(40)) return;
  // A touch queued now is routed in the next frame, which the driver's touch command runs.
  CatchUp(engine::Clock::Frame() - start_);
  const engine::Camera& cam = scene_.camera();
  engine::Vec2 px = cam.WorldToScreen(world);
  const char* name = phase == engine::TouchPhase::Down   ? "press"
                     : phase == engine::TouchPhase::Drag ? "drag"
                                                         : "release";
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s %.9g %.9g", name, px.x * kDesignW / cam.pixelWidth,
                px.y * kDesignH / cam.pixelHeight);
  lines_.push_back({buf, 1});
  ++cursor_;
}

void Recorder::Key(const std::string& key) {
  // The game does nothing with other keys, and a replay's script refuses their names.
  if (!KeyboardPlay::Knows(key) || !Room(24)) return;
  // Like a touch, a key queued now is heard in the next frame, which the driver's key command runs.
  CatchUp(engine::Clock::Frame() - start_);
  lines_.push_back({"key " + key, 1});
  ++cursor_;
}

void Recorder::Note(const std::string& command) {
  // Told before the components hear it: a resume after a while away reads the clock set.
  const int64_t frame = engine::Clock::Frame() - start_;
  ClockCheck(frame);
  if (Room(command.size() + 10)) marks_.push_back({frame, 0, command});
}

std::string Recorder::Text() const {
  std::string text = header_ + "\n";
  text += kDeviceStart + engine::Device::UniqueIdentifier() + "\n";
  for (const std::string& reply : replies_) text += kWebStart + reply + "\n";
  // Frames are counted as written; each mark goes before the frame it came before.
  int64_t at = 0;
  size_t next = 0;
  auto marks = [&](int64_t upTo) {
    for (; next < marks_.size() && marks_[next].frame <= upTo; ++next) {
      const Mark& m = marks_[next];
      if (!m.text.empty()) {
        text += m.text + "\n";
        continue;
      }
      char buf[40];
      std::snprintf(buf, sizeof buf, "step %.17g\n", m.step);
      text += buf;
    }
  };
  auto steps = [&] { marks(at); };
  auto frames = [&](int64_t n) {
    while (n > 0) {
      steps();
      int64_t run = std::min<int64_t>(n, Script::kMaxFrames);
      if (next < marks_.size()) run = std::min(run, marks_[next].frame - at);
      text += "frames " + std::to_string(run) + "\n";
      at += run;
      n -= run;
    }
  };
  for (const Line& l : lines_) {
    if (l.text.empty()) {
      frames(l.frames);
      continue;
    }
    steps();
    text += l.text + "\n";
    at += l.frames;
  }
  frames((full_ ? end_ : engine::Clock::Frame() - start_) - at);
  // What came after the last frame (a focus change at quit).
  marks(INT64_MAX);
  text += "dump\nquit\n";
  return text;
}

bool Recorder::Write(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << Text();
  // Flushing here lets a failed write of buffered text show in the result.
  return bool(out.flush());
}

int64_t Recorder::LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // With the zone's offset added, the seconds read as local time when broken up as UTC: 12:00 UTC
  // with an offset of 3600 reads 13:00. PinClock uses gmtime_r for this reason, so the offset is
  // not applied twice.
  return int64_t(now) + local.tm_gmtoff;
}

namespace {
// The pinned clock: its reading at a point of the frames' seconds.
struct Pinned {
  int64_t clock = 0;
  double from = 0;
};
Pinned g_pinned;
}  // namespace

int64_t Recorder::PinnedNow() {
  return engine::AddSaturated(g_pinned.clock, int64_t(engine::Clock::Elapsed() - g_pinned.from));
}

void Recorder::SetClock(int64_t clock) { g_pinned = {clock, engine::Clock::Elapsed()}; }

void Recorder::PinClock(int64_t clock) {
  g_pinned = {clock, 0};
  publicMethods::LocalTime = [] {
    std::time_t t = std::time_t(PinnedNow());
    std::tm fields{};
    gmtime_r(&t, &fields);
    return fields;
  };
}
