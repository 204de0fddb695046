#include "engine/audio/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "engine/core/Clock.h"
#include "engine/platform/SharedLibrary.h"

namespace engine {
namespace {
constexpr int kStartChannels = 32;
// A page's sound is driven by the browser, with no thread of ours to hold.
#ifdef __EMSCRIPTEN__
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif
// Maps 0..1 to the mixer's 0..128, rounded to nearest: 0.8 gives 102.4, so 102.
int MixVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// SDL_mixer is opened when sound starts, after the first frame, not linked in: it and the
// decoders under it (about twenty libraries) took about 8 ms of every start before main.
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

struct MixerLibrary {
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_Paused) Paused = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_RegisterEffect) RegisterEffect = nullptr;
  std::string error;  // empty when every function was found
};

MixerLibrary OpenLibrary() {
  MixerLibrary m;
  SharedLibrary lib(kLibrary);
  lib.Find(m.OpenAudio, "Mix_OpenAudio");
  lib.Find(m.CloseAudio, "Mix_CloseAudio");
  lib.Find(m.QuerySpec, "Mix_QuerySpec");
  lib.Find(m.AllocateChannels, "Mix_AllocateChannels");
  lib.Find(m.QuickLoad_RAW, "Mix_QuickLoad_RAW");
  lib.Find(m.LoadWAV_RW, "Mix_LoadWAV_RW");
  lib.Find(m.FreeChunk, "Mix_FreeChunk");
  lib.Find(m.PlayChannelTimed, "Mix_PlayChannelTimed");
  lib.Find(m.Playing, "Mix_Playing");
  lib.Find(m.Volume, "Mix_Volume");
  lib.Find(m.Pause, "Mix_Pause");
  lib.Find(m.Paused, "Mix_Paused");
  lib.Find(m.Resume, "Mix_Resume");
  lib.Find(m.HaltChannel, "Mix_HaltChannel");
  lib.Find(m.RegisterEffect, "Mix_RegisterEffect");
  m.error = lib.error();
  return m;
}

const MixerLibrary& Mix() {
  // A function static is initialised once even when threads race here; the others wait. A failure
  // is kept too, so later calls don't try again.
  static const MixerLibrary library = OpenLibrary();
  return library;
}

// Runs on the device's thread with the channel's samples as they are taken: counts the bytes.
void SDLCALL CountMixed(int, void*, int len, void* mixed) {
  static_cast<std::atomic<uint64_t>*>(mixed)->fetch_add(static_cast<uint64_t>(len),
                                                        std::memory_order_relaxed);
}

}  // namespace

bool AudioMixer::LoadLibrary(std::string* error) {
  const MixerLibrary& m = Mix();
  if (!m.error.empty() && error) *error = m.error;
  return m.error.empty();
}

std::unique_ptr<AudioMixer> AudioMixer::Open(bool dummyDriver, std::string* error) {
  if (!LoadLibrary(error)) return nullptr;
  if (dummyDriver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  const int init = SDL_InitSubSystem(SDL_INIT_AUDIO);
  // The driver is chosen at init: a later Open may find a real device again.
  if (dummyDriver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (init != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  if (Mix().OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    if (error) *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<AudioMixer> mixer(new AudioMixer());
  Mix().AllocateChannels(kStartChannels);
  mixer->owner_.assign(kStartChannels, 0);
  if (const char* d = SDL_GetCurrentAudioDriver()) mixer->driver_ = d;
  Mix().QuerySpec(&mixer->rate_, &mixer->format_, &mixer->channels_);
  // SDL_mixer keeps its device id to itself; it is the one device this program has playing.
  for (SDL_AudioDeviceID id = 1; id < 64 && !mixer->device_; ++id)
    if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) mixer->device_ = id;
  return mixer;
}

AudioMixer::~AudioMixer() {
  // Closing waits for the device's thread, which must not be held then.
  Wake();
  Mix().HaltChannel(-1);
  for (Mix_Chunk* c : chunks_)
    if (c) Mix().FreeChunk(c);
  for (Track& t : tracks_)
    if (t.moved) Mix().FreeChunk(t.moved);
  Mix().CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::Load(int clip, const std::vector<uint8_t>& wav, const WavInfo& info) {
  if (clip < 0) return false;
  if (static_cast<size_t>(clip) >= chunks_.size()) chunks_.resize(clip + 1, nullptr);
  // Freeing a chunk halts its channels, so nothing plays from the buffer it came from.
  if (chunks_[clip]) Mix().FreeChunk(chunks_[clip]);
  chunks_[clip] = nullptr;
  for (size_t c = 0; c < owner_.size(); ++c)
    if (tracks_[c].clip == clip) Release(static_cast<int>(c));
  Mix_Chunk* chunk = nullptr;
  if (SameFormat(info) && info.dataOffset + info.dataBytes <= wav.size())
    // Samples as the device wants them are played from the clip's own buffer: no second copy
    // (the music alone is several megabytes).
    chunk = Mix().QuickLoad_RAW(const_cast<uint8_t*>(wav.data()) + info.dataOffset,
                                static_cast<Uint32>(info.dataBytes));
  else
    chunk = Mix().LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  if (!chunk) return false;
  chunks_[clip] = chunk;
  return true;
}

bool AudioMixer::SameFormat(const WavInfo& info) const {
  return info.sampleRate == rate_ && info.channels == channels_ && info.bitsPerSample == 16 &&
         format_ == AUDIO_S16SYS;
}

const uint8_t* AudioMixer::ClipSamples(int clip) const {
  if (clip < 0 || static_cast<size_t>(clip) >= chunks_.size() || !chunks_[clip]) return nullptr;
  return chunks_[clip]->abuf;
}

// A paused channel still counts as playing, so it is not reused. When all are busy the count
// doubles, from 32 to 64 to 128, and the first new channel is answered; at 128 the answer is -1.
int AudioMixer::FreeChannel() {
  for (size_t c = 0; c < owner_.size(); ++c)
    if (!Mix().Playing(static_cast<int>(c))) return static_cast<int>(c);
  if (owner_.size() >= kMaxChannels) return -1;
  const size_t first = owner_.size();
  owner_.resize(std::min<size_t>(owner_.size() * 2, kMaxChannels), 0);
  Mix().AllocateChannels(static_cast<int>(owner_.size()));
  return static_cast<int>(first);
}

uint64_t AudioMixer::Start(int clip, float volume, bool loop) {
  if (clip < 0 || static_cast<size_t>(clip) >= chunks_.size() || !chunks_[clip]) return 0;
  Wake();
  const int c = FreeChannel();
  if (c < 0) return 0;
  Release(c);
  // The volume goes on before the chunk so a muted voice never sounds for a moment.
  Mix().Volume(c, MixVolume(volume));
  if (!Play(c, clip, chunks_[clip], 0, loop)) return 0;
  const uint64_t voice = serial_++ << 8 | static_cast<uint64_t>(c);
  owner_[c] = voice;
  return voice;
}

// Id 773 points to channel 5 and is valid only while owner_[5] is still 773. Once serial 9 starts
// there the owner is 2309, and the old id gives -1 instead of reaching the new voice.
int AudioMixer::Channel(uint64_t voice) const {
  const int c = static_cast<int>(voice & 0xff);
  if (voice == 0 || static_cast<size_t>(c) >= owner_.size() || owner_[c] != voice) return -1;
  return Mix().Playing(c) ? c : -1;
}

bool AudioMixer::Playing(uint64_t voice) const {
  const int c = Channel(voice);
  return c >= 0 && !EndedWhileHeld(c);
}

void AudioMixer::SetVolume(uint64_t voice, float volume) {
  const int c = Channel(voice);
  if (c < 0) return;
  if (volume > 0) Wake();
  Mix().Volume(c, MixVolume(volume));
}

void AudioMixer::SetPaused(uint64_t voice, bool paused) {
  int c = Channel(voice);
  if (c < 0) return;
  if (paused) {
    // Held, it has moved on unheard until now; from here it keeps its place.
    if (asleep_) CatchUp(c, Clock::Now());
    if ((c = Channel(voice)) >= 0) Mix().Pause(c);
    return;
  }
  Wake();
  Mix().Resume(c);
}

bool AudioMixer::Play(int c, int clip, Mix_Chunk* chunk, uint32_t from, bool loop) {
  // Counting starts with the play, before the device's thread can take a sample of it.
  SDL_LockAudioDevice(device_);
  const bool played = Mix().PlayChannelTimed(c, chunk, loop ? -1 : 0, -1) >= 0;
  if (played) {
    Track& t = tracks_[c];
    t.clip = clip;
    t.loop = loop;
    t.from = from;
    t.mixed.store(0, std::memory_order_relaxed);
    t.heldAt = -1;
    Mix().RegisterEffect(c, CountMixed, nullptr, &t.mixed);
  }
  SDL_UnlockAudioDevice(device_);
  return played;
}

void AudioMixer::Release(int c) {
  Track& t = tracks_[c];
  if (t.moved) {
    // Freeing it halts the channel if it still plays from it.
    Mix().FreeChunk(t.moved);
    t.moved = nullptr;
  }
  t.clip = -1;
  t.heldAt = -1;
}

uint32_t AudioMixer::FrameBytes() const {
  return static_cast<uint32_t>(std::max(1, channels_) * (SDL_AUDIO_BITSIZE(format_) / 8));
}

uint64_t AudioMixer::Position(int c, double now) const {
  const Track& t = tracks_[c];
  uint64_t at = t.from + t.mixed.load(std::memory_order_relaxed);
  if (t.heldAt >= 0 && now > t.heldAt)
    at += static_cast<uint64_t>(std::llround((now - t.heldAt) * rate_)) * FrameBytes();
  return at;
}

bool AudioMixer::EndedWhileHeld(int c) const {
  const Track& t = tracks_[c];
  if (t.heldAt < 0 || t.loop || t.clip < 0 || !chunks_[t.clip]) return false;
  return Position(c, Clock::Now()) >= chunks_[t.clip]->alen;
}

void AudioMixer::CatchUp(int c, double now) {
  Track& t = tracks_[c];
  if (t.heldAt < 0) return;
  Mix_Chunk* whole = t.clip >= 0 ? chunks_[t.clip] : nullptr;
  const uint32_t frame = FrameBytes();
  const uint32_t length = whole ? whole->alen - whole->alen % frame : 0;
  uint64_t at = Position(c, now);
  t.heldAt = -1;
  if (!whole || length == 0 || at == t.from + t.mixed.load(std::memory_order_relaxed)) return;
  if (!t.loop && at >= length) {
    // It would have ended meanwhile.
    Mix().HaltChannel(c);
    Release(c);
    return;
  }
  at = at % length;
  at -= at % frame;
  // A chunk of our own that starts where the voice has got to. The mixer takes each later round
  // of a loop from the chunk as it is then, so once playing it is made the whole clip again.
  Mix_Chunk* moved = Mix().QuickLoad_RAW(whole->abuf + at, static_cast<Uint32>(length - at));
  if (!moved) return;
  Mix_Chunk* old = t.moved;
  const int clip = t.clip;
  if (!Play(c, clip, moved, static_cast<uint32_t>(at), t.loop)) {
    Mix().FreeChunk(moved);
    return;
  }
  moved->abuf = whole->abuf;
  moved->alen = length;
  t.moved = moved;
  if (old) Mix().FreeChunk(old);
}

void AudioMixer::Settle() {
  if (kBrowser || asleep_ || !device_) return;
  for (size_t c = 0; c < owner_.size(); ++c) {
    const int channel = static_cast<int>(c);
    if (Mix().Playing(channel) && !Mix().Paused(channel) && Mix().Volume(channel, -1) > 0) return;
  }
  // Nothing is heard: the device's thread waits on its lock. The silent voices go on by the
  // clock meanwhile and are put where they have got to when it runs again.
  SDL_LockAudioDevice(device_);
  const double now = Clock::Now();
  for (size_t c = 0; c < owner_.size(); ++c) {
    const int channel = static_cast<int>(c);
    tracks_[c].heldAt = Mix().Playing(channel) && !Mix().Paused(channel) ? now : -1;
  }
  asleep_ = true;
}

void AudioMixer::Wake() {
  if (!asleep_) return;
  const double now = Clock::Now();
  for (size_t c = 0; c < owner_.size(); ++c)
    if (Mix().Playing(static_cast<int>(c))) CatchUp(static_cast<int>(c), now);
  asleep_ = false;
  SDL_UnlockAudioDevice(device_);
}

void AudioMixer::Stop(uint64_t voice) {
  if (int c = Channel(voice); c >= 0) {
    Mix().HaltChannel(c);
    Release(c);
    owner_[c] = 0;
  }
}

int AudioMixer::ChannelVolume(uint64_t voice) const {
  int c = Channel(voice);
  // Passing -1 reads the volume without changing it.
  return c < 0 ? -1 : Mix().Volume(c, -1);
}

}  // namespace engine
