/*
 * Checks AES-CBC, Base64 and MD5 helpers against fixed answers, round trips and malformed input.
 * Encrypting, decrypting and Base64 decoding return a result that carries either bytes or an error
 * text, so ok() is checked before the value is read. Cipher text is raw bytes, and Base64 makes it
 * comparable with printed answers. The key length alone picks the AES variant: 16, 24 or 32 bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/crypto.h"

namespace brelm::engine::crypto {
namespace {

// The characters are used as raw bytes, not as hex digits: 16 of them fill the one AES block an IV
// needs, and the 32 below make a 256-bit key.
constexpr char kIv[] = "abcdef9876543210";
constexpr char kKey256[] = "0123456789abcdef0123456789abcdef";

struct AesCase {
  std::string key;
  std::string plain;
  std::string base64;
};

// Cross-checked with the openssl command line (-K/-iv from the ASCII texts, -base64 -A).
TEST(Aes, KnownAnswersForEveryKeySize) {
  // Padding is added even when the text fills its blocks: the empty text gives one block, and 16
  // letters give two, which are 32 bytes or 44 Base64 characters.
  const AesCase cases[] = {
      {kKey256, "hello", "k84ZwsgylwYfVdrcQk0Uww=="},
      {kKey256, "", "eMLMKwWRGewiFRmnqG3ddw=="},
      {kKey256, std::string(16, 'A'), "tvWlnZgVgCiCNQIK0PShYiAxICA8cY+2B0wX63FllWQ="},
      {kKey256, "你好，مرحبا", "XE8GN6Ix89UOUuS6YagbLhUhuoEjMfrSVTgQ1pfAhQY="},
      {"0123456789abcdef", "hello", "rkbumbtCClkN+Jkds7bQJw=="},
      {"0123456789abcdef01234567", "hello", "659BPGK02R6t2aZ0S27TMQ=="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key.size() * 8);
    SCOPED_TRACE(c.plain);
    auto cipher = AesCbcEncrypt(c.plain, c.key, kIv);
    ASSERT_TRUE(cipher.ok()) << cipher.error;
    EXPECT_EQ(Base64Encode(*cipher), c.base64);
    // Decryption starts from the expected text and not from the cipher just made, so an error
    // shared by both directions cannot cancel out.
    auto bytes = Base64Decode(c.base64);
    ASSERT_TRUE(bytes.ok());
    auto plain = AesCbcDecrypt(*bytes, c.key, kIv);
    ASSERT_TRUE(plain.ok()) << plain.error;
    EXPECT_EQ(*plain, c.plain);
  }
}

TEST(Aes, RoundTripsBinaryAcrossBlockBoundaries) {
  std::string data;
  // One byte is added after each pass, so lengths 0 to 69 are covered, including 16, 32, 48 and
  // 64.
  for (int n = 0; n < 70; ++n) {
    auto cipher = AesCbcEncrypt(data, kKey256, kIv);
    ASSERT_TRUE(cipher.ok());
    // 15 bytes give (0 + 1) * 16 = 16, while 16 bytes give (1 + 1) * 16 = 32.
    EXPECT_EQ(cipher->size(), (data.size() / 16 + 1) * 16);  // PKCS#7 always pads
    auto plain = AesCbcDecrypt(*cipher, kKey256, kIv);
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(*plain, data);
    data += static_cast<char>(n * 37);  // includes NUL and high bytes
  }
}

TEST(Aes, RejectsBadKeysIvsAndCipherTextsWithoutLeakingKeys) {
  const std::string secret_key = "SECRETKEYSECRETKEYSECRETKEY1234";  // 31 bytes
  struct Case {
    std::string key, iv, cipher;
    bool encrypt;
  };
  // Key and IV lengths must match exactly: 31 bytes is one short of a 256-bit key, and the IV with
  // "x" added is one byte too long.
  const Case cases[] = {
      {secret_key, kIv, "", true},
      {"", kIv, "", true},
      {kKey256, "short-iv", "", true},
      {kKey256, std::string(kIv) + "x", "", true},
      {kKey256, kIv, "", false},                    // no block at all
      {kKey256, kIv, std::string(15, 'x'), false},  // not a whole block
      {secret_key, kIv, std::string(16, 'x'), false},
  };
  for (const auto& c : cases) {
    // Encrypting rows use the fixed text "data" and leave their cipher field unread.
    auto r = c.encrypt ? AesCbcEncrypt("data", c.key, c.iv) : AesCbcDecrypt(c.cipher, c.key, c.iv);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.error.find("SECRET"), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find(kIv), std::string::npos) << r.error;
  }
}

TEST(Aes, WrongKeyFailsThePaddingCheck) {
  // This key was checked with the openssl command line to give "bad decrypt".
  auto bytes = Base64Decode("k84ZwsgylwYfVdrcQk0Uww==");
  ASSERT_TRUE(bytes.ok());
  // Roughly one wrong key in 256 leaves padding that looks valid by chance, so this needs a fixed
  // key known to fail and not a random one.
  auto r = AesCbcDecrypt(*bytes, "0123456789abcdef0123456789abcdeX", kIv);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find("bad decrypt"), std::string::npos) << r.error;
  // The failure leaves nothing behind: the right key still works at once.
  EXPECT_TRUE(AesCbcDecrypt(*bytes, kKey256, kIv).ok());
}

TEST(Base64, Rfc4648VectorsBothWays) {
  // Lengths 0 to 6 meet each remainder of division by 3: one byte left over gives two pads, two
  // give one, none gives no pad.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, text] : cases) {
    EXPECT_EQ(Base64Encode(plain), text);
    auto back = Base64Decode(text);
    ASSERT_TRUE(back.ok()) << text;
    EXPECT_EQ(*back, plain);
  }
}

TEST(Base64, EncodesEveryByteOnOneLine) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  // 256 leaves remainder 1 when divided by 3, so in the second copy each byte value lands at
  // another place in its three-byte group.
  all += all;
  std::string text = Base64Encode(all);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // For 512 bytes this is 514 / 3 = 171 groups, or 684 characters, with no line break in them.
  EXPECT_EQ(text.size(), (all.size() + 2) / 3 * 4);
  auto back = Base64Decode(text);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, all);
}

TEST(Base64, StrictDecodeRejectsMalformedText) {
  using namespace std::string_literals;
  // The entries are std::string because the last one holds a NUL. Without the s suffix it would
  // end at the NUL and leave "Zm9v", which is valid.
  const std::string bad[] = {
      "Zg=",     // length not a multiple of 4
      "Zm9vY",   // same
      "Zm9v\n",  // no whitespace is skipped
      "Zm 9",    // space inside
      "Zm9-",    // URL-safe alphabet is not ours
      "Zm9_",
      "Z===",  // three pads
      "====",
      "Zg==Zm9v",  // padding in the middle
      "=Zm9",
      "Zm9v\0AAA"s,  // NUL
  };
  for (const std::string& s : bad) {
    auto r = Base64Decode(s);
    EXPECT_FALSE(r.ok()) << "accepted: " << s;
    EXPECT_FALSE(r.error.empty());
  }
}

// Digests are 32 lowercase hex digits, and empty input has a digest of its own instead of being an
// error.
TEST(Md5, HexDigests) {
  EXPECT_EQ(Md5Hex("hello"), "5d41402abc4b2a76b9719d911017c592");
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex("The quick brown fox jumps over the lazy dog"),
            "9e107d9d372bb6826bd81d3542a419d6");
}

}  // namespace
}  // namespace brelm::engine::crypto
