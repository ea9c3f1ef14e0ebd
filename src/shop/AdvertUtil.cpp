#include "src/shop/AdvertUtil.h"

#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"

namespace brelm {

void AdvertUtil::Init(std::function<void()> call) {
  init_call_ = std::move(call);
  if (starting_ || initialized_) return;
  starting_ = true;
  if (engine::Settings::Get().GetString("ads.sdk_key").empty())
    engine::Log::Warning("AdvertUtil: the setting ads.sdk_key is empty");
  // The stand-in SDK answers on the main thread at the start of the next frame, as the real one
  // answers later than the call.
  engine::PostToMainThread([this] { OnSdkInitialized(); });
}

void AdvertUtil::OnSdkInitialized() {
  initialized_ = true;
  has_user_consent_ = true;
  age_restricted_ = false;
  do_not_sell_ = false;
  engine::Log::Info("AdvertUtil: ad SDK initialised");
  if (init_call_) init_call_();
}

void AdvertUtil::ShowVideo(std::function<void(bool)> done) {
  const bool watched = VideoReady;
  if (!watched) engine::Log::Warning("AdvertUtil: no rewarded video is loaded");
  // A video always ends after the call that started it.
  engine::PostToMainThread([done = std::move(done), watched] {
    if (done) done(watched);
  });
}

void AdvertUtil::IsShowAD(engine::GameObject* button) const {
  if (!button) return;
  const bool ready = CheckVideo();
  if (auto* b = button->GetComponent<engine::Button>()) b->SetInteractable(ready);
  if (auto* img = button->GetComponent<engine::Image>())
    img->color = ready ? engine::Color{1, 1, 1, 1} : engine::Color{0.55f, 0.55f, 0.55f, 1};
}

}  // namespace brelm
