/*
 * Declares a component that is reached through one shared accessor and must be given a unit id by
 * Init before it can load or show anything. The private handlers answer the SDK's notices, and the
 * public fields hold the state they share with Show.
 */
#pragma once
// The interstitial unit: keeps one interstitial loading (retrying with a growing delay), shows
// it on request and runs the caller's close action once it is over.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "src/shop/AdImpression.h"
#include "src/shop/ads/AdErrorInfo.h"
#include "src/shop/ads/AdInfo.h"

namespace brelm {

class MaxInters : public engine::Component {
 public:
  static constexpr const char* kName = "MaxInters";

  static MaxInters& Instace();

  std::string AdUnitId;
  int retryAttempt = 0;
  // Set by Show and emptied just before it runs, so one show runs it at most once.
  std::function<void()> callBack;
  // Receives a record for each paid impression of the current unit; while it is empty the record
  // is dropped.
  std::function<void(const AdImpression&)> ReveneCall;

  std::string TypeName() const override { return kName; }
  void OnDestroy() override;

  void Init(const std::string& unitId);
  void LoadInterstitial();
  bool CheckState() const;
  void Show(std::function<void()> call);
  void SetReveneCall(std::function<void(const AdImpression&)> call) {
    ReveneCall = std::move(call);
  }

 private:
  void OnLoaded(const std::string& unit, const AdInfo& info);
  void OnLoadFailed(const std::string& unit, const AdErrorInfo& error);
  void OnDisplayed(const std::string& unit, const AdInfo& info);
  void OnClicked(const std::string& unit, const AdInfo& info);
  void OnHidden(const std::string& unit, const AdInfo& info);
  void OnDisplayFailed(const std::string& unit, const AdErrorInfo& error, const AdInfo& info);
  void OnRevenuePaid(const std::string& unit, const AdInfo& info);
  void Unsubscribe();

  // Subscription tokens in the order Init adds them; Unsubscribe relies on that order.
  std::vector<uint64_t> tokens_;
  bool subscribed_ = false;
};

}  // namespace brelm
