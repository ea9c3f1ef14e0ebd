#pragma once
// The stored record format shared by every record: compact JSON, AES-256-CBC with PKCS#7 under
// the record key and IV, Base64 text, one entry of the stored-preferences store per record.
// A value that cannot be read back is never thrown away: it is copied once under a backup key
// before anything may replace it.
#include <optional>
#include <string>
#include <string_view>

namespace brelm {

class RecordStore {
 public:
  // The build's key (32 characters) and IV (16), settings "record.key" and "record.iv".
  static std::string AesKey();
  static std::string AesIv();

  // Encrypts `json`, stores it under `key` and flushes the store. False (logged) when the text
  // could not be encrypted, the store could not be saved, or the key cannot read the stored
  // records (nothing is written over them then).
  static bool WriteJson(const std::string& key, std::string_view json, const std::string& aesKey,
                        const std::string& aesIv);

  // Keeps the unreadable `text` of `key` under a backup key (once: the same text is not copied
  // again), flushes, and logs one error line naming the key, the backup key and `why`.
  // Answers the backup key.
  static std::string KeepUnreadable(const std::string& key, const std::string& text,
                                    std::string_view why);
  // The backup key that holds `text` for `key`, or the first free one.
  static std::string BackupKeyFor(const std::string& key, const std::string& text);
  static constexpr std::string_view kBackupSuffix = "_unreadable";

  // False when `aesKey`/`aesIv` cannot be the key that wrote this store: missing or malformed
  // (a missing or broken settings file), or not the key of the store's key check entry. Records
  // that fail to decrypt then are not damaged: they are kept as they are and nothing is saved.
  static bool KeyReadsStore(const std::string& aesKey, const std::string& aesIv);
  // The one log line of a session whose records this build cannot read.
  static void TellKeyCannotRead();
  static constexpr const char* kKeyCheckKey = "RecordKeyCheck";
  static constexpr std::string_view kKeyCheckText = "brelm-record-key";
  // Tests: the session's one-time lines and tips may come again.
  static void ForgetToldForTests();

  // Tells the player, once a session, that their progress cannot be saved now (a read-only data
  // folder, a full disk). Before the home screen is up it waits; the loading end calls it again.
  static void TellIfNotSaved();
  static constexpr const char* kNotSavedTip = "无法保存进度，将在可以保存时保存";
};

}  // namespace brelm
