#pragma once
// The frame cipher and the request digests of the data service. No state: every call builds
// its own cipher or digest, so the socket's worker and the main thread use it side by side.
#include <optional>
#include <string>
#include <string_view>

#include "src/data/backend/Singleton.h"

namespace brelm {

class EncryUtil : public backend::Singleton<EncryUtil> {
 public:
  // Base64 of the AES-CBC/PKCS#7 cipher text of `data`; key and IV are the UTF-8 bytes of `key`
  // (16, 24 or 32 bytes) and `iv` (16 bytes). nullopt, with the reason in `error`, on a wrong
  // length.
  static std::optional<std::string> Encrypt(std::string_view data, std::string_view iv,
                                            std::string_view key, std::string* error = nullptr);
  // The reverse; nullopt on bad Base64, a wrong key or IV, or bad padding.
  static std::optional<std::string> Decrypt(std::string_view data, std::string_view iv,
                                            std::string_view key, std::string* error = nullptr);
  // 32 lower-case hex digits.
  static std::string MD5Encrypt(std::string_view data);
  // 40 upper-case hex digits; "" when hashing fails.
  static std::string SHA1Encrypt(std::string_view data);
  // 40 lower-case hex digits of the content's bytes; the only encoding this game knows is
  // UTF-8, and any other name gives "".
  static std::string Sha1Signature(std::string_view content);
  static std::string Sha1Signature(std::string_view content, std::string_view encoding);
};

}  // namespace brelm
