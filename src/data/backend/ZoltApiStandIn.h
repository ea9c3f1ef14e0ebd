#pragma once
// The phone side of the back-end SDK as a device run of this build meets it: a stand-in that
// answers from the settings, like the SDK would, by calling the receiver "ZoltAPI" by method
// name on the main thread (on the next frame, never inside the call).
//
// Sign-in ("backend.sdk.sign_in"): "fail" (the default) answers a failed sign-in, so the game
// plays on its local records; "ok" answers a signed-in player with "backend.sdk.user_id" only
// when the setting "backend.environment" is "LOCAL", since the stand-in's ids are made up and
// must never reach the production data service; otherwise it fails, with a warning.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "src/data/backend/VerParam.h"

namespace brelm {

class ZoltApiStandIn {
 public:
  static void Init(const std::string& appId, const std::string& appKey, const std::string& store);
  static void Init();
  static void FbLogin(const std::string& token);
  static void SetFbToken(const std::string& token);
  static void SetSuperProperty(const engine::json::Json& map);
  static void Flush();
  static void UserSetOne(const engine::json::Json& map);
  static void UserGet(const std::vector<std::string>& names);
  static void SetOtherId(const std::string& id);
  static void CheckVersion(const VerParam::JavaBundle& param);
  static void SerialNumber(const std::string& name, int64_t minimum);
  // Milliseconds since 1970-01-01 UTC (the device clock stands in for the synchronised one).
  static int64_t GetSysTime();
  static void OnResume();

  // The names of the calls that reached the stand-in, in order (tests).
  static std::vector<std::string> Calls();
  static void ClearCalls();

 private:
  static void Record(const std::string& name);
  static void Answer(const std::string& method, std::string text);
};

}  // namespace brelm
