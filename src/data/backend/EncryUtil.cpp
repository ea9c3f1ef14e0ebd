/*
 * Wraps AES-CBC in Base64 and makes hex digests. Encrypt ciphers and then encodes; Decrypt undoes
 * this in reverse order, so it needs the same key and IV. A cipher failure returns nullopt and
 * fills the error only if the caller passed a pointer, while a failed SHA-1 gives an empty string.
 */
#include "src/data/backend/EncryUtil.h"

#include <openssl/sha.h>

#include <cctype>

#include "engine/crypto/crypto.h"

namespace brelm {
namespace crypto = engine::crypto;

std::optional<std::string> EncryUtil::Encrypt(std::string_view data, std::string_view iv,
                                              std::string_view key, std::string* error) {
  auto cipher = crypto::AesCbcEncrypt(data, key, iv);
  if (!cipher) {
    if (error) *error = cipher.error;
    return std::nullopt;
  }
  return crypto::Base64Encode(*cipher);
}

std::optional<std::string> EncryUtil::Decrypt(std::string_view data, std::string_view iv,
                                              std::string_view key, std::string* error) {
  auto bytes = crypto::Base64Decode(data);
  if (!bytes) {
    // The two prefixes tell a caller whether the text failed at decoding or at the cipher.
    if (error) *error = "not Base64: " + bytes.error;
    return std::nullopt;
  }
  auto plain = crypto::AesCbcDecrypt(*bytes, key, iv);
  if (!plain) {
    if (error) *error = "does not decrypt: " + plain.error;
    return std::nullopt;
  }
  return *plain.value;
}

std::string EncryUtil::MD5Encrypt(std::string_view data) {
  return crypto::Md5Hex(data);
}

namespace {
// The length is passed along, so zero bytes inside the data are hashed too.
std::string Sha1Hex(std::string_view data, bool upper) {
  unsigned char digest[SHA_DIGEST_LENGTH];
  if (!SHA1(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest)) return "";
  static constexpr char kLower[] = "0123456789abcdef";
  static constexpr char kUpper[] = "0123456789ABCDEF";
  const char* digits = upper ? kUpper : kLower;
  std::string out;
  out.reserve(2 * SHA_DIGEST_LENGTH);
  for (unsigned char b : digest) {
    // The high half goes first: byte 0xAF gives "af", or "AF" with upper set.
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}
}  // namespace

std::string EncryUtil::SHA1Encrypt(std::string_view data) {
  return Sha1Hex(data, true);
}

std::string EncryUtil::Sha1Signature(std::string_view content) {
  return Sha1Signature(content, "UTF-8");
}

std::string EncryUtil::Sha1Signature(std::string_view content, std::string_view encoding) {
  std::string name;
  // Dashes, underscores and case are dropped, so "UTF-8", "utf_8" and "Utf8" all compare as
  // "utf8". The cast is needed because tolower is undefined for negative char values.
  for (char c : encoding) {
    if (c != '-' && c != '_')
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (name != "utf8") return "";
  return Sha1Hex(content, false);
}

}  // namespace brelm
