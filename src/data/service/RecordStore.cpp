/*
 * Writes encrypted records to the preferences store and refuses to do so under a key that did not
 * write what is already there. A write passes the key check, plants the check entry if the store
 * has none, then encrypts, stores and flushes. Text that failed to read is copied to a backup
 * entry of its own. Two process-wide flags keep the key error and the unsaved tip to one showing
 * each.
 */
#include "src/data/service/RecordStore.h"

#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/storage/storage.h"
#include "src/app/AESUtil.h"
#include "src/app/ComUtil.h"
#include "src/app/LoadController.h"

namespace brelm {

// Read at each use: a service made before the settings were loaded must not keep an empty key
// (it would then never save).
std::string RecordStore::AesKey() { return engine::Settings::Get().GetString("record.key", ""); }

std::string RecordStore::AesIv() { return engine::Settings::Get().GetString("record.iv", ""); }

namespace {
constexpr size_t kKeyBytes = 32, kIvBytes = 16;
bool g_told_key = false;
bool g_told_not_saved = false;
}  // namespace

bool RecordStore::KeyReadsStore(const std::string& aesKey, const std::string& aesIv) {
  // Sizes come before the store lookup, so the empty strings of missing settings are refused even
  // when the store has no check entry yet.
  if (aesKey.size() != kKeyBytes || aesIv.size() != kIvBytes) return false;
  std::optional<std::string> check = engine::Prefs::Store().FindString(kKeyCheckKey);
  if (!check) return true;  // stores from before the check: every record decides for itself
  std::optional<std::string> plain = AESUtil::Decrypt(*check, aesIv, aesKey, nullptr);
  // A wrong key can by chance leave valid padding, so a decrypt that succeeds is not enough and
  // the text must match too.
  return plain && *plain == kKeyCheckText;
}

void RecordStore::ForgetToldForTests() {
  g_told_key = false;
  g_told_not_saved = false;
}

void RecordStore::TellKeyCannotRead() {
  if (g_told_key) return;
  g_told_key = true;
  engine::Log::Error(
      "the player's progress cannot be read: the stored records were written with another "
      "record key (settings record.key and record.iv are missing, malformed or different in "
      "this build); they are kept as they are and nothing is saved this session");
}

void RecordStore::TellIfNotSaved() {
  if (g_told_not_saved || !engine::Prefs::Store().WriteBlocked()) return;
  // Leaves before the flag is set, otherwise the one tip would be used up during loading.
  if (LoadController::Instance().IS_LOADING) return;  // the home screen asks again
  g_told_not_saved = true;
  ComUtil::Tips(kNotSavedTip, 2.0f);
}

bool RecordStore::WriteJson(const std::string& key, std::string_view json,
                            const std::string& aesKey, const std::string& aesIv) {
  if (!KeyReadsStore(aesKey, aesIv)) {
    TellKeyCannotRead();
    return false;
  }
  // Planted only once, and only after the key check passed; the Save below flushes it together
  // with the record.
  if (!engine::Prefs::Store().Has(kKeyCheckKey)) {
    if (auto check = AESUtil::Encrypt(kKeyCheckText, aesIv, aesKey, nullptr))
      engine::Prefs::SetString(kKeyCheckKey, *check);
  }
  std::string error;
  std::optional<std::string> cipher = AESUtil::Encrypt(json, aesIv, aesKey, &error);
  if (!cipher) {
    engine::Log::Error("record not saved, key: " + key + " (encryption failed: " + error + ")");
    return false;
  }
  engine::Prefs::SetString(key, *cipher);
  if (engine::Prefs::Save()) return true;
  TellIfNotSaved();
  return false;
}

std::string RecordStore::BackupKeyFor(const std::string& key, const std::string& text) {
  std::string base = key + std::string(kBackupSuffix);
  // For key "A" the names tried are "A_unreadable", "A_unreadable2", "A_unreadable3" and so on.
  // Damaged texts that differ therefore never overwrite each other.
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
  // A free name gives an empty optional, which differs from any text, so it takes the copy too.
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
