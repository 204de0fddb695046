#include "engine/audio/Audio.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace engine {
namespace {

struct Clip {
  std::vector<uint8_t> wav;
  WavInfo info;
  bool pending = false;  // announced; its data comes later
};

// A voice started on a pending clip: it sounds from the start once the clip's data comes.
struct Waiting {
  int clip = 0;
  float volume = 1;
  bool loop = false;
  bool paused = false;
};

struct State {
  std::vector<std::string> ids;  // clip number to id
  std::map<std::string, int> numbers;
  std::vector<Clip> clips;
  // Our voice ids stay unique across backends, so a handle from a closed device never finds a
  // voice of the next one.
  std::unordered_map<uint64_t, uint64_t> voices;
  std::unordered_map<uint64_t, Waiting> waiting;
  uint64_t nextVoice = 1;
  size_t pruneAt = 256;  // the voice count at which ended voices are swept out
  std::vector<AudioPlay> plays;
  // Last, so it goes first: a mixer may be playing from the clips' buffers.
  std::unique_ptr<AudioBackend> backend = std::make_unique<AudioRecorder>();
};

const Service<State> g_state;
State& S() { return g_state.get(); }

void SetBackend(std::unique_ptr<AudioBackend> backend) {
  State& s = S();
  s.voices.clear();
  s.backend = std::move(backend);
  for (size_t i = 0; i < s.clips.size(); ++i)
    if (!s.clips[i].pending &&
        !s.backend->Load(static_cast<int>(i), s.clips[i].wav, s.clips[i].info))
      Log::Write("audio: cannot load clip " + s.ids[i]);
}

// The clip's number, a new one for an id not seen before.
int Number(const std::string& id) {
  State& s = S();
  if (auto it = s.numbers.find(id); it != s.numbers.end()) return it->second;
  const int number = static_cast<int>(s.clips.size());
  s.numbers[id] = number;
  s.ids.push_back(id);
  s.clips.emplace_back();
  return number;
}

// Starts the voices that waited for the clip, or drops them when it could not be loaded.
void StartWaiting(int clip, bool loaded) {
  State& s = S();
  for (auto it = s.waiting.begin(); it != s.waiting.end();) {
    if (it->second.clip != clip) {
      ++it;
      continue;
    }
    const Waiting w = it->second;
    if (uint64_t inner = loaded ? s.backend->Start(clip, w.volume, w.loop) : 0) {
      if (w.paused) s.backend->SetPaused(inner, true);
      s.voices[it->first] = inner;
    }
    it = s.waiting.erase(it);
  }
}

uint64_t Lookup(uint64_t voice) {
  auto it = S().voices.find(voice);
  return it == S().voices.end() ? 0 : it->second;
}

void PruneVoices() {
  State& s = S();
  for (auto it = s.voices.begin(); it != s.voices.end();)
    it = s.backend->Playing(it->second) ? std::next(it) : s.voices.erase(it);
}

}  // namespace

void Audio::Open() {
  std::string error;
  std::unique_ptr<AudioBackend> mixer = AudioMixer::Open(false, &error);
  if (!mixer) {
    Log::Write("audio: no sound device (" + error + "), the game goes on without sound");
    std::string dummyError;
    mixer = AudioMixer::Open(true, &dummyError);
  }
  if (mixer)
    SetBackend(std::move(mixer));
  else
    UseRecorder();
}

void Audio::LoadDevice() { AudioMixer::LoadLibrary(); }

void Audio::UseRecorder() { SetBackend(std::make_unique<AudioRecorder>()); }
void Audio::Close() { UseRecorder(); }
const char* Audio::BackendName() { return S().backend->name(); }
AudioBackend& Audio::backend() { return *S().backend; }
AudioRecorder* Audio::recorder() { return dynamic_cast<AudioRecorder*>(S().backend.get()); }

void Audio::ExpectClips(const std::vector<std::string>& ids) {
  State& s = S();
  for (const std::string& id : ids) {
    const int number = Number(id);
    if (s.clips[number].wav.empty()) s.clips[number].pending = true;
  }
}

bool Audio::Pending(const std::string& id) {
  auto it = S().numbers.find(id);
  return it != S().numbers.end() && S().clips[it->second].pending;
}

bool Audio::RegisterClip(const std::string& id, std::vector<uint8_t> wav) {
  State& s = S();
  auto info = AudioWav::Parse(wav);
  const int number = info ? Number(id) : -1;
  if (info) {
    // The backend may play straight from the buffer: it is loaded where it will stay (moving a
    // vector keeps its bytes in place), and the old buffer goes only after the backend let go.
    std::vector<uint8_t> old = std::move(s.clips[number].wav);
    s.clips[number] = {std::move(wav), *info, false};
    if (s.backend->Load(number, s.clips[number].wav, *info)) {
      StartWaiting(number, true);
      return true;
    }
  }
  Log::Write(info ? "audio: cannot load clip " + id
                  : "audio: clip " + id + " is not a PCM WAV buffer");
  if (auto it = s.numbers.find(id); it != s.numbers.end() && s.clips[it->second].pending) {
    s.clips[it->second].pending = false;
    StartWaiting(it->second, false);
  }
  return false;
}

bool Audio::HasClip(const std::string& id) { return S().numbers.count(id) != 0; }

double Audio::ClipSeconds(const std::string& id) {
  auto it = S().numbers.find(id);
  return it == S().numbers.end() ? 0 : S().clips[it->second].info.seconds();
}

const std::vector<uint8_t>* Audio::ClipData(const std::string& id) {
  auto it = S().numbers.find(id);
  if (it == S().numbers.end() || S().clips[it->second].pending) return nullptr;
  return &S().clips[it->second].wav;
}

uint64_t Audio::Start(const std::string& clip, float volume, bool loop, int number, bool muted) {
  State& s = S();
  auto it = s.numbers.find(clip);
  if (it == s.numbers.end()) return 0;
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (s.plays.size() >= 10000) s.plays.erase(s.plays.begin(), s.plays.begin() + 5000);
  s.plays.push_back({clip, number, volume, muted, loop});
  if (s.clips[it->second].pending) {
    const uint64_t voice = s.nextVoice++;
    s.waiting[voice] = {it->second, muted ? 0.0f : volume, loop, false};
    return voice;
  }
  if (s.voices.size() >= s.pruneAt) {
    PruneVoices();
    // With that many still sounding, sweeping again at every start would make starts quadratic.
    s.pruneAt = std::max<size_t>(256, 2 * s.voices.size());
  }
  uint64_t inner = s.backend->Start(it->second, muted ? 0.0f : volume, loop);
  if (!inner) return 0;
  uint64_t voice = s.nextVoice++;
  s.voices[voice] = inner;
  return voice;
}

bool Audio::Playing(uint64_t voice) {
  if (S().waiting.count(voice)) return true;
  uint64_t inner = Lookup(voice);
  return inner && S().backend->Playing(inner);
}

void Audio::SetVolume(uint64_t voice, float volume) {
  if (auto it = S().waiting.find(voice); it != S().waiting.end())
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
  if (uint64_t inner = Lookup(voice)) S().backend->SetVolume(inner, std::clamp(volume, 0.0f, 1.0f));
}

void Audio::SetPaused(uint64_t voice, bool paused) {
  if (auto it = S().waiting.find(voice); it != S().waiting.end()) it->second.paused = paused;
  if (uint64_t inner = Lookup(voice)) S().backend->SetPaused(inner, paused);
}

void Audio::Stop(uint64_t voice) {
  if (uint64_t inner = Lookup(voice)) S().backend->Stop(inner);
  S().voices.erase(voice);
  S().waiting.erase(voice);
}

void Audio::Settle() { S().backend->Settle(); }

uint64_t Audio::BackendVoice(uint64_t voice) { return Playing(voice) ? Lookup(voice) : 0; }

std::vector<AudioPlay> Audio::TakePlays() {
  std::vector<AudioPlay> out;
  out.swap(S().plays);
  return out;
}

const std::vector<AudioPlay>& Audio::PeekPlays() { return S().plays; }

}  // namespace engine
