/*
 * Turns a sound number into a clip and plays it once on the audio source. PlaySound looks the clip
 * up with ClipOf and hands it to Play, which asks the throttle of SoundBase before sounding
 * anything.
 */
#include "sound/SoundManage.h"

#include <utility>

#include "data/GameConfig.h"

void SoundManage::PlaySound(int SoundId, float v, float wait) {
  Play(ClipOf(SoundId), v, wait, SoundId);
}

void SoundManage::Play(const std::string& SoundClip, float v, float wait, int SoundId) {
  // The throttle is asked before the clip is checked, so a number without a clip still opens a
  // window. With wait at 0 or below no window is opened or consulted.
  if (wait > 0 && !CheckSoundById(SoundId, wait)) return;
  if (SoundClip.empty()) return;
  if (auto* a = audio()) a->PlayOneShot(SoundClip, v, SoundId);
}

const std::string& SoundManage::ClipOf(int SoundId) const {
  static const std::string none;
  // Linked tiles vanishing use a bare 6: the constants have no name for it.
  constexpr int kVanish = 6;
  // Not static, unlike none: the pointers lead to this object's own clips.
  const std::pair<int, const std::string*> table[] = {
      {GameConfig::ButtonClip, &ButtobClip},
      {GameConfig::LightClip, &LightClip},
      {GameConfig::ClickClip, &ClickClip},
      {GameConfig::FrushClip, &FrushClip},
      {kVanish, &BombClip},
      {GameConfig::CancelClip, &CancelClip},
      {GameConfig::levelClearClip, &LevelClearClip},
      {GameConfig::GameOverClip, &GameOverClip},
      {GameConfig::HumerClip, &HumerClip},
      {GameConfig::HintClip, &HintClip},
      {GameConfig::NoMoreClip, &NoMoreClip},
      {GameConfig::CrushClip, &CrushClip},
  };
  for (const auto& [number, clip] : table)
    if (number == SoundId) return *clip;
  // A reference is returned, so the empty string has to outlive the call.
  return none;
}

const engine::MethodTable& SoundManage::Methods() {
  static const engine::MethodTable table =
      engine::MethodTable::Of<SoundManage>(&SoundBase::Methods(), {});
  return table;
}
