#pragma once
// What the SDK reports about itself once it is initialised.
#include <string>

namespace brelm {

struct SdkConfiguration {
  std::string CountryCode;
  bool IsSuccessfullyInitialized = false;
  std::string ConsentDialogState = "Unknown";

  std::string ToString() const {
    return std::string("[SdkConfiguration isSuccessfullyInitialized: ") +
           (IsSuccessfullyInitialized ? "True" : "False") + ", countryCode: " + CountryCode +
           ", consentDialogState: " + ConsentDialogState + "]";
  }
};

}  // namespace brelm
