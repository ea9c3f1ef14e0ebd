#pragma once
// AES-CBC with PKCS#7 padding, MD5 and Base64 (OpenSSL behind this header).
// Byte strings travel as std::string (binary-safe). Nothing here throws or logs, and error
// texts never contain key or IV bytes, only their lengths.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace brelm::engine::crypto {

// A value or the reason there is none.
template <class T>
struct Result {
  std::optional<T> value;
  std::string error;

  static Result Ok(T v) { return Result{std::move(v), {}}; }
  static Result Fail(std::string why) { return Result{std::nullopt, std::move(why)}; }
  bool ok() const { return value.has_value(); }
  explicit operator bool() const { return ok(); }
  const T& operator*() const { return *value; }
  const T* operator->() const { return &*value; }
};

// AES in CBC mode with PKCS#7 padding. The key must be 16, 24 or 32 bytes (AES-128/192/256,
// chosen by its length) and the IV exactly 16 bytes.
Result<std::string> AesCbcEncrypt(std::string_view plain, std::string_view key,
                                  std::string_view iv);
// Fails on a cipher text that is not a whole number of blocks or whose padding does not check
// out (a wrong key or IV nearly always ends there).
Result<std::string> AesCbcDecrypt(std::string_view cipher, std::string_view key,
                                  std::string_view iv);

// Standard alphabet, "=" padding, no line breaks.
std::string Base64Encode(std::string_view bytes);
// Strict: the length must be a multiple of 4, only the standard alphabet, and at most two "="
// at the very end. No whitespace is skipped. The empty text decodes to no bytes.
Result<std::string> Base64Decode(std::string_view text);

// MD5 digest as 32 lower-case hex digits.
std::string Md5Hex(std::string_view data);

}  // namespace brelm::engine::crypto
