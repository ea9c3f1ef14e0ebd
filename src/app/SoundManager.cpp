/*
 * Plays music and effects by fetching a clip in a coroutine, waiting until the store answers, then
 * using the sound device. Settings and sources are read after that wait, so changes made during a
 * load count. Window sounds first pass a static gate shared by every instance. Closing the sound
 * mutes the music source without stopping it and blocks effects.
 */
#include "src/app/SoundManager.h"

#include "engine/assets/assets.h"
#include "engine/host/host.h"
#include "src/app/DebugUtil.h"
#include "src/data/service/SetService.h"

namespace brelm {

bool SoundManager::WaitSoundOnce = false;

// Only per-instance fields are copied; the gate, the device override and the current instance are
// static.
std::unique_ptr<engine::Component> SoundManager::Clone() const {
  auto s = std::make_unique<SoundManager>();
  s->musicLoop = musicLoop;
  s->SoundTypeVolume = SoundTypeVolume;
  return s;
}

void SoundManager::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.Read(fields, "musicLoop", musicLoop);
}

void SoundManager::Awake() {
  instance_ = engine::Handle<SoundManager>(this);
  if (auto* m = AudioMusic()) m->SetLoop(musicLoop);
}

void SoundManager::OnDestroy() {
  // A newer component may have taken the slot already, and destroying an older one must not empty
  // it.
  if (instance_.Get() == this) instance_ = {};
}

void SoundManager::UseDevice(engine::AudioDevice* device) { device_override_ = device; }

engine::AudioDevice* SoundManager::Device() {
  if (device_override_) return device_override_;
  if (auto* host = engine::Host::Current()) return &host->audio();
  return nullptr;
}

engine::MusicSource* SoundManager::AudioMusic() const {
  auto* d = Device();
  return d ? &d->Music() : nullptr;
}

engine::EffectSource* SoundManager::AudioSound() const {
  auto* d = Device();
  return d ? &d->Effects() : nullptr;
}

bool SoundManager::MusicOn() { return SetService::Instance().Music(); }
bool SoundManager::EffectsOn() { return SetService::Instance().Sound(); }

namespace {

// The clip at `address`, or null once the store has given up (it logs the failure itself).
struct PendingClip {
  // Turns true on success and failure alike, so a waiting routine ends either way; a failed load
  // leaves clip null.
  bool done = false;
  engine::AudioClipPtr clip;
};

// The store's callbacks share ownership of the result, so it stays valid even if the waiting
// routine is gone before they run.
std::shared_ptr<PendingClip> FetchClip(const std::string& address) {
  auto pending = std::make_shared<PendingClip>();
  engine::AssetStore::Get().LoadAs<engine::AudioClipAsset>(
      "audio", address,
      [pending](std::shared_ptr<const engine::AudioClipAsset> a) {
        pending->clip = a ? a->clip : nullptr;
        pending->done = true;
      },
      [pending](const std::string&, const std::string&) { pending->done = true; });
  return pending;
}

}  // namespace

engine::Routine SoundManager::LoadPlayMusic(std::string file) {
  engine::MusicSource* music = AudioMusic();
  // Taken before the wait and compared by name afterwards: asking for the track that is already
  // set returns early instead of restarting it.
  std::string before = music && music->Clip() ? music->Clip()->Name() : std::string();
  const std::string address = Path + file;
  auto pending = FetchClip(address);
  // The frame keeps `pending` alive; the wait only looks at it.
  const PendingClip* seen = pending.get();
  engine::WaitUntil arrived{[seen] { return seen->done; }};
  co_await std::move(arrived);
  // Looked up again because the device may have changed or gone during the wait.
  music = AudioMusic();
  if (!pending->clip || !music || pending->clip->Name() == before) co_return;
  DebugUtil::LogWarning("播放背景音:" + address);
  music->SetLoop(musicLoop);
  music->Play(pending->clip);
  // With music switched off the clip still plays, at volume 0, so raising the volume is enough to
  // hear it.
  music->SetVolume(MusicOn() ? 1.f : 0.f);
}

engine::Routine SoundManager::LoadPlaySound(std::string file) {
  const std::string address = Path + file;
  auto pending = FetchClip(address);
  // The frame keeps `pending` alive; the wait only looks at it.
  const PendingClip* seen = pending.get();
  engine::WaitUntil arrived{[seen] { return seen->done; }};
  co_await std::move(arrived);
  // The switch is read now: an effect turned off while its clip loaded stays silent.
  engine::EffectSource* effects = AudioSound();
  if (!pending->clip || !effects || !EffectsOn() || !SoundTypeVolume) co_return;
  DebugUtil::LogWarning("播放音效:" + address);
  effects->PlayOneShot(pending->clip);
}

void SoundManager::PlayMusic(const std::string& file) { engine::StartCoroutine(this, LoadPlayMusic(file)); }

void SoundManager::PlaySound(const std::string& file) { engine::StartCoroutine(this, LoadPlaySound(file)); }

engine::Routine SoundManager::WindowSound(std::string file) {
  if (WaitSoundOnce) co_return;
  // The gate closes at the request, not when the clip arrives. A window sound asked for three
  // fixed steps later is dropped, not queued; after the fifth step the next one passes.
  WaitSoundOnce = true;
  PlaySound(file);
  for (int i = 0; i < kWindowGateSteps; ++i) co_await engine::WaitFixedStep{};
  WaitSoundOnce = false;
}

void SoundManager::PlayOpenSound() { engine::StartCoroutine(this, WindowSound("window_open.mp3")); }

void SoundManager::PlayCloseSound() { engine::StartCoroutine(this, WindowSound("window_close.mp3")); }

void SoundManager::CloseSound() {
  // Also silences effects whose clips are still loading, since LoadPlaySound reads this flag after
  // its wait.
  SoundTypeVolume = false;
  if (auto* m = AudioMusic()) m->SetVolume(0);
}

void SoundManager::OpenSound() {
  SoundTypeVolume = true;
  if (auto* m = AudioMusic()) {
    // The volume follows the music setting, so reopening the sound does not make switched-off
    // music audible.
    m->SetVolume(MusicOn() ? 1.f : 0.f);
    m->Play();
  }
}

}  // namespace brelm
