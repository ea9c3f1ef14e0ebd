/*
 * Sends requests through the shared Client and brings the answers back to callbacks held by one
 * ZoltClient component. Init has to come first: it creates Client, and until then the getters give
 * 0 or empty text and the setters do nothing. On a device a request files its success and error
 * callbacks, then calls Client; the answer enters through SendMessage, which picks the entry point
 * by name. A desktop run answers the requests at once with fixed values and leaves the slots
 * alone, except in Init. Serial-number and counter slots are emptied as they are answered, while
 * the others stay filled.
 */
#include "src/data/backend/ZoltClient.h"

#include <charconv>
#include <stdexcept>
#include <utility>

#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/settings.h"
#include "src/app/JsonUtil.h"

namespace brelm {
namespace {

bool OnDevice() { return !engine::App::IsEditor(); }

// The token must have exactly 10 characters; a setting of any other length is reported and
// replaced by the built-in one, so a wrong setting does not stop a desktop sign-in.
std::string TestToken() {
  std::string token =
      engine::Settings::Get().GetString("backend.client.test_token", ZoltClient::kTestToken);
  if (token.size() == 10) return token;
  engine::Log::Warning("ZoltClient: backend.client.test_token is not 10 characters; using \"" +
                       std::string(ZoltClient::kTestToken) + "\"");
  return ZoltClient::kTestToken;
}

template <class T>
T ReadAnswer(const char* entry, const std::string& text) {
  std::string error;
  auto parsed = JsonUtil::FormatJson<T>(text, &error);
  if (!parsed) {
    // Throws where ZoltApiUtil would log: nothing in this class catches it, so it passes through
    // SendMessage to whoever delivered the answer, and the callback slot stays as it was.
    throw std::invalid_argument(std::string("ZoltClient.") + entry +
                                ": the answer does not read: " + error);
  }
  return std::move(*parsed);
}

int64_t ReadNumber(const char* entry, const std::string& text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, value);
  // The whole text has to be the number: "42" passes, while "42 ", "+42", an empty text and a
  // value beyond 64 bits throw.
  if (text.empty() || ec != std::errc() || at != end) {
    throw std::invalid_argument(std::string("ZoltClient.") + entry + ": \"" + text +
                                "\" is not a 64-bit decimal number");
  }
  return value;
}

// Empties the slot before the callback runs, so a request made inside the callback keeps its own.
template <class F, class V>
void AnswerOnce(F& slot, const V& value) {
  if (!slot) return;
  F callback = std::move(slot);
  // A moved-from std::function is left in an unspecified state, so the slot is cleared explicitly;
  // without this the test above could let a second answer through.
  slot = nullptr;
  callback(value);
}

}  // namespace

ZoltClient* ZoltClient::Instance() {
  // A destroyed component is not handed out again. Its replacement starts with empty slots, so
  // callbacks filed on the old one are not carried over.
  if (ZoltClient* live = _ZoltClient.Get(); live && !live->IsDestroyed()) return live;
  engine::GameObject* obj = engine::GameObject::Create(kObjectName);
  engine::DontDestroyOnLoad(obj);
  ZoltClient* made = obj->AddComponent<ZoltClient>();
  _ZoltClient = made;
  return made;
}

void ZoltClient::InitCommon(InitCallback callback, ErrorCallback error,
                            const std::function<void(ZoltClientStandIn&)>& call) {
  bool device = OnDevice();
  // A desktop run answers here, before the slots and Client are set: during the first Init, a call
  // to Xid() inside the callback still gives 0. It also has to precede the move of `callback`
  // below.
  if (!device && callback) {
    zolt::InitDto dto;
    dto.uid = kTestUid;
    dto.token = TestToken();
    callback(dto);
  }
  ZoltClient* self = Instance();
  self->initComp = std::move(callback);
  self->initError = std::move(error);
  // A desktop run has no SDK behind the class: the call below goes nowhere.
  Client = std::make_shared<ZoltClientStandIn>(device);
  call(*Client);
}

void ZoltClient::Init(const std::string& secretId, const std::string& secretKey,
                      const std::string& store, InitCallback callback, ErrorCallback error) {
  // The lambda may hold its arguments by reference because InitCommon runs it before returning and
  // does not store it.
  InitCommon(std::move(callback), std::move(error),
             [&](ZoltClientStandIn& c) { c.Init(secretId, secretKey, store); });
}

void ZoltClient::Init(const std::string& secretId, const std::string& secretKey,
                      const std::string& store, const std::string& otherId, InitCallback callback,
                      ErrorCallback error) {
  InitCommon(std::move(callback), std::move(error),
             [&](ZoltClientStandIn& c) { c.Init(secretId, secretKey, store, otherId); });
}

int64_t ZoltClient::Xid() { return Client ? Client->XId() : 0; }
std::string ZoltClient::DerviceId() { return Client ? Client->DerviceId() : ""; }
std::string ZoltClient::Token() { return Client ? Client->Token() : ""; }
std::string ZoltClient::PushToken() { return Client ? Client->PushToken() : ""; }

// The map form crosses to the SDK as one JSON text, while the forms below pass key and value in
// their own types. Nothing is queued: a property set before Init is dropped, so set it after.
void ZoltClient::SetUserProperty(const engine::json::Json& map) {
  if (Client) Client->SetUserProperty(engine::json::Dump(map));
}
void ZoltClient::SetUserProperty(const std::string& key, const std::string& value) {
  if (Client) Client->SetUserProperty(key, value);
}
void ZoltClient::SetUserProperty(const std::string& key, int32_t value) {
  if (Client) Client->SetUserProperty(key, value);
}
void ZoltClient::SetUserProperty(const std::string& key, float value) {
  if (Client) Client->SetUserProperty(key, value);
}
void ZoltClient::addIntProperty(const std::string& key, int32_t value) {
  if (Client) Client->addIntProperty(key, value);
}
void ZoltClient::addFloatProperty(const std::string& key, float value) {
  if (Client) Client->addFloatProperty(key, value);
}
void ZoltClient::SetAccountId(const std::string& accountId) {
  if (Client) Client->SetAccountId(accountId);
}

void ZoltClient::CashcodeExchange(const std::string& code, CashCallback callback,
                                  ErrorCallback error) {
  if (!OnDevice()) {
    // A desktop run accepts whatever code is given and answers with a single item, built from
    // "101" and 100.
    zolt::CashCode answer;
    answer.items.push_back({"101", 100});
    if (callback) callback(answer);
    return;
  }
  // Before Init on a device the request ends here and neither callback runs; the other requests
  // below keep the same rule.
  if (!Client) return;
  ZoltClient* self = Instance();
  self->cashFinish = std::move(callback);
  self->cashError = std::move(error);
  Client->CashcodeExchange(code);
}

void ZoltClient::UpdVer(const GameVerParam& param, VersionCallback callback, ErrorCallback error) {
  if (!OnDevice()) {
    zolt::GameVer answer;
    answer.version = engine::App::Version();
    // The desktop answer is fixed apart from the version, which is the running app's own, and it
    // has the forced-update flag set.
    answer.verCode = 15;
    answer.desc = "测试";
    answer.forceUpd = true;
    if (callback) callback(answer);
    return;
  }
  if (!Client) return;
  ZoltClient* self = Instance();
  self->versionFinish = std::move(callback);
  self->versionError = std::move(error);
  Client->CheckVersion(param.JavaBundle);
}

void ZoltClient::SerialNumber(const std::string& name, int64_t minimum, NumberCallback callback,
                              ErrorCallback error) {
  if (!OnDevice()) {
    // The desktop answer is the minimum itself, so a minimum of 500 gives 500 each time, unlike
    // the random draw of ZoltAPI::SerialNumber.
    if (callback) callback(minimum);
    return;
  }
  if (!Client) return;
  ZoltClient* self = Instance();
  self->serialFinish = std::move(callback);
  self->serialError = std::move(error);
  Client->SerialNumber(name, minimum);
}

void ZoltClient::UpdCounter(const std::string& name, int32_t increment, NumberCallback callback,
                            ErrorCallback error) {
  if (!OnDevice()) {
    // The desktop keeps no count: the answer is 1 whatever the name and the increment, and
    // GetCounter gives the same.
    if (callback) callback(1);
    return;
  }
  if (!Client) return;
  ZoltClient* self = Instance();
  // UpdCounter and GetCounter share this pair of slots, and an answer carries no name to tell them
  // apart. Wait for one counter request to be answered before making the next, since a new one
  // replaces the callbacks of the last.
  self->countFinish = std::move(callback);
  self->countError = std::move(error);
  Client->UpdCounter(name, increment);
}

void ZoltClient::GetCounter(const std::string& name, NumberCallback callback, ErrorCallback error) {
  if (!OnDevice()) {
    if (callback) callback(1);
    return;
  }
  if (!Client) return;
  ZoltClient* self = Instance();
  self->countFinish = std::move(callback);
  self->countError = std::move(error);
  Client->GetCounter(name);
}

void ZoltClient::initFinish(const std::string& text) {
  // Read before the slot is looked at, so a malformed answer throws even when no callback is
  // filed.
  auto dto = ReadAnswer<zolt::InitDto>("initFinish", text);
  if (initComp) initComp(dto);
}

void ZoltClient::initFailure(const std::string& text) {
  // The failure entries hand over the SDK's text as it came, without parsing it.
  if (initError) initError(text);
}

void ZoltClient::serialNumberFinish(const std::string& text) {
  int64_t value = ReadNumber("serialNumberFinish", text);
  // Empties only the success slot; the error callback of the same request stays filed until an
  // error answer uses it or the next request replaces it.
  AnswerOnce(serialFinish, value);
}

void ZoltClient::serialNumberFailure(const std::string& text) { AnswerOnce(serialError, text); }

void ZoltClient::counterFinish(const std::string& text) {
  int64_t value = ReadNumber("counterFinish", text);
  AnswerOnce(countFinish, value);
}

void ZoltClient::counterFailure(const std::string& text) { AnswerOnce(countError, text); }

void ZoltClient::cashcodeFinish(const std::string& text) {
  auto dto = ReadAnswer<zolt::CashCode>("cashcodeFinish", text);
  if (cashFinish) cashFinish(dto);
}

void ZoltClient::cashCodeFailure(const std::string& text) {
  if (cashError) cashError(text);
}

void ZoltClient::gameverFinish(const std::string& text) {
  auto dto = ReadAnswer<zolt::GameVer>("gameverFinish", text);
  if (versionFinish) versionFinish(dto);
}

void ZoltClient::gameverFailure(const std::string& text) {
  if (versionError) versionError(text);
}

bool ZoltClient::SendMessage(std::string_view method, const std::string& text) {
  using Entry = void (ZoltClient::*)(const std::string&);
  // Maps the SDK's method names to members, built at compile time. The names are matched by exact
  // spelling, so "cashcodeFinish" and "cashCodeFailure" keep their different capitals; a new entry
  // point needs a row here to be reachable.
  static constexpr std::pair<std::string_view, Entry> kEntries[] = {
      {"initFinish", &ZoltClient::initFinish},
      {"initFailure", &ZoltClient::initFailure},
      {"serialNumberFinish", &ZoltClient::serialNumberFinish},
      {"serialNumberFailure", &ZoltClient::serialNumberFailure},
      {"counterFinish", &ZoltClient::counterFinish},
      {"counterFailure", &ZoltClient::counterFailure},
      {"cashcodeFinish", &ZoltClient::cashcodeFinish},
      {"cashCodeFailure", &ZoltClient::cashCodeFailure},
      {"gameverFinish", &ZoltClient::gameverFinish},
      {"gameverFailure", &ZoltClient::gameverFailure},
  };
  for (const auto& [name, entry] : kEntries) {
    if (name == method) {
      (this->*entry)(text);
      // True means that the entry ran to its end, with or without a callback in its slot; an
      // answer that does not read leaves by exception instead.
      return true;
    }
  }
  engine::Log::Error("ZoltClient: no entry point " + std::string(method));
  return false;
}

}  // namespace brelm
