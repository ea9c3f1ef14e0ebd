#pragma once
// The phone side of the second back-end SDK as a device run of this build meets it: a handle of
// the SDK's class whose calls a stand-in answers from the settings, like the SDK would, by
// calling the component on "ZoltClient" by method name on the main thread (on the next frame,
// never inside the call).
//
// A handle taken on a desktop run reaches no SDK: its calls do nothing and its getters answer
// 0 or "".
//
// Settings (under "backend.client"): "sign_in" "ok" signs in as "user_id" (above 0) with
// "token"; anything else (the default "fail") answers a failed sign-in. "device_id",
// "push_token": the getters' texts. "cash_codes": an object of gift code -> list of
// {"id","num"}; each code exchanges once. "ver_code", "force_update": the version answer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "src/data/backend/GameVerParam.h"

namespace brelm {

class ZoltClientStandIn {
 public:
  static constexpr const char* kJavaClass = "com.qeld.sdk.mediation.zolt.ZoltClient";

  explicit ZoltClientStandIn(bool reachesSdk) : reaches_sdk_(reachesSdk) {}
  bool ReachesSdk() const { return reaches_sdk_; }

  void Init(const std::string& secretId, const std::string& secretKey, const std::string& store);
  void Init(const std::string& secretId, const std::string& secretKey, const std::string& store,
            const std::string& otherId);
  int64_t XId();
  std::string DerviceId();
  std::string Token();
  std::string PushToken();
  void SetUserProperty(const std::string& mapJson);
  void SetUserProperty(const std::string& key, const std::string& value);
  void SetUserProperty(const std::string& key, int32_t value);
  void SetUserProperty(const std::string& key, float value);
  void addIntProperty(const std::string& key, int32_t value);
  void addFloatProperty(const std::string& key, float value);
  void SetAccountId(const std::string& accountId);
  void CashcodeExchange(const std::string& code);
  void CheckVersion(const std::shared_ptr<GameVerParam::JavaObject>& param);
  void SerialNumber(const std::string& name, int64_t minimum);
  void UpdCounter(const std::string& name, int32_t increment);
  void GetCounter(const std::string& name);

  // How the platform hands an answer to the component on "ZoltClient": on the next frame, on
  // the main thread; an error the entry point raises is logged and goes no further.
  static void Deliver(const std::string& method, std::string text);

  // What reached the SDK (tests): the Java method names in order, the user properties, the
  // account id. Reset forgets everything the SDK holds.
  static std::vector<std::string> Calls();
  static engine::json::Json Properties();
  static std::string AccountId();
  static void Reset();

 private:
  bool reaches_sdk_;
};

}  // namespace brelm
