/*
 * Encrypts and decrypts byte strings with AES-CBC, converts them to and from Base64 and hashes
 * them to hex with MD5. Both AES entry points share one routine that checks the sizes, picks the
 * cipher from the key length and runs OpenSSL's init, update and final steps in that order. The
 * Base64 pair shares one alphabet, from which the decoder's lookup table is built at compile time.
 * No state is kept between calls, and failed digest or cipher runs clear OpenSSL's error queue.
 */
#include "engine/crypto/crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <array>
#include <memory>

namespace brelm::engine::crypto {
namespace {

constexpr size_t kAesBlock = 16;

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

const EVP_CIPHER* CipherForKey(size_t key_size) {
  switch (key_size) {
    case 16:
      return EVP_aes_128_cbc();
    case 24:
      return EVP_aes_192_cbc();
    case 32:
      return EVP_aes_256_cbc();
    default:
      return nullptr;
  }
}

// One-shot cipher run; the context is released on every path by its owner.
Result<std::string> RunAes(std::string_view input, std::string_view key, std::string_view iv,
                           bool encrypt) {
  const EVP_CIPHER* cipher = CipherForKey(key.size());
  if (!cipher) {
    return Result<std::string>::Fail("AES key must be 16, 24 or 32 bytes, got " +
                                     std::to_string(key.size()));
  }
  if (iv.size() != kAesBlock) {
    return Result<std::string>::Fail("AES IV must be 16 bytes, got " + std::to_string(iv.size()));
  }
  // Padding adds at least one byte, so even an empty plain text encrypts to 16 bytes and an empty
  // cipher text can't be valid. A 20-byte input fails here too, since 20 % 16 = 4.
  if (!encrypt && (input.empty() || input.size() % kAesBlock != 0)) {
    return Result<std::string>::Fail("cipher text of " + std::to_string(input.size()) +
                                     " bytes is not a whole number of AES blocks");
  }
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return Result<std::string>::Fail("cannot create cipher context");

  auto fail = [](const char* what) {
    ERR_clear_error();  // leave no stale OpenSSL errors behind for the next caller
    return Result<std::string>::Fail(what);
  };
  // Padding is left at OpenSSL's default, which is on; the last argument but one picks the
  // direction.
  if (EVP_CipherInit_ex2(ctx.get(), cipher, reinterpret_cast<const unsigned char*>(key.data()),
                         reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0,
                         nullptr) != 1) {
    return fail("cipher set-up failed");
  }
  // Padding can add up to a whole block: 16 plain bytes become 32, while 5 become 16.
  std::string out(input.size() + kAesBlock, '\0');
  int written = 0;
  int tail = 0;
  auto* out_bytes = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), out_bytes, &written,
                       reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1) {
    return fail(encrypt ? "encryption failed" : "decryption failed");
  }
  // The final step writes behind what the update produced, hence the offset. When decrypting, it
  // is also where the padding is checked and removed.
  if (EVP_CipherFinal_ex(ctx.get(), out_bytes + written, &tail) != 1) {
    return fail(encrypt ? "encryption failed" : "bad decrypt: padding check failed");
  }
  out.resize(static_cast<size_t>(written + tail));
  return Result<std::string>::Ok(std::move(out));
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps each byte value to its 6-bit value, or to -1 outside the alphabet: 'A' gives 0, '/' gives
// 63. "=" stays -1, so the decoder must strip padding first.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return t;
}
constexpr auto kDecode = MakeDecodeTable();

}  // namespace

Result<std::string> AesCbcEncrypt(std::string_view plain, std::string_view key,
                                  std::string_view iv) {
  return RunAes(plain, key, iv, true);
}

Result<std::string> AesCbcDecrypt(std::string_view cipher, std::string_view key,
                                  std::string_view iv) {
  return RunAes(cipher, key, iv, false);
}

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  // Goes through unsigned char so that a byte such as 0xFF doesn't sign-extend and spill into its
  // neighbours' bits.
  auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes make four 6-bit indexes: 1, 2, 3 give 0, 16, 8, 3, written "AQID".
    uint32_t n = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += kAlphabet[n >> 6 & 63];
    out += kAlphabet[n & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest > 0) {
    // Missing bytes count as zero bits: a lone 'A' (0x41) gives indexes 16 and 16, so "QQ==".
    uint32_t n = byte(i) << 16 | (rest == 2 ? byte(i + 1) << 8 : 0);
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += rest == 2 ? kAlphabet[n >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

Result<std::string> Base64Decode(std::string_view text) {
  using R = Result<std::string>;
  if (text.size() % 4 != 0) {
    return R::Fail("Base64 length " + std::to_string(text.size()) + " is not a multiple of 4");
  }
  // With the length a multiple of 4, at most two trailing "=" always leave 2 or 3 characters
  // in the last group; any other "=" is caught below as a bad character.
  size_t pad = 0;
  while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  const size_t body = text.size() - pad;
  uint32_t acc = 0;
  int bits = 0;
  for (size_t k = 0; k < body; ++k) {
    int8_t v = kDecode[static_cast<unsigned char>(text[k])];
    if (v < 0) return R::Fail("Base64 text has a bad character at offset " + std::to_string(k));
    // Old bits shift out of the top of the unsigned accumulator harmlessly, as only the lowest
    // `bits` are still pending. Over a full group that count runs 6, 4, 2, 0 and three bytes come
    // out; a padded group ends with 4 or 2 bits that are dropped.
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  return R::Ok(std::move(out));
}

std::string Md5Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // A failed digest gives an empty string, which can't be mistaken for a hash because success
  // yields 32 digits.
  if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_md5(), nullptr) != 1) {
    ERR_clear_error();
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

}  // namespace brelm::engine::crypto
