/*
 * Pins down what callers see of the text helpers: the log prefix and level, the JSON form of a
 * record with its handling of null, absent and malformed input, and AES encryption to Base64 text.
 * Record and the key and IV constants are shared by the tests, and the last test chains both
 * halves, from record to JSON to cipher text and back. Failures are expected as empty results,
 * with a message in an optional error string.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "src/app/AESUtil.h"
#include "src/app/DebugUtil.h"
#include "src/app/JsonUtil.h"

namespace brelm {
namespace {

using engine::LogLevel;
using engine::ScopedLogCapture;

// The key has 32 characters and the IV 16; the swapped-argument check below depends on the two
// lengths being different.
constexpr char kKey[] = "0123456789abcdef0123456789abcdef";
constexpr char kIv[] = "abcdef9876543210";

TEST(DebugUtil, PrefixesEveryLevel) {
  ScopedLogCapture log;
  DebugUtil::Log("one");
  DebugUtil::LogWarning("abc");
  DebugUtil::LogError("");
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "测试===one");
  EXPECT_EQ(lines[0].level, LogLevel::Info);
  EXPECT_EQ(lines[1].text, "测试===abc");
  EXPECT_EQ(lines[1].level, LogLevel::Warning);
  EXPECT_EQ(lines[2].text, "测试===");
  EXPECT_EQ(lines[2].level, LogLevel::Error);
}

// BeginGrade starts at 1, not 0, so a kept default can be told from a null read as zero. PlayLevel
// is written twice: as an array, and under plLevel as the same list inside a string.
struct Record {
  int32_t LevelWinNum = 0;
  int32_t BeginGrade = 1;
  std::string LevelFailConfig;
  float GoldGift2Prob = 0;
  int64_t GoldGiftTime = 0;
  std::vector<int32_t> PlayLevel;
  // Compares the float exactly, so a round trip has to bring 0.35f back without loss.
  bool operator==(const Record&) const = default;
  BRELM_JSON_FIELDS(Record, BRELM_FIELD(LevelWinNum), BRELM_FIELD(BeginGrade),
                    BRELM_FIELD(LevelFailConfig), BRELM_FIELD(GoldGift2Prob),
                    BRELM_FIELD(GoldGiftTime), BRELM_LIST(PlayLevel, plLevel))
};

TEST(JsonUtil, RecordsRoundTripAndNullsKeepConstructorDefaults) {
  // The quotes in LevelFailConfig exercise escaping, and the time is too large for 32 bits, so a
  // narrowed field would show.
  Record r{7, 3, R"({"lv":5})", 0.35f, 1718000000123, {4, 9}};
  std::string text = JsonUtil::ToJson(r);
  EXPECT_EQ(text, R"({"LevelWinNum":7,"BeginGrade":3,"LevelFailConfig":"{\"lv\":5}",)"
                  R"("GoldGift2Prob":0.35,"GoldGiftTime":1718000000123,"PlayLevel":[4,9],)"
                  R"("plLevel":"[4,9]"})");
  EXPECT_EQ(JsonUtil::Instance().ToJson(r), text);  // through the instance, the same
  auto back = JsonUtil::FormatJson<Record>(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, r);

  auto older = JsonUtil::FormatJson<Record>(R"({"beginGrade":null,"levelwinnum":2})");
  ASSERT_TRUE(older);
  EXPECT_EQ(older->BeginGrade, 1);   // null: the default stays
  EXPECT_EQ(older->LevelWinNum, 2);  // other letter case still fills it
}

TEST(JsonUtil, GetObjectDoesNotIgnoreNulls) {
  // FormatJson leaves BeginGrade at 1 on null; here the null overwrites it with 0.
  auto r = JsonUtil::GetObject<Record>(R"({"BeginGrade":null,"LevelFailConfig":null})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->BeginGrade, 0);
  EXPECT_EQ(r->LevelFailConfig, "");
}

TEST(JsonUtil, MembersByKey) {
  const char* data = R"({"row":{"BeginGrade":4},"rows":[{"BeginGrade":5},{}],"n":3})";
  auto row = JsonUtil::GetObject<Record>(data, "row");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->BeginGrade, 4);
  EXPECT_FALSE(JsonUtil::GetObject<Record>(data, "missing"));
  EXPECT_FALSE(JsonUtil::GetObject<Record>("[1]", "row"));
  EXPECT_FALSE(JsonUtil::GetObject<Record>("{", "row"));

  auto rows = JsonUtil::GetObjects<Record>(data, "rows");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].BeginGrade, 5);
  // The second row is an empty object. It still counts as an element and carries the constructor
  // defaults.
  EXPECT_EQ(rows[1].BeginGrade, 1);
  EXPECT_TRUE(JsonUtil::GetObjects<Record>(data, "n").empty());  // not an array
  EXPECT_TRUE(JsonUtil::GetObjects<Record>(data, "missing").empty());
  EXPECT_TRUE(JsonUtil::GetObjects<Record>("{", "rows").empty());
}

TEST(JsonUtil, MalformedTextGoesBackToTheCaller) {
  std::string error;
  EXPECT_FALSE(JsonUtil::FormatJson<Record>(R"({"LevelWinNum":)", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(JsonUtil::GetObject<Record>("not json"));
}

TEST(AESUtil, TakesDataThenIvThenKey) {
  // A fixed cipher text catches a change of mode, padding or encoding, which a round trip alone
  // would let through.
  EXPECT_EQ(AESUtil::Encrypt("hello", kIv, kKey), "k84ZwsgylwYfVdrcQk0Uww==");
  EXPECT_EQ(AESUtil::Decrypt("k84ZwsgylwYfVdrcQk0Uww==", kIv, kKey), "hello");
  // Swapped, the 32-byte key is no IV: a failure, not a different cipher text.
  EXPECT_FALSE(AESUtil::Encrypt("hello", kKey, kIv));
}

TEST(AESUtil, RoundTripsTextsOfEveryKind) {
  const std::string texts[] = {"",
                               "a",
                               std::string(16, 'A'),
                               "你好，世界",
                               "مرحبا بالعالم",
                               R"({"AreaIndex":1,"AreaBoxIndex":[],"boxIndex":"[]"})"};
  for (const auto& t : texts) {
    auto cipher = AESUtil::Encrypt(t, kIv, kKey);
    ASSERT_TRUE(cipher) << t;
    // The JSON text is 49 bytes, padded to 64 and encoded as 88 characters, long enough to expose
    // an encoder that wraps its lines.
    EXPECT_EQ(cipher->find('\n'), std::string::npos);
    EXPECT_EQ(AESUtil::Decrypt(*cipher, kIv, kKey), t);
  }
  // 16 bytes make six Base64 groups of four characters, hence 24.
  EXPECT_EQ(AESUtil::Encrypt("", kIv, kKey)->size(), 24u);  // one block of padding
}

TEST(AESUtil, FailuresComeBackAsNothing) {
  struct Case {
    std::string data, iv, key;
  };
  // Differs from kKey in the last character only, so the length is accepted and decryption itself
  // has to fail.
  const std::string other_key = "0123456789abcdef0123456789abcdeX";
  const Case cases[] = {
      {"k84ZwsgylwYfVdrcQk0Uww==", kIv, other_key},  // padding check fails
      {"k84ZwsgylwYfVdrcQk0Uww", kIv, kKey},         // cut text
      {"k84Zwsgy!wYfVdrcQk0Uww==", kIv, kKey},       // not Base64
      {"", kIv, kKey},                               // nothing to decrypt
      {"k84ZwsgylwYfVdrcQk0Uww==", kIv, "short"},    // key of a wrong length
  };
  for (const auto& c : cases) {
    // Fresh for each case, so a message left by an earlier one cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(AESUtil::Decrypt(c.data, c.iv, c.key, &error)) << c.data;
    EXPECT_FALSE(error.empty());
  }
}

TEST(AESUtil, DecryptedBytesAreReadAsUtf8) {
  // FF is never valid in UTF-8 and C3 starts a two-byte sequence that is cut off. Each comes back
  // as U+FFFD, the bytes EF BF BD, so arbitrary binary data does not survive the round trip.
  auto cipher = AESUtil::Encrypt(std::string("ok\xff\xc3", 4), kIv, kKey);
  ASSERT_TRUE(cipher);
  EXPECT_EQ(AESUtil::Decrypt(*cipher, kIv, kKey), "ok\xEF\xBF\xBD\xEF\xBF\xBD");
}

// The stored form of a record: its JSON, encrypted, as Base64; reading reverses the steps.
TEST(StoredForm, RecordSurvivesJsonThenAesAndBack) {
  Record r{1, 2, "", 0.5f, 3, {1, 2, 3}};
  auto stored = AESUtil::Encrypt(JsonUtil::ToJson(r), kIv, kKey);
  ASSERT_TRUE(stored);
  auto text = AESUtil::Decrypt(*stored, kIv, kKey);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, JsonUtil::ToJson(r));
  auto back = JsonUtil::FormatJson<Record>(*text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, r);
}

}  // namespace
}  // namespace brelm
