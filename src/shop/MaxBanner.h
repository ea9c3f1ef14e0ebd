#pragma once
// The banner unit: created once at the bottom centre with a transparent background; the SDK
// loads and refreshes it by itself.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "src/shop/AdImpression.h"
#include "src/shop/ads/AdErrorInfo.h"
#include "src/shop/ads/AdInfo.h"
#include "src/shop/ads/AdSdk.h"

namespace brelm {

class MaxBanner : public engine::Component {
 public:
  static constexpr const char* kName = "MaxBanner";

  static MaxBanner& Instace();

  std::string AdUnitId;
  std::function<void(const AdImpression&)> ReveneCall;
  bool isLoadOk = false;

  std::string TypeName() const override { return kName; }
  void OnDestroy() override;

  // `position` is not used: the banner always sits at the bottom centre.
  void Init(const std::string& unitId, BannerPosition position);
  void Show();
  void Hide();
  void Destory();
  engine::Rect GetRect() const;
  bool CheckState() const { return isLoadOk; }
  void SetReveneCall(std::function<void(const AdImpression&)> call) {
    ReveneCall = std::move(call);
  }

 private:
  void OnLoaded(const std::string& unit, const AdInfo& info);
  void OnLoadFailed(const std::string& unit, const AdErrorInfo& error);
  void OnRevenuePaid(const std::string& unit, const AdInfo& info);
  void Unsubscribe();

  std::vector<uint64_t> tokens_;
  bool subscribed_ = false;
};

}  // namespace brelm
