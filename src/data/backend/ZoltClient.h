#pragma once
// The second bridge to a back-end SDK: sign-in with credentials, the SDK's ids and tokens,
// user properties and counters, gift codes, a version check and serial numbers. Nothing in the
// game calls it yet; start-up, the clock and the data service go through ZoltAPI and ZoltData.
//
// Two modes, per call: a device run calls the SDK through `Client` (taken by Init), whose
// answers come back by name to the component on the object "ZoltClient"; a desktop run answers
// at once with fixed values. Before Init every device call does nothing, the getters answering
// 0 or "".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/core.h"
#include "engine/json/json.h"
#include "src/data/backend/GameVerParam.h"
#include "src/data/backend/ZoltClientStandIn.h"
#include "src/data/backend/zolt/CashCode.h"
#include "src/data/backend/zolt/GameVer.h"
#include "src/data/backend/zolt/InitDto.h"

namespace brelm {

class ZoltClient : public engine::Component {
 public:
  static constexpr const char* kObjectName = "ZoltClient";
  // The desktop sign-in's user id, and its token when the setting "backend.client.test_token"
  // is not a text of 10 characters.
  static constexpr int64_t kTestUid = 10001;
  static constexpr const char* kTestToken = "test-token";

  using InitCallback = std::function<void(const zolt::InitDto&)>;
  using ErrorCallback = std::function<void(const std::string&)>;
  using NumberCallback = std::function<void(int64_t)>;
  using CashCallback = std::function<void(const zolt::CashCode&)>;
  using VersionCallback = std::function<void(const zolt::GameVer&)>;

  // The instance (null until Init, and again once a scene reset freed its object) and the
  // handle of the SDK's class (none until Init).
  static inline engine::Handle<ZoltClient> _ZoltClient;
  static inline std::shared_ptr<ZoltClientStandIn> Client;

  static void Init(const std::string& secretId, const std::string& secretKey,
                   const std::string& store, InitCallback callback, ErrorCallback error);
  static void Init(const std::string& secretId, const std::string& secretKey,
                   const std::string& store, const std::string& otherId, InitCallback callback,
                   ErrorCallback error);
  static int64_t Xid();
  static std::string DerviceId();
  static std::string Token();
  static std::string PushToken();
  // A map of property name -> value, passed on as its JSON text.
  static void SetUserProperty(const engine::json::Json& map);
  static void SetUserProperty(const std::string& key, const std::string& value);
  static void SetUserProperty(const std::string& key, int32_t value);
  static void SetUserProperty(const std::string& key, float value);
  static void addIntProperty(const std::string& key, int32_t value);
  static void addFloatProperty(const std::string& key, float value);
  static void SetAccountId(const std::string& accountId);
  static void CashcodeExchange(const std::string& code, CashCallback callback,
                               ErrorCallback error);
  static void UpdVer(const GameVerParam& param, VersionCallback callback, ErrorCallback error);
  static void SerialNumber(const std::string& name, int64_t minimum, NumberCallback callback,
                           ErrorCallback error);
  // UpdCounter and GetCounter share one pair of slots: a second request before the first is
  // answered takes them over.
  static void UpdCounter(const std::string& name, int32_t increment, NumberCallback callback,
                         ErrorCallback error);
  static void GetCounter(const std::string& name, NumberCallback callback, ErrorCallback error);

  std::string TypeName() const override { return "ZoltClient"; }

  // One slot pair per kind of answer, replaced by the next call of its operation. The serial
  // and counter slots are emptied by their answer; the others stay.
  InitCallback initComp;
  ErrorCallback initError;
  NumberCallback serialFinish;
  ErrorCallback serialError;
  NumberCallback countFinish;
  ErrorCallback countError;
  CashCallback cashFinish;
  ErrorCallback cashError;
  VersionCallback versionFinish;
  ErrorCallback versionError;

  // Entry points the SDK calls with one text. An answer that does not read (JSON, or a decimal
  // 64-bit number) throws std::invalid_argument and reaches no callback; an empty slot drops
  // the answer; error callbacks get the SDK's message unchanged.
  void initFinish(const std::string& text);
  void initFailure(const std::string& text);
  void serialNumberFinish(const std::string& text);
  void serialNumberFailure(const std::string& text);
  void counterFinish(const std::string& text);
  void counterFailure(const std::string& text);
  void cashcodeFinish(const std::string& text);
  void cashCodeFailure(const std::string& text);
  void gameverFinish(const std::string& text);
  void gameverFailure(const std::string& text);

  // A call by method name, as the SDK makes it; false (and an error line) for a name that is
  // not an entry point. Errors of the entry point pass through.
  bool SendMessage(std::string_view method, const std::string& text);

 private:
  // The instance, made (and kept across scene loads) when there is none.
  static ZoltClient* Instance();
  static void InitCommon(InitCallback callback, ErrorCallback error,
                         const std::function<void(ZoltClientStandIn&)>& call);
};

}  // namespace brelm
