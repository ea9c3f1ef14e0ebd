/*
 * Answers back-end calls locally in an editor run, and passes sign-ins and queries on to
 * ZoltApiStandIn in a device run; the mode is asked anew on each call. A call that expects an
 * answer first files its callback in a slot of the ZoltApiUtil component. On a device the answer
 * comes back later through that slot; in an editor run the callback runs before the call returns.
 * The shared state is has_receiver_, set through CreateReceiver by the sign-in calls and not
 * cleared here, so a sign-in has to come before reports and queries. SetFbToken and
 * ApplicationPause skip that gate.
 */
#include "src/data/backend/ZoltAPI.h"

#include <random>

#include "engine/core/core.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/storage/storage.h"
#include "src/app/DeviceClock.h"
#include "src/app/JsonUtil.h"
#include "src/data/backend/ZoltApiStandIn.h"
#include "src/data/backend/ZoltApiUtil.h"

namespace brelm {
namespace {
using engine::Log;
using engine::json::Json;

// The fake answer's text fields: fixed prefixes of 12, 10 and 17 characters and the user id.
constexpr const char* kFakeTokenPrefix = "fake-token-0";
constexpr const char* kFakeDidPrefix = "fake-did-0";
constexpr const char* kFakeOtherPrefix = "fake-other-token-";

// One generator, seeded on first use and kept for the whole run; the fake ids and the editor's
// serial numbers draw from the same sequence. A draw changes its state without a lock, so keep the
// callers on one thread.
std::mt19937& Rng() {
  static std::mt19937 rng(std::random_device{}());
  return rng;
}

// Returns nothing, so that a void operation can leave with `return NotReady(...)`; GetSysTimie,
// which owes a number, calls it as a statement instead.
void NotReady(std::string_view op) {
  if (ZoltAPI::debug) Log::Error(std::string("==ZOLT-TRACK==").append(op).append("==请先初始化sdk！"));
}

// The editor-run log line of a report, with `debug`.
void DeskLog(const std::string& line) {
  if (ZoltAPI::debug) Log::Info(line);
}

// A string goes into the log bare and anything else as JSON: "gold" prints gold and 3 prints 3.
// Dumping the string as well would put quotes around it.
std::string Text(const Json& v) {
  return v.is_string() ? v.get<std::string>() : engine::json::Dump(v);
}

// The stored fake sign-in under `key`; `keepAny` takes a stored answer whatever its id.
InitDto FakeAnswer(const char* key, bool keepAny) {
  InitDto dto;
  if (engine::Prefs::HasKey(key)) {
    std::string error;
    auto stored = JsonUtil::FormatJson<InitDto>(engine::Prefs::GetString(key), &error);
    // With `keepAny` false, a stored id of 0 or less fails this test and gets a new id below; with
    // it true, only a text that does not read leads to a new player.
    if (stored && (keepAny || stored->uid > 0)) return *stored;
    if (stored) {
      // The other fields of the stored answer survive; just the id and the three texts derived
      // from it are replaced below.
      dto = *stored;
    } else {
      Log::Warning(std::string("ZoltAPI: the stored fake sign-in ") + key +
                   " does not read; a new one is made");
    }
  }
  // Both bounds are inclusive and above 0, so the answer stored here passes the id test on the
  // next start. A draw of 12345 gives the token "fake-token-012345" and the did "fake-did-012345".
  dto.uid = std::uniform_int_distribution<int64_t>(10000, 9999998)(Rng());
  dto.token = kFakeTokenPrefix + std::to_string(dto.uid);
  dto.did = kFakeDidPrefix + std::to_string(dto.uid);
  dto.otherToken = kFakeOtherPrefix + std::to_string(dto.uid);
  engine::Prefs::SetString(key, JsonUtil::ToJson(dto));
  engine::Prefs::Save();
  return dto;
}

}  // namespace

ZoltApiUtil* ZoltAPI::CreateReceiver() {
  // Stays true from here on, so the flag means that a receiver was once asked for, not that its
  // object still exists. Callers that file a callback therefore come through this method again
  // instead of relying on the flag.
  has_receiver_ = true;
  engine::GameObject* obj = engine::FindObject(ZoltApiUtil::kObjectName);
  ZoltApiUtil* receiver = obj ? obj->GetComponent<ZoltApiUtil>() : nullptr;
  // Reusing the live component keeps the callbacks already filed in its other slots; a newly made
  // one starts with empty slots.
  if (receiver) return receiver;
  obj = engine::GameObject::Create(ZoltApiUtil::kObjectName);
  engine::DontDestroyOnLoad(obj);
  return obj->AddComponent<ZoltApiUtil>();
}

void ZoltAPI::SetFbToken(const std::string& token) {
  if (!engine::App::IsEditor()) ZoltApiStandIn::SetFbToken(token);
}

void ZoltAPI::Init(const std::string& appId, const std::string& appKey, InitCallback callback,
                   const std::string& store) {
  ZoltApiUtil* receiver = CreateReceiver();
  // Filled before the SDK is asked, so that the answer finds its callback. The slot takes a copy
  // because an editor run still calls `callback` below.
  receiver->InitAct = callback;
  if (!engine::App::IsEditor()) {
    ZoltApiStandIn::Init(appId, appKey, store);
    return;
  }
  InitDto dto = FakeAnswer(kInitEntry, false);
  if (callback) callback(dto);
}

void ZoltAPI::Init(InitCallback callback) {
  ZoltApiUtil* receiver = CreateReceiver();
  receiver->InitAct = callback;
  if (!engine::App::IsEditor()) {
    ZoltApiStandIn::Init();
    return;
  }
  InitDto dto = FakeAnswer(kInitEntry, true);
  if (callback) callback(dto);
}

void ZoltAPI::FbLogin(const std::string& token, InitCallback callback) {
  ZoltApiUtil* receiver = CreateReceiver();
  // The stand-in answers a Facebook sign-in through "FbLoginCall"; both slots lead to this caller.
  receiver->InitAct = callback;
  receiver->FbLoginAct = callback;
  if (!engine::App::IsEditor()) {
    ZoltApiStandIn::FbLogin(token);
    return;
  }
  // Stored under its own entry, so the Facebook player and the player of Init have separately
  // drawn ids and do not overwrite each other.
  InitDto dto = FakeAnswer(kFbInitEntry, false);
  if (callback) callback(dto);
}

void ZoltAPI::Track(std::string_view eventName, const Json& map) {
  if (!has_receiver_) return NotReady("Track");
  if (!engine::App::IsEditor()) return;
  DeskLog(std::string("==ZOLT-TRACK==eventName===:")
              .append(eventName)
              .append("-->>")
              .append(engine::json::Dump(map)));
}

void ZoltAPI::TrackAd(AD_TYPE, AD_STATE, std::string_view, int, std::string_view, float, AD_GROUP,
                      std::string_view, std::string_view) {
  if (!has_receiver_) return NotReady("TrackAd");
  if (!engine::App::IsEditor()) return;
  DeskLog("==ZOLT-TRACK==TrackAd==OK！");
}

void ZoltAPI::SetSuperProperty(const Json& map) {
  if (!has_receiver_) return NotReady("SetSuperProperty");
  if (!engine::App::IsEditor()) return ZoltApiStandIn::SetSuperProperty(map);
  DeskLog("==ZOLT-TRACK==SetSuperProperty===:" + engine::json::Dump(map));
}

void ZoltAPI::SetSuperProperty(std::string_view key, const Json& value) {
  if (!has_receiver_) return NotReady("SetSuperProperty");
  if (!engine::App::IsEditor()) {
    return ZoltApiStandIn::SetSuperProperty(Json{{std::string(key), value}});
  }
  DeskLog(std::string("==ZOLT-TRACK==SetSuperProperty===:").append(key).append(",") + Text(value));
}

void ZoltAPI::Flush() {
  if (!has_receiver_) return NotReady("Flush");
  if (!engine::App::IsEditor()) return ZoltApiStandIn::Flush();
  DeskLog("==ZOLT-TRACK==Flush===:");
}

void ZoltAPI::UserSetOne(const Json& map) {
  if (!has_receiver_) return NotReady("UserSetOne");
  if (!engine::App::IsEditor()) return ZoltApiStandIn::UserSetOne(map);
  DeskLog("==ZOLT-TRACK==UserSetOne===:" + engine::json::Dump(map));
}

void ZoltAPI::UserSetOne(std::string_view key, const Json& value) {
  if (!has_receiver_) return NotReady("UserSetOne");
  if (!engine::App::IsEditor()) return ZoltApiStandIn::UserSetOne(Json{{std::string(key), value}});
  DeskLog(std::string("==ZOLT-TRACK==UserSetOne===:").append(key).append(",") + Text(value));
}

void ZoltAPI::UserSet(const Json& map) {
  if (!has_receiver_) return NotReady("UserSet");
  if (!engine::App::IsEditor()) return;
  DeskLog("==ZOLT-TRACK==UserSet===:" + engine::json::Dump(map));
}

void ZoltAPI::UserSet(std::string_view key, const Json& value) {
  if (!has_receiver_) return NotReady("UserSet");
  if (!engine::App::IsEditor()) return;
  DeskLog(std::string("==ZOLT-TRACK==UserSet===:").append(key).append(",") + Text(value));
}

void ZoltAPI::UserAdd(std::string_view key, int value) {
  if (!has_receiver_) return NotReady("UserAdd");
  if (!engine::App::IsEditor()) return;
  DeskLog(std::string("==ZOLT-TRACK==UserAdd===:").append(key).append(",") + std::to_string(value));
}

void ZoltAPI::UserAdd(std::string_view key, float value) {
  if (!has_receiver_) return NotReady("UserAdd");
  if (!engine::App::IsEditor()) return;
  DeskLog(std::string("==ZOLT-TRACK==UserAdd===:").append(key).append(",") + Text(Json(value)));
}

void ZoltAPI::UserGet(const std::vector<std::string>& names,
                      std::function<void(const Json&)> callback) {
  if (!has_receiver_) return NotReady("UserGet");
  // The gate above proves only an earlier sign-in; this makes the receiver anew if its object has
  // gone, so that there is a slot to fill.
  ZoltApiUtil* receiver = CreateReceiver();
  receiver->UGetCall = callback;
  if (!engine::App::IsEditor()) return ZoltApiStandIn::UserGet(names);
  DeskLog("==ZOLT-TRACK==UserGet===:" + engine::json::Dump(Json(names)));
  // An editor run keeps no properties: the callback gets an empty object, without even the names
  // asked for, and must cope with absent members.
  if (callback) callback(Json::object());
}

void ZoltAPI::UserGet(const std::string& name, std::function<void(const Json&)> callback) {
  if (!has_receiver_) return NotReady("UserGet");
  ZoltApiUtil* receiver = CreateReceiver();
  receiver->UGetCall = callback;
  if (!engine::App::IsEditor()) return ZoltApiStandIn::UserGet({name});
  DeskLog("==ZOLT-TRACK==UserGet===:" + name);
  if (callback) callback(Json::object());
}

void ZoltAPI::SetOtherId(const std::string& id) {
  if (!has_receiver_) return NotReady("SetOtherId");
  if (!engine::App::IsEditor()) return ZoltApiStandIn::SetOtherId(id);
  DeskLog("==ZOLT-TRACK==SetOtherId===:" + id);
}

void ZoltAPI::CheckVersion(const VerParam& param, std::function<void(const VerDto&)> callback) {
  if (!has_receiver_) return NotReady("CheckVersion");
  ZoltApiUtil* receiver = CreateReceiver();
  receiver->VersionCall = callback;
  if (!engine::App::IsEditor()) {
    // Where no bundle is available a default-constructed one takes its place, so the SDK is asked
    // either way.
    auto bundle = param.Bundle();
    return ZoltApiStandIn::CheckVersion(bundle ? *bundle : VerParam::JavaBundle{});
  }
  // The editor's answer pairs the running version with a forced update, so a caller that acts on
  // forceUpd takes that branch in an editor run.
  VerDto dto;
  dto.version = engine::App::Version();
  dto.verCode = 15;
  dto.desc = "测试";
  dto.forceUpd = true;
  if (callback) callback(dto);
}

void ZoltAPI::SerialNumber(const std::string& name, int64_t minimum,
                           std::function<void(int64_t)> callback) {
  if (!has_receiver_) return NotReady("SerialNumber");
  ZoltApiUtil* receiver = CreateReceiver();
  receiver->SerialCall = callback;
  if (!engine::App::IsEditor()) return ZoltApiStandIn::SerialNumber(name, minimum);
  DeskLog("==ZOLT-TRACK==SerialNumber===:" + name);
  // The draw takes the minimum as 32-bit, as the SDK's own fall-back does.
  int32_t low = static_cast<int32_t>(minimum);
  // The distribution needs a lower bound that is not above the upper one. A minimum of 2000000000
  // becomes 999999998, which leaves one possible value; a minimum of 5 draws from 5 to 999999998,
  // both included.
  if (low > 999999998) low = 999999998;
  int64_t value = std::uniform_int_distribution<int32_t>(low, 999999998)(Rng());
  if (callback) callback(value);
}

// Reads a clock directly, with no callback, so a caller gets a time even before the sign-in.
int64_t ZoltAPI::GetSysTimie() {
  if (!has_receiver_) {
    NotReady("GetSysTimie");
    return DeviceClock::NowUnixMs();
  }
  if (!engine::App::IsEditor()) return ZoltApiStandIn::GetSysTime();
  return DeviceClock::NowUnixMs();
}

void ZoltAPI::ApplicationPause(bool pause) {
  try {
    Log::Info(pause ? "Application paused" : "Application resumed");
    if (!pause && !engine::App::IsEditor()) ZoltApiStandIn::OnResume();
  } catch (...) {
  }
}

}  // namespace brelm
