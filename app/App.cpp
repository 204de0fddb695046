#include "app/App.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <thread>

#include "app/BestRecording.h"
#include "app/Bot.h"
#include "app/GameScene.h"
#include "app/PlayLoopDump.h"
#include "app/Recorder.h"
#include "app/Script.h"
#include "app/ScriptDriver.h"
#include "app/Startup.h"
#include "content/art/DrawBackground.h"
#include "data/GameSettings.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/driver/DumpSections.h"
#include "engine/driver/FrameLoop.h"
#include "engine/driver/HeadlessRunner.h"
#include "engine/driver/StartupProbe.h"
#include "engine/platform/Device.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/store/DataFolder.h"
#include "engine/store/PrefStore.h"
#include "engine/store/Settings.h"
#include "engine/web/Web.h"
#include "game_screen/MainPage.h"

namespace {

void SetUpScreen(engine::Scene& scene, const Options& o) {
  engine::Camera& cam = scene.camera();
  cam.pixelWidth = o.screenW;
  cam.pixelHeight = o.screenH;
  cam.aspect = float(o.screenW) / float(o.screenH);
  engine::Device::SetScreenSize(o.screenW, o.screenH);
}

// A script file or standard input, at most Script::kMaxBytes; false with the reason.
bool ReadScript(const std::string& path, std::string& text, std::string& error) {
  std::ifstream file;
  std::istream* in = &std::cin;
  if (path != "-") {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      error = std::filesystem::exists(path, ec) ? "is not a file" : "cannot be found";
      return false;
    }
    file.open(path, std::ios::binary);
    if (!file) {
      error = "cannot be read";
      return false;
    }
    in = &file;
  }
  text.clear();
  char buf[65536];
  while (in->read(buf, sizeof buf) || in->gcount() > 0) {
    text.append(buf, size_t(in->gcount()));
    if (text.size() > Script::kMaxBytes) {
      error = "is larger than " + std::to_string(Script::kMaxBytes >> 20) + " MiB";
      return false;
    }
  }
  if (in->bad()) {
    error = "cannot be read";
    return false;
  }
  text = Script::WithoutByteOrderMark(text);
  return true;
}

// Whether a file can be written at path; one that did not exist is not left behind.
bool CanWrite(const std::string& path) {
  std::error_code ec;
  const bool existed = std::filesystem::exists(path, ec);
  if (!std::ofstream(path, std::ios::binary | std::ios::app)) return false;
  if (!existed) std::filesystem::remove(path, ec);
  return true;
}

// The bot plays its levels headless; with --record, the session's script is written and the final
// dump printed at the end.
int Autoplay(engine::Scene& scene, engine::HeadlessRunner& runner, ScriptDriver& driver,
             const Options& o, const Recorder& recorder) {
  Bot bot(scene, o.autoplay, o.pace, o.step, std::cout);
  // Far longer than a level with its windows can take: the bot is stuck.
  constexpr double kPatience = 1800;
  const int64_t patience = int64_t(std::ceil(kPatience / o.step));
  size_t results = 0;
  int64_t since = engine::Clock::Frame();
  bool stuck = false;
  engine::FrameLoop loop(scene, runner.step());
  loop.SetBeforeFrame([&] {
    if (bot.finished()) return false;
    bot.Tick();
    return true;
  });
  loop.SetAfterFrame([&] {
    if (bot.results().size() != results) {
      results = bot.results().size();
      since = engine::Clock::Frame();
    } else if (engine::Clock::Frame() - since > patience) {
      stuck = true;
      return false;
    }
    return true;
  });
  loop.Run();
  if (stuck) {
    std::cerr << "pairlink: the bot made no progress in " << kPatience
              << " s of game time; it was waiting for " << bot.Status() << "\n";
    scene.ApplicationQuit();
    return 1;
  }
  int code = 0;
  if (!o.record.empty()) {
    if (!recorder.Write(o.record)) {
      std::cerr << "pairlink: cannot write the recording \"" << o.record << "\"\n";
      code = 1;
    }
    std::cout << engine::DumpSections::Line(driver.Dump()) << std::endl;
  }
  scene.ApplicationQuit();
  return code;
}

}  // namespace

int App::Main(const std::vector<std::string>& args) {
  // The engine's services for this run: log, clock, settings, saved data, audio and the rest.
  // On the heap with the options, like the window's session: a page runs on after this returns.
  auto services = std::make_unique<engine::Services>();
  auto givenOptions = std::make_unique<Options>();
  Options& options = *givenOptions;
  std::string error;
  if (!Options::Parse(args, options, error)) {
    std::cerr << "pairlink: " << error << "\n" << Options::Usage();
    return 2;
  }
  if (options.help) {
    std::cout << Options::Usage();
    return 0;
  }
  // A misspelt key would otherwise leave the built-in value in place without a word.
  GameSettings::RegisterDefaults();
  for (const std::string& kv : options.settings) {
    const std::string key = kv.substr(0, kv.find('='));
    if (engine::Settings::HasDefault(key)) continue;
    std::string known;
    for (const auto& [k, v] : engine::Settings::All()) known += (known.empty() ? "" : ", ") + k;
    std::cerr << "pairlink: unknown setting \"" << key << "\" (known: " << known << ")\n";
    return 2;
  }
  engine::Log::SetEcho(true);
  if (!options.dataDir.empty()) engine::DataFolder::SetOverride(options.dataDir);
  if (!options.record.empty() && !CanWrite(options.record)) {
    // Found out at the end, the whole session would be lost.
    std::cerr << "pairlink: cannot write the recording \"" << options.record << "\"\n";
    return 2;
  }
  if (!options.record.empty() && !options.seeded) {
    // A recording needs a seed to name in its header.
    options.seeded = true;
    options.seed = engine::Random::FreshSeed();
  }
  // Without a seed every run deals its own boards; a replay seeds again from its recording. The
  // seed is kept for the session's recording in memory.
  if (!options.seeded) options.seed = engine::Random::FreshSeed();
  engine::Random::Seed(options.seed);
  const int code = options.headless ? RunHeadless(options) : RunWindow(options);
  // Writes a full disk or another program held back get one more try.
  engine::PrefStore::Current().FlushAtQuit();
  return code;
}

int App::RunHeadless(const Options& given) {
  Options options = given;
  // Every session is recorded, and its replay must see the local times it saw.
  int64_t clock = Recorder::LocalNow();
  bool replay = false;
  std::vector<Script::Command> commands;
  if (!options.script.empty()) {
    std::string text, error;
    if (!ReadScript(options.script, text, error)) {
      std::cerr << "pairlink: the script \"" << options.script << "\" " << error << "\n";
      return 2;
    }
    // A recorded session names the seed and screen it ran with.
    if (Recorder::ApplyHeader(text, options, clock)) {
      replay = true;
      if (!given.seeded) engine::Random::Seed(options.seed);
      // Not in the game's log: the replay's dump must read as its recording's did.
      if (options.savedData)
        std::cerr << "pairlink: playing on the recording's saved data ("
                  << options.savedData->size()
                  << " values, in memory); the data folder's saved data is not touched\n";
    }
    if (!Script::Parse(text, commands, error, options.step)) {
      std::cerr << "pairlink: " << options.script << ": " << error << "\n";
      return 2;
    }
  }
  Recorder::PinClock(clock);
  // Loaded meanwhile the scene is built: the first request comes in frame 1.
  engine::Web::LoadAhead();
  engine::Scene scene;
  SetUpScreen(scene, options);
  std::unique_ptr<engine::Renderer> renderer;
  if (options.render) {
    renderer = std::make_unique<engine::Renderer>(options.screenW, options.screenH);
    scene.SetRenderHook([&](engine::Scene& s) { renderer->Draw(s); });
  }
  Startup::Services(scene, options);
  GameScene::Build(scene);
  engine::HeadlessRunner runner(scene, options.step);
  ScriptDriver driver(scene, runner, std::cout);
  driver.SetRenderer(renderer.get());
  // A replay is not recorded again: it is answered from its recording and uploads nothing.
  std::unique_ptr<Recorder> recorder;
  std::unique_ptr<BestRecording> offered;
  if (!replay) {
    recorder = std::make_unique<Recorder>(scene, options, clock);
    offered = std::make_unique<BestRecording>(*recorder);
  }
  if (options.autoplay > 0) return Autoplay(scene, runner, driver, options, *recorder);
  if (options.script.empty()) {
    // No script: a short run that shows the scene starts and what it logs.
    runner.RunFor(1.0);
    std::cout << engine::DumpSections::Line(driver.Dump()) << std::endl;
    scene.ApplicationQuit();
    return 0;
  }
  // The best score a level of the replay reached, whatever the saved data started from.
  int best = 0;
  auto look = [&] {
    if (const MainPage* page = PlayLoopDump::Screen(scene)) best = std::max(best, page->tmpScore);
  };
  if (options.verify) scene.AddFrameStartHook(look);
  std::string error;
  int code = driver.Run(commands, error);
  if (code != 0) std::cerr << "pairlink: " << options.script << ": " << error << "\n";
  if (options.verify && code == 0) {
    look();
    std::cout << nlohmann::json{{"best", best}}.dump() << std::endl;
  }
  return code;
}

int App::RunWindow(const Options& options) {
  // One malloc heap for every thread: the threads that read atlas pages and sounds would each
  // get a heap of their own and keep what they read in it once freed (about 13 MB more at the
  // peak of a level), for no speed that shows here.
#ifdef __GLIBC__
  mallopt(M_ARENA_MAX, 1);
  // Atlas pages and their textures (megabytes each) from the heap rather than each from a mapping
  // of its own: a freed page's memory then holds the next texture without a fresh page fault per
  // 4 KiB, which made up most of the first frame's uploading (frame 33 -> 26 ms); the peak stays.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
  std::string why;
  engine::StartupProbe::Step("main");
  auto window = engine::Window::Open("pairlink", options.screenW, options.screenH, &why);
  if (!window) {
    std::cerr << "pairlink: cannot show the game: " << why << "; use --headless\n";
    return 2;
  }
  // On the heap, with everything the frame steps reach: in a page the loop runs on after this
  // call's stack is gone (and nothing of it is destroyed).
  struct Session {
    engine::Scene scene;
    std::unique_ptr<engine::Renderer> drawing;
    std::unique_ptr<engine::FrameLoop> loop;
    std::unique_ptr<Recorder> recorder;
    std::unique_ptr<BestRecording> best;
    std::unique_ptr<Bot> bot;
  };
  {
    const int64_t clock = Recorder::LocalNow();
    Recorder::PinClock(clock);
    auto session = std::make_unique<Session>();
    Session* run = session.get();
    engine::Scene& scene = run->scene;
    SetUpScreen(scene, options);
    engine::StartupProbe::Step("window open");
    run->drawing = window->SceneRenderer();
    engine::Renderer& renderer = *run->drawing;
    // Frames follow the wall clock unless a step was asked for; the recording keeps either.
    run->loop = std::make_unique<engine::FrameLoop>(scene, *window, renderer,
                                                    options.stepGiven ? options.step : 0);
    engine::FrameLoop& loop = *run->loop;
    // Drawing the artwork takes a moment: show the menu's sky meanwhile, not an empty window.
    loop.ShowColor({art::kSkyTop.r, art::kSkyTop.g, art::kSkyTop.b, 1});
    engine::StartupProbe::Step("sky shown");
    // Only now: loading it while SDL opened the window or showed the sky slowed both down.
    // Loaded meanwhile the scene is built, for the first request in frame 1.
    engine::Web::LoadAhead();
    Startup::Services(scene, options, [&loop] { return loop.presented(); });
    engine::StartupProbe::Step("services");
    GameScene::Build(scene);
    engine::StartupProbe::Step("scene built");
    // Known once the settings are read: the switch from before every session was recorded, which
    // ran fixed frames to make that possible, still does.
    if (GameSettings::IsOn(GameSettings::kRecordPlay)) loop.SetFixedStep(options.step);
    // In memory, for the uploads of a best made in the session; written too with --record.
    run->recorder = std::make_unique<Recorder>(scene, options, clock);
    run->recorder->FollowLocalClock();
    run->best = std::make_unique<BestRecording>(*run->recorder);
    if (options.autoplay > 0)
      run->bot =
          std::make_unique<Bot>(scene, options.autoplay, options.pace, options.step, std::cout);
    std::minstd_rand jitter(std::random_device{}());
    loop.SetBeforeFrame([run, &options, jitter]() mutable {
      if (options.jitter > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(
            options.jitter * double(jitter() - jitter.min()) / double(jitter.max())));
      if (!run->bot) return true;
      if (run->bot->finished()) return false;
      run->bot->Tick();
      return true;
    });
    // At the loop's end, which in a page comes after this function has returned.
    loop.SetAtEnd([run, &options] {
      if (!options.record.empty()) {
        if (!run->recorder->Write(options.record))
          std::cerr << "pairlink: cannot write the recording \"" << options.record << "\"\n";
        engine::HeadlessRunner runner(run->scene, options.step);
        std::cout << engine::DumpSections::Line(ScriptDriver(run->scene, runner, std::cout).Dump())
                  << std::endl;
      }
      run->scene.ApplicationQuit();
    });
    loop.Run();
  }
  engine::Audio::Close();
  return 0;
}
