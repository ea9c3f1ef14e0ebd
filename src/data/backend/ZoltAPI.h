#pragma once
// The game's one door to the back-end SDK of the phone: sign-in at start-up, the SDK's
// synchronised clock, the resume notice, and the event and user-property reports.
//
// Two modes, per call: a device run calls the SDK (here ZoltApiStandIn), whose answers come
// back by name to the receiver ZoltApiUtil on the object "ZoltAPI"; an editor run answers
// locally (a fake sign-in kept in the stored preferences, the device clock, and log lines when
// `debug` is set). Until the first Init or FbLogin has made the receiver, every reporting and
// query call does nothing but, with `debug`, log "==ZOLT-TRACK==<op>==请先初始化sdk！".
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"
#include "src/data/backend/InitDto.h"
#include "src/data/backend/VerDto.h"
#include "src/data/backend/VerParam.h"

namespace brelm {

class ZoltApiUtil;

enum class AD_TYPE { NONE = 0, BANNER = 1, INTERS = 2, VIDEO = 3 };
enum class AD_STATE { CLIKCK = 0, START = 1, END = 2, AD_REVENUE = 3 };
// The three mediated networks are numbered, not named.
enum class AD_GROUP { NONE = 0, NETWORK_1 = 1, NETWORK_2 = 2, NETWORK_3 = 3 };

class ZoltAPI {
 public:
  using InitCallback = std::function<void(const InitDto&)>;
  // The stored fake answers of an editor run.
  static constexpr const char* kInitEntry = "ZOLT_INIT_DTO";
  static constexpr const char* kFbInitEntry = "ZOLT_INIT_DTO_FB";

  static inline bool debug = false;

  static void SetDebbug(bool value) { debug = value; }
  static void SetPlatform(int) {}
  static void SetFbToken(const std::string& token);

  // Sign-in: creates the receiver if none and files the callback in InitAct. A device run asks
  // the SDK, which answers through "InitCall"; an editor run answers at once with the stored
  // fake player (made and stored on the first start, and again when its id is not above 0).
  static void Init(const std::string& appId, const std::string& appKey, InitCallback callback,
                   const std::string& store);
  // The older form: an editor run takes any stored fake answer unchanged.
  static void Init(InitCallback callback);
  static void FbLogin(const std::string& token, InitCallback callback);

  static void Track(std::string_view eventName, const engine::json::Json& map);
  static void TrackAd(AD_TYPE type, AD_STATE state, std::string_view desc, int time,
                      std::string_view currency, float revenue, AD_GROUP group,
                      std::string_view unitId, std::string_view network);
  static void SetSuperProperty(const engine::json::Json& map);
  static void SetSuperProperty(std::string_view key, const engine::json::Json& value);
  static void Flush();
  static void UserSetOne(const engine::json::Json& map);
  static void UserSetOne(std::string_view key, const engine::json::Json& value);
  static void UserSet(const engine::json::Json& map);
  static void UserSet(std::string_view key, const engine::json::Json& value);
  static void UserAdd(std::string_view key, int value);
  static void UserAdd(std::string_view key, float value);
  static void UserGet(const std::vector<std::string>& names,
                      std::function<void(const engine::json::Json&)> callback);
  static void UserGet(const std::string& name,
                      std::function<void(const engine::json::Json&)> callback);
  static void SetOtherId(const std::string& id);
  static void CheckVersion(const VerParam& param, std::function<void(const VerDto&)> callback);
  static void SerialNumber(const std::string& name, int64_t minimum,
                           std::function<void(int64_t)> callback);
  // Milliseconds since 1970-01-01 UTC: the SDK's clock on the device, the device clock here.
  static int64_t GetSysTimie();
  // Logs the pause or resume; on resume tells the SDK. Never throws.
  static void ApplicationPause(bool pause);

  // The receiver object the SDK answers through; made by the sign-in.
  static bool HasReceiver() { return has_receiver_; }
  // Makes the receiver (again, when a scene reset removed its object) and returns it.
  static ZoltApiUtil* CreateReceiver();

 private:
  static inline bool has_receiver_ = false;
};

}  // namespace brelm
