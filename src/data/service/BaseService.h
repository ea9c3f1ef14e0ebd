#pragma once
// The base of every data service: T the service, D its record (or list of records). It holds
// the record in memory (CacheData, empty until the service's load operation ran), names its
// storage entry and reads and writes it in the stored record format.
//
// T declares `static constexpr const char* kName` (its class name, for log lines) and
// `kRecordName` (the simple name of D).
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/log.h"
#include "engine/storage/storage.h"
#include "src/app/AESUtil.h"
#include "src/app/DebugUtil.h"
#include "src/app/JsonUtil.h"
#include "src/app/Singleton.h"
#include "src/data/backend/ZoltData.h"
#include "src/data/service/RecordStore.h"

namespace brelm {

template <class T, class D>
class BaseService : public Singleton<T> {
 public:
  // Reads the stored entry. nullopt when there is none or it cannot be read back (then its text
  // has been copied under a backup key and logged). Does not set CacheData.
  template <class LD>
  std::optional<LD> GetCacheData() {
    DebugUtil::Log("OnClickLevel Crash 9");
    std::string key = GetCacheDataKey();
    if (key.empty()) {
      DebugUtil::Log("");
      return std::nullopt;
    }
    std::string text = engine::Prefs::GetString(key, "");
    if (text.empty()) {
      DebugUtil::Log("OnClickLevel Crash 9-2");
      return std::nullopt;
    }
    DebugUtil::Log("OnClickLevel Crash 10");
    std::string error;
    std::optional<std::string> json = AESUtil::Decrypt(text, Iv(), Key(), &error);
    if (!json) {
      // Under a key that did not write the store the record is sound: keep it untouched.
      if (!RecordStore::KeyReadsStore(Key(), Iv()))
        RecordStore::TellKeyCannotRead();
      else
        RecordStore::KeepUnreadable(key, text, "does not decrypt: " + error);
      return std::nullopt;
    }
    DebugUtil::Log("OnClickLevel Crash 11");
    DebugUtil::Log("OnClickLevel Crash 12");
    std::optional<LD> record = JsonUtil::FormatJson<LD>(*json, &error);
    if (!record) {
      RecordStore::KeepUnreadable(key, text, "does not parse: " + error);
      return std::nullopt;
    }
    return record;
  }

  // True once the load operation has put a record in memory.
  bool IsLoaded() const { return CacheData.has_value(); }
  // Drops the record in memory; the next load reads the store again (tests, a restart in place).
  void Unload() { CacheData.reset(); }

  // The storage key: the record's prefix followed by the local data key.
  // The base default (the record type's simple name and "_") serves the services of server-held
  // data, which never store anything under it.
  virtual std::string GetCacheDataKey() const { return std::string(T::kRecordName) + "_"; }

 protected:
  BaseService() = default;
  virtual ~BaseService() = default;

  // Writes CacheData under the key and flushes the store. False when nothing was written.
  bool SaveCacheData() {
    std::string key = GetCacheDataKey();
    if (key.empty()) return false;
    if (!CacheData) {
      engine::Log::Error("local data is null, key: " + key);
      return false;
    }
    return RecordStore::WriteJson(key, JsonUtil::ToJson(*CacheData), Key(), Iv());
  }

  // The loaded record, or null after one error line naming the service and the operation.
  D* Loaded(std::string_view operation) {
    if (CacheData) return &*CacheData;
    engine::Log::Error(std::string(T::kName) + "." + std::string(operation) +
                       ": the record is not loaded yet; nothing done");
    return nullptr;
  }

  const D* Loaded(std::string_view operation) const {
    return const_cast<BaseService*>(this)->Loaded(operation);
  }

  // The push of a record sent whole: its JSON, as the store holds it before encryption.
  void PushJson(std::string_view command) {
    if (!ZoltData::Instance().CheckConnect()) {
      engine::Log::Error("服务器未链接成功");
      return;
    }
    std::string json = CacheData ? JsonUtil::ToJson(*CacheData) : std::string("null");
    ZoltData::Instance().SendJson(
        command, json, [](const CmdDto&) {}, 1);
  }

  std::string AesKey;
  std::string AesIv;
  // The key and IV, filled from the settings the first time they are there.
  const std::string& Key() {
    if (AesKey.empty()) AesKey = RecordStore::AesKey();
    return AesKey;
  }
  const std::string& Iv() {
    if (AesIv.empty()) AesIv = RecordStore::AesIv();
    return AesIv;
  }
  std::optional<D> CacheData;
};

}  // namespace brelm
