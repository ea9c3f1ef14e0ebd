#pragma once
// One paid ad impression as the unit wrappers fill it from the SDK's notice. The field names are
// also the JSON keys, which the mediation bridge reads back.
#include <string>

#include "engine/json/json.h"
#include "src/shop/ads/AdInfo.h"

namespace brelm {

struct AdImpression {
  std::string AuctionId;
  std::string AdUnit;
  std::string Country;
  std::string Ab;
  std::string SegmentName;
  std::string Placement;
  std::string AdNetwork;     // the ad format as the SDK names it: "REWARDED", "BANNER", ...
  std::string InstanceName;  // the network that served the ad
  std::string InstanceId;
  std::string Precision;
  std::string EncryptedCPM;
  double LifetimeRevenue = 0;
  double Revenue = 0;

  // The record of one paid notice: its unit, the ad's information and the configuration's
  // country code.
  static AdImpression FromAdInfo(const std::string& unit, const AdInfo& info,
                                 const std::string& country) {
    AdImpression r;
    r.AdUnit = unit;
    r.Country = country;
    r.Placement = info.NetworkPlacement;
    r.AdNetwork = info.AdFormat;
    r.InstanceName = info.NetworkName;
    r.InstanceId = info.DspName;
    r.Revenue = info.Revenue;
    return r;
  }

  BRELM_JSON_FIELDS(AdImpression, BRELM_FIELD(AuctionId), BRELM_FIELD(AdUnit), BRELM_FIELD(Country),
                    BRELM_FIELD(Ab), BRELM_FIELD(SegmentName), BRELM_FIELD(Placement),
                    BRELM_FIELD(AdNetwork), BRELM_FIELD(InstanceName), BRELM_FIELD(InstanceId),
                    BRELM_FIELD(Precision), BRELM_FIELD(EncryptedCPM), BRELM_FIELD(LifetimeRevenue),
                    BRELM_FIELD(Revenue))
};

}  // namespace brelm
