#include "sound/SoundBase.h"

#include "engine/core/Clock.h"

void SoundBase::Start() {
  DalayTime = 0.02f;
  WaitHash = std::make_unique<std::map<int, SoundUO>>();
}

bool SoundBase::CheckSoundById(int SoundId, float WaitTime) {
  // A sound asked for before the player's first activation still gets its window.
  if (!WaitHash) WaitHash = std::make_unique<std::map<int, SoundUO>>();
  if (WaitHash->count(SoundId)) return false;
  SoundUO uo;
  uo.id = SoundId;
  uo.lastTime = static_cast<float>(engine::Clock::Now());
  uo.waitTime = WaitTime;
  (*WaitHash)[SoundId] = uo;
  if (!isRunning()) onEnterFrame("updateTime");
  return true;
}

void SoundBase::updateTime() {
  if (!WaitHash || WaitHash->empty()) {
    RemoveEnterFrame();
    return;
  }
  const double now = engine::Clock::Now();
  // A window opened at clock 0 (before the first frame) must end too, so a lastTime of 0 is not
  // read as "never played".
  for (auto it = WaitHash->begin(); it != WaitHash->end(); ++it) {
    if (now - it->second.lastTime > it->second.waitTime) {
      WaitHash->erase(it);
      return;
    }
  }
}

void SoundBase::Mute() {
  if (auto* a = audio()) a->SetMute(true);
}

void SoundBase::UnMute() {
  if (auto* a = audio()) a->SetMute(false);
}

void SoundBase::Pause() {
  if (auto* a = audio()) a->Stop();
  RemoveEnterFrame();
  if (WaitHash) WaitHash->clear();
}

void SoundBase::Resume() {
  if (auto* a = audio()) a->Play();
}

engine::AudioSource* SoundBase::audio() const {
  return sceneObject() ? gameObject().GetComponent<engine::AudioSource>() : nullptr;
}

const engine::MethodTable& SoundBase::Methods() {
  static const engine::MethodTable table = engine::MethodTable::Of<SoundBase>(
      &Sprite::Methods(),
      {{"updateTime", [](SoundBase& s, const engine::Value&) { s.updateTime(); }}});
  return table;
}
