#include "src/shop/AdvertUtil.h"

#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"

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

}  // namespace brelm
