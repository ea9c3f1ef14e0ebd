#pragma once
// AES text encryption for stored records: CBC mode, PKCS#7 padding, key and IV taken as the
// UTF-8 bytes of their texts, cipher bytes carried as Base64. Note the order: data, iv, key.
// A failure (key not 16/24/32 bytes, IV not 16, text not Base64, padding that does not check
// out) answers nullopt, with the reason in `error` when asked. Nothing is logged.
#include <optional>
#include <string>
#include <string_view>

#include "src/app/Singleton.h"

namespace brelm {

class AESUtil : public Singleton<AESUtil> {
 public:
  static std::optional<std::string> Encrypt(std::string_view data, std::string_view iv,
                                            std::string_view key, std::string* error = nullptr);
  // The decrypted bytes as UTF-8 text; invalid sequences become U+FFFD.
  static std::optional<std::string> Decrypt(std::string_view data, std::string_view iv,
                                            std::string_view key, std::string* error = nullptr);
};

}  // namespace brelm
