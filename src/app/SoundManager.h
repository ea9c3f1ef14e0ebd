#pragma once
// Background music and sound effects over the host's sound device: one music source, one source
// for one-shots. Clips are fetched from the asset store by address on every play (the store keeps
// what it has loaded). Window sounds pass a gate that lets one through per five fixed steps.
//
// Template type "SoundManager", field "musicLoop" (default true).
#include <memory>
#include <string>

#include "engine/assets/template.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"

namespace brelm {

class SoundManager : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kTypeName = "SoundManager";
  static constexpr const char* Path = "Assets/Music/";
  static constexpr const char* kBgMusic = "bg.mp3";
  // Fixed steps the window-sound gate stays closed after letting a sound through.
  static constexpr int kWindowGateSteps = 5;

  // The component made last (null before one exists or once it is gone).
  static SoundManager* Instance() { return instance_.Get(); }

  // Master switch for effects (CloseSound / OpenSound).
  bool SoundTypeVolume = true;
  // The window-sound gate: true = closed.
  static bool WaitSoundOnce;
  // Whether the music repeats; set up in the scene.
  bool musicLoop = true;

  std::string TypeName() const override { return kTypeName; }
  std::unique_ptr<engine::Component> Clone() const override;
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  // The two sources; null when there is no sound device (no host running, none set).
  engine::MusicSource* AudioMusic() const;
  engine::EffectSource* AudioSound() const;
  // Tests and tools: the device to play on instead of the running host's (null: the host's).
  static void UseDevice(engine::AudioDevice* device);

  // Routines: start them with engine::StartCoroutine(manager, manager->LoadPlayMusic(...)).
  engine::Routine LoadPlayMusic(std::string file);
  engine::Routine LoadPlaySound(std::string file);

  // Starts LoadPlayMusic / LoadPlaySound on this component.
  void PlayMusic(const std::string& file);
  void PlaySound(const std::string& file);
  void PlayBgMusic() { PlayMusic(kBgMusic); }

  void PlayOpenSound();
  void PlayCloseSound();
  static void SetWaitSoundOnce(bool closed) { WaitSoundOnce = closed; }

  void CloseSound();
  void OpenSound();

  void PlaySoundClick() { PlaySound("dianji_special_pop.mp3"); }
  void PlaySoundXiaoChu1() { PlaySound("xiaochu.mp3"); }
  void PlaySoundCollectItem() { PlaySound("shoujiwupin.mp3"); }
  void PlaySoundPropsChuiZiZa() { PlaySound("chuixia.mp3"); }
  void PlaySoundProps10002Train() { PlaySound("fengche.mp3"); }
  void PlaySoundProps10004Train() { PlaySound("special_powerup57.mp3"); }
  void PlaySoundWin() { PlaySound("win.mp3"); }
  void PlaySoundFail() { PlaySound("special_ powerup40.mp3"); }
  void PlaySoundGoldAnim() { PlaySound("coins_drop.mp3"); }
  void PlaySoundEnergyAnim() { PlaySound("energy_drop.mp3"); }
  void PlaySoundBuy() { PlaySound("goumai.mp3"); }
  void PlaySoundAwardAnim() { PlaySound("disappear_2.mp3"); }
  void PlaySoundOpenBox() { PlaySound("open_box.mp3"); }
  void PlaySoundAreaOpenLizi() { PlaySound("appear_2.wav"); }
  void PlaySoundBoxHint() { PlaySound("hint.mp3"); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine WindowSound(std::string file);
  static engine::AudioDevice* Device();
  static bool MusicOn();
  static bool EffectsOn();

  inline static engine::Handle<SoundManager> instance_{};
  inline static engine::AudioDevice* device_override_ = nullptr;
};

}  // namespace brelm
