/*
 * Turns text into the Base64 form of its AES-CBC cipher bytes and back. Decrypt undoes the steps
 * of Encrypt in reverse order, then repairs the result so that the caller gets valid UTF-8
 * whatever bytes came out. The first step that fails ends the call and supplies the reason.
 */
#include "src/app/AESUtil.h"

#include <cstdint>

#include "engine/crypto/crypto.h"

namespace brelm {
namespace {

// Length of the valid UTF-8 sequence at s[i], or 0.
size_t Utf8SequenceAt(std::string_view s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t b = byte(i);
  if (b < 0x80) return 1;
  size_t n;
  uint32_t min;
  uint32_t cp;
  if ((b & 0xE0) == 0xC0) {
    n = 2, min = 0x80, cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    n = 3, min = 0x800, cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    n = 4, min = 0x10000, cp = b & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes would be read.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // The minimum refuses overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte sequence
  // must reach. Surrogates and values past U+10FFFF are refused too.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

std::string ToValidUtf8(std::string bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    size_t n = Utf8SequenceAt(bytes, i);
    if (n == 0) break;
    i += n;
  }
  if (i == bytes.size()) return bytes;  // the usual case: nothing to repair
  std::string out(bytes, 0, i);
  while (i < bytes.size()) {
    size_t n = Utf8SequenceAt(bytes, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Only one byte is skipped per replacement, so valid text right after a bad byte survives:
      // E2 41 becomes U+FFFD followed by "A".
      ++i;
    } else {
      out.append(bytes, i, n);
      i += n;
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> AESUtil::Encrypt(std::string_view data, std::string_view iv,
                                            std::string_view key, std::string* error) {
  auto cipher = engine::crypto::AesCbcEncrypt(data, key, iv);
  if (!cipher) {
    if (error) *error = cipher.error;
    return std::nullopt;
  }
  return engine::crypto::Base64Encode(*cipher);
}

std::optional<std::string> AESUtil::Decrypt(std::string_view data, std::string_view iv,
                                            std::string_view key, std::string* error) {
  auto bytes = engine::crypto::Base64Decode(data);
  if (!bytes) {
    if (error) *error = bytes.error;
    return std::nullopt;
  }
  auto plain = engine::crypto::AesCbcDecrypt(*bytes, key, iv);
  if (!plain) {
    if (error) *error = plain.error;
    return std::nullopt;
  }
  return ToValidUtf8(std::move(*plain.value));
}

}  // namespace brelm
