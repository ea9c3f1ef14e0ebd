#pragma once
// Why a load or a show failed, as the SDK reports it.
#include <string>

namespace brelm {

struct AdErrorInfo {
  std::string Code;  // the error code's name: "NoFill", "AdNotReady", ...
  std::string Message;
  std::string AdLoadFailureInfo;
  int MediatedNetworkErrorCode = 0;
  std::string MediatedNetworkErrorMessage;

  // The failure as the wrappers log it. `unit` names the unit by its kind: the ids are build
  // settings and stay out of the log.
  std::string Describe(const std::string& unit) const {
    return unit + "===" + Code + "===" + AdLoadFailureInfo +
           "===" + std::to_string(MediatedNetworkErrorCode) + "===" + MediatedNetworkErrorMessage +
           "==" + Message;
  }
};

}  // namespace brelm
