#pragma once
// The rewarded-video unit: keeps one video loading (retrying with a growing delay), shows it on
// request and hands the caller its result, at most once per show.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "src/shop/AdImpression.h"
#include "src/shop/ads/AdErrorInfo.h"
#include "src/shop/ads/AdInfo.h"

namespace brelm {

class MaxReward : public engine::Component {
 public:
  static constexpr const char* kName = "MaxReward";

  // The one wrapper of the run, on an object of its own kept across scene loads.
  static MaxReward& Instace();

  std::string AdUnitId;
  int retryAttempt = 0;
  std::function<void(bool)> callBack;
  std::function<void()> hidelCallBack;
  std::function<void(bool)> ChangeStateCall;
  std::function<void(const AdImpression&)> ReveneCall;

  std::string TypeName() const override { return kName; }
  void OnDestroy() override;

  void Init(const std::string& unitId);
  void LoadRewardedAd();
  bool CheckState() const;
  void Show(std::function<void(bool)> call, std::function<void()> hideCall);
  void SetChanageCall(std::function<void(bool)> call) { ChangeStateCall = std::move(call); }
  void SetReveneCall(std::function<void(const AdImpression&)> call) {
    ReveneCall = std::move(call);
  }

  // Seconds before the next load after `attempt` failures in a row: 2, 4, ... 64.
  static double RetryDelay(int attempt);

 private:
  void OnLoaded(const std::string& unit, const AdInfo& info);
  void OnLoadFailed(const std::string& unit, const AdErrorInfo& error);
  void OnDisplayed(const std::string& unit, const AdInfo& info);
  void OnClicked(const std::string& unit, const AdInfo& info);
  void OnRevenuePaid(const std::string& unit, const AdInfo& info);
  void OnHidden(const std::string& unit, const AdInfo& info);
  void OnDisplayFailed(const std::string& unit, const AdErrorInfo& error, const AdInfo& info);
  void OnReward(const std::string& unit, const AdInfo& info);
  void Unsubscribe();

  std::vector<uint64_t> tokens_;
  bool subscribed_ = false;
};

}  // namespace brelm
