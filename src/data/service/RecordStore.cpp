#include "src/data/service/RecordStore.h"

#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/storage/storage.h"
#include "src/app/AESUtil.h"

namespace brelm {

// Read at each use: a service made before the settings were loaded must not keep an empty key
// (it would then never save).
std::string RecordStore::AesKey() { return engine::Settings::Get().GetString("record.key", ""); }

std::string RecordStore::AesIv() { return engine::Settings::Get().GetString("record.iv", ""); }

bool RecordStore::WriteJson(const std::string& key, std::string_view json,
                            const std::string& aesKey, const std::string& aesIv) {
  std::string error;
  std::optional<std::string> cipher = AESUtil::Encrypt(json, aesIv, aesKey, &error);
  if (!cipher) {
    engine::Log::Error("record not saved, key: " + key + " (encryption failed: " + error + ")");
    return false;
  }
  engine::Prefs::SetString(key, *cipher);
  return engine::Prefs::Save();
}

std::string RecordStore::BackupKeyFor(const std::string& key, const std::string& text) {
  std::string base = key + std::string(kBackupSuffix);
  for (int n = 1;; ++n) {
    std::string candidate = n == 1 ? base : base + std::to_string(n);
    std::optional<std::string> held = engine::Prefs::Store().FindString(candidate);
    if (!held || *held == text) return candidate;
  }
}

std::string RecordStore::KeepUnreadable(const std::string& key, const std::string& text,
                                        std::string_view why) {
  std::string backup = BackupKeyFor(key, text);
  bool copied = false;
  if (engine::Prefs::Store().FindString(backup) != text) {
    engine::Prefs::SetString(backup, text);
    copied = engine::Prefs::Save();
  }
  engine::Log::Error("stored record unreadable, key: " + key + " (" + std::string(why) +
                     "); its text is kept under " + backup + (copied ? "" : " (already there)") +
                     " and the default record is used");
  return backup;
}

}  // namespace brelm
