#pragma once
// What the SDK tells about one ad in its notices.
#include <string>

namespace brelm {

struct AdInfo {
  std::string AdUnitIdentifier;
  std::string AdFormat;  // "REWARDED", "INTER", "BANNER"
  std::string NetworkName;
  std::string NetworkPlacement;
  std::string Placement;
  std::string CreativeIdentifier;
  std::string DspName;
  double Revenue = 0;

  // The SDK's own text of the ad; leaves the unit id out, which is a build setting.
  std::string ToString() const {
    return "[AdInfo adFormat: " + AdFormat + ", networkName: " + NetworkName +
           ", networkPlacement: " + NetworkPlacement + ", creativeId: " + CreativeIdentifier +
           ", placement: " + Placement + ", revenue: " + std::to_string(Revenue) +
           ", dspName: " + DspName + "]";
  }
};

}  // namespace brelm
