/*
 * Turns the SDK's text answers into typed values and passes them to the callbacks that ZoltAPI
 * filed beforehand. SendMessage picks the entry point by name; the entry parses its text, logs and
 * stops on a failure, and otherwise calls its slot. The slots are not emptied, so a repeated
 * answer runs the same callback again.
 */
#include "src/data/backend/ZoltApiUtil.h"

#include <charconv>
#include <exception>

#include "engine/platform/log.h"
#include "src/app/JsonUtil.h"
#include "src/data/backend/ZoltAPI.h"

namespace brelm {
namespace {

template <class T>
bool Read(const char* entry, const std::string& text, T& out) {
  // `out` is written only on success; on false the entry point returns without touching its slot.
  std::string error;
  auto parsed = JsonUtil::FormatJson<T>(text, &error);
  if (!parsed) {
    engine::Log::Error(std::string("ZoltApiUtil.") + entry +
                       ": the answer does not read: " + error);
    return false;
  }
  out = std::move(*parsed);
  return true;
}

}  // namespace

void ZoltApiUtil::Start() {
  if (gameObject() && !gameObject()->parent()) engine::DontDestroyOnLoad(gameObject());
}

void ZoltApiUtil::InitCall(const std::string& text) {
  InitDto dto;
  if (!Read("InitCall", text, dto)) return;
  if (InitAct) InitAct(dto);
}

void ZoltApiUtil::FbLoginCall(const std::string& text) {
  InitDto dto;
  if (!Read("FbLoginCall", text, dto)) return;
  if (FbLoginAct) FbLoginAct(dto);
}

void ZoltApiUtil::UserGetCall(const std::string& text) {
  auto parsed = engine::json::Parse(text);
  if (!parsed || !parsed->is_object()) {
    engine::Log::Error("ZoltApiUtil.UserGetCall: the answer is not a JSON object");
    return;
  }
  if (UGetCall) UGetCall(*parsed);
}

void ZoltApiUtil::VerCall(const std::string& text) {
  VerDto dto;
  if (!Read("VerCall", text, dto)) return;
  if (VersionCall) VersionCall(dto);
}

void ZoltApiUtil::SerialNCall(const std::string& text) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end is checked as well: "12a"
  // yields 12 and is refused, as are "+5", " 5" and a value beyond 64 bits.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
    engine::Log::Error("ZoltApiUtil.SerialNCall: the answer is not a 64-bit decimal number");
    return;
  }
  if (SerialCall) SerialCall(value);
}

// True says only that the name matched, case included; the text may still have failed to read or
// met an empty slot.
bool ZoltApiUtil::SendMessage(std::string_view method, const std::string& text) {
  if (method == "InitCall")
    InitCall(text);
  else if (method == "FbLoginCall")
    FbLoginCall(text);
  else if (method == "UserGetCall")
    UserGetCall(text);
  else if (method == "VerCall")
    VerCall(text);
  else if (method == "SerialNCall")
    SerialNCall(text);
  else {
    engine::Log::Error("ZoltApiUtil: no entry point " + std::string(method));
    return false;
  }
  return true;
}

void ZoltApiUtil::OnApplicationPause(bool pause) {
  try {
    ZoltAPI::ApplicationPause(pause);
  } catch (...) {
  }
}

}  // namespace brelm
