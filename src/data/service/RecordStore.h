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
  // could not be encrypted or the store could not be saved.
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
};

}  // namespace brelm
