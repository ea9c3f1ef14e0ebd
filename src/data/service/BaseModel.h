#pragma once
// The base of a local-only model: T the model, D its record, kept in `localData` and stored in
// the stored record format. D declares `static constexpr const char* kTypeName`.
#include <optional>
#include <string>

#include "engine/platform/log.h"
#include "engine/storage/storage.h"
#include "src/app/AESUtil.h"
#include "src/app/DebugUtil.h"
#include "src/app/JsonUtil.h"
#include "src/app/Singleton.h"
#include "src/data/service/RecordStore.h"

namespace brelm {

template <class T, class D>
class BaseModel : public Singleton<T> {
 public:
  // Reads the stored entry into localData, runs InitData, then logs the record as a warning.
  void Init() {
    GetLocalData();
    InitData();
    if (localData) {
      DebugUtil::LogWarning(std::string(D::kTypeName) + ":" + JsonUtil::ToJson(*localData));
    }
  }
  // The record; Init runs first when none is in memory.
  const D& Data() {
    if (!localData) Init();
    if (!localData) localData.emplace();  // InitData of a model always makes one; be safe
    return *localData;
  }
  void SaveData() { SaveLocalData(); }
  // Writes a fresh default record under the key; localData is untouched.
  void SaveNewLocalData() {
    std::string key = GetLocalDataKey();
    if (key.empty()) return;
    RecordStore::WriteJson(key, JsonUtil::ToJson(D{}), Key(), Iv());
  }
  // Reads the entry again; an absent, empty or unreadable one gives the defaults (not written).
  void GetData() {
    localData.reset();
    GetLocalData();
    if (!localData) localData.emplace();
  }
  bool IsLoaded() const { return localData.has_value(); }
  void Unload() { localData.reset(); }

 protected:
  BaseModel() = default;
  virtual ~BaseModel() = default;

  virtual std::string GetLocalDataKey() const = 0;
  virtual void InitData() = 0;
  virtual void SyncServer() {}

  bool SaveLocalData() {
    std::string key = GetLocalDataKey();
    if (key.empty()) return false;
    if (!localData) {
      engine::Log::Error("local data is null, key: " + key);
      return false;
    }
    return RecordStore::WriteJson(key, JsonUtil::ToJson(*localData), Key(), Iv());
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
  std::optional<D> localData;

 private:
  void GetLocalData() {
    DebugUtil::Log("OnClickLevel Crash 9");
    std::string key = GetLocalDataKey();
    if (key.empty() || localData) {
      DebugUtil::Log("OnClickLevel Crash 9-1");
      return;
    }
    std::string text = engine::Prefs::GetString(key, "");
    if (text.empty()) {
      DebugUtil::Log("OnClickLevel Crash 9-2");
      return;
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
      return;
    }
    DebugUtil::Log("OnClickLevel Crash 11");
    std::optional<D> record = JsonUtil::FormatJson<D>(*json, &error);
    if (!record) {
      RecordStore::KeepUnreadable(key, text, "does not parse: " + error);
      return;
    }
    DebugUtil::Log("OnClickLevel Crash 12");
    localData = std::move(record);
  }
};

}  // namespace brelm
