/*
 * Loads the settings record and gives typed access to its fields. Get must run before the
 * properties: setters go through Put, which changes one field and saves the whole record, and
 * getters go through Read. Without a record a setter changes nothing.
 */
#include "src/data/service/SetService.h"

#include "src/app/PathUtil.h"

namespace brelm {

std::string SetService::GetCacheDataKey() const {
  return kKeyPrefix + PathUtil::LocalDataKey;
}

void SetService::Get(const std::function<void(const Set&)>& call) {
  // Read from the store on each call, replacing the record in memory.
  CacheData = GetCacheData<Set>();
  // Guarantees a record for the dereference below and stores the defaults straight away.
  if (!CacheData) ResetDefault();
  if (call) call(*CacheData);
}

void SetService::ResetDefault() {
  CacheData.emplace();
  SaveCacheData();
}

void SetService::SetPrivacy(bool v) {
  Put("SetPrivacy", &Set::Privacy, v);
}
void SetService::SetSound(bool v) {
  Put("SetSound", &Set::Sound, v);
}
void SetService::SetMusic(bool v) {
  Put("SetMusic", &Set::Music, v);
}
void SetService::SetHint(bool v) {
  Put("SetHint", &Set::Hint, v);
}
void SetService::SetNotice(bool v) {
  Put("SetNotice", &Set::Notice, v);
}
void SetService::SetName(std::string_view v) {
  // The view is copied into an owning string, so the record does not depend on the caller's
  // buffer.
  Put("SetName", &Set::Name, std::string(v));
}

void SetService::SetLanguageType(int32_t value) {
  // Logged before Put, so the request shows even when no record is loaded.
  DebugUtil::LogWarning("设置语言类型SetLanguageType:" + std::to_string(value));
  Put("SetLanguageType", &Set::LanguageType, value);
}

bool SetService::Privacy() const {
  return Read("Privacy", &Set::Privacy);
}
bool SetService::Sound() const {
  return Read("Sound", &Set::Sound);
}
bool SetService::Music() const {
  return Read("Music", &Set::Music);
}
bool SetService::Hint() const {
  return Read("Hint", &Set::Hint);
}
bool SetService::Notice() const {
  return Read("Notice", &Set::Notice);
}
std::string SetService::Name() const {
  return Read("Name", &Set::Name);
}
int32_t SetService::LanguageType() const {
  return Read("LanguageType", &Set::LanguageType);
}

}  // namespace brelm
