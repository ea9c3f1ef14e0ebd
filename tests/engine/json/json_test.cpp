/*
 * Exercises a mapper that turns C++ structs into JSON and back through the field list each struct
 * declares. A list member may have a twin, a second key holding the same list as JSON text inside
 * a string; writing emits both, and reading applies members in text order, so the later one wins.
 * Reading is lenient: a member of the wrong type is logged by its path and the rest is still read,
 * while text that is malformed or not of the expected shape gives no value at all. Captured logs
 * tell a silent skip from a reported one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "engine/platform/log.h"

namespace brelm::engine::json {
namespace {

// The second name given to BRELM_LIST is the key of the twin, so AreaBoxIndex is also written as
// "boxIndex". AreaNow starts with an element, which lets the default record show a list that is
// not empty.
struct Area {
  int32_t AreaIndex = 1;
  std::vector<int32_t> AreaBoxIndex;
  std::vector<int32_t> AreaOld;
  std::vector<int32_t> AreaNow{1};
  BRELM_JSON_FIELDS(Area, BRELM_FIELD(AreaIndex), BRELM_LIST(AreaBoxIndex, boxIndex),
                    BRELM_LIST(AreaOld, oldIndex), BRELM_LIST(AreaNow, areaCur))
};

enum class Kind : int32_t { None = 0, Text = 1, Help = 2 };

// Equality is needed by the vector and pointer comparisons in Profile and by the round-trip
// checks.
struct Item {
  int32_t PropsId = 0;
  int32_t PropsNum = 0;
  bool operator==(const Item&) const = default;
  BRELM_JSON_FIELDS(Item, BRELM_FIELD(PropsId), BRELM_FIELD(PropsNum))
};

// Has one member of each kind the mapper handles. Many defaults differ from zero, so a kept
// default (Coin 200) can be told from a value reset to the type's own (Coin 0).
struct Profile {
  int64_t uid = 0;
  std::string Name = "guest";
  int32_t Coin = 200;
  bool NoAds = false;
  float Prob = 0.25f;
  double Ratio = 0.5;
  Kind Type = Kind::Text;
  std::vector<std::string> Track;
  std::vector<Item> Bag;
  Item Best;
  std::optional<int32_t> Rank;
  std::shared_ptr<Item> Gift;
  std::map<std::string, int32_t> Counters;
  std::map<int32_t, std::string> Faces;
  // Written out because of Gift: a defaulted comparison would compare the pointers, and a parsed
  // copy has its own Item. Both must be null or both set before they are dereferenced.
  bool operator==(const Profile& o) const {
    return uid == o.uid && Name == o.Name && Coin == o.Coin && NoAds == o.NoAds && Prob == o.Prob &&
           Ratio == o.Ratio && Type == o.Type && Track == o.Track && Bag == o.Bag &&
           Best == o.Best && Rank == o.Rank && !Gift == !o.Gift && (!Gift || *Gift == *o.Gift) &&
           Counters == o.Counters && Faces == o.Faces;
  }
  // The order here is the order of the keys in the output, with each twin right behind its list.
  BRELM_JSON_FIELDS(Profile, BRELM_FIELD(uid), BRELM_FIELD(Name), BRELM_FIELD(Coin),
                    BRELM_FIELD(NoAds), BRELM_FIELD(Prob), BRELM_FIELD(Ratio), BRELM_FIELD(Type),
                    BRELM_LIST(Track, track), BRELM_LIST(Bag, bag), BRELM_FIELD(Best),
                    BRELM_FIELD(Rank), BRELM_FIELD(Gift), BRELM_FIELD(Counters), BRELM_FIELD(Faces))
};

// Two members whose names differ only in case, and a twin declared ahead of its list with a
// computed member, as the server-held records have them.
struct Chat {
  std::vector<int64_t> Reset;
  std::vector<int64_t> helpId;
  std::string stamp;
  // Twin() declares the text form by itself, which allows it to stand ahead of its list. The
  // property's getter gives an empty text and its setter adds "set:", so a test can see that the
  // setter ran. The extra parentheses keep the comma in the template arguments from splitting the
  // macro's arguments.
  BRELM_JSON_FIELDS(Chat, BRELM_LIST(Reset, reset), Twin("helpUid", &Chat::helpId),
                    BRELM_FIELD(helpId),
                    (Property<Chat, std::string>(
                        "createTime", [](const Chat&) { return std::string(); },
                        [](Chat& c, const std::string& v) { c.stamp = "set:" + v; })))
};

struct Reply {
  int32_t code = -1;
  std::string msg;
  BRELM_JSON_FIELDS(Reply, BRELM_FIELD(code), BRELM_FIELD(msg))
};
struct DataReply : Reply {
  std::string data;
  // Hides the base's list and joins it in front of the derived member. Without the join, code and
  // msg would be neither written nor read.
  static auto JsonFields() {
    return std::tuple_cat(Reply::JsonFields(), std::tuple{Field("data", &DataReply::data)});
  }
};

TEST(JsonWrite, NewEstateRecordMatchesTheStoredForm) {
  EXPECT_EQ(ToJson(Area{}),
            R"({"AreaIndex":1,"AreaBoxIndex":[],"boxIndex":"[]","AreaOld":[],"oldIndex":"[]",)"
            R"("AreaNow":[1],"areaCur":"[1]"})");
}

TEST(JsonWrite, NumbersInTheirShortestExactForm) {
  struct Case {
    std::string got, want;
  };
  // Whole floating-point values keep ".0", so 2.0f differs from the enum's plain 2. NaN and
  // infinity have no JSON form and become null. 64-bit integers are written digit for digit.
  const Case cases[] = {
      {ToJson(1.5f), "1.5"},
      {ToJson(2.0f), "2.0"},
      {ToJson(0.1f), "0.1"},  // not the widened 0.10000000149011612
      {ToJson(0.3f), "0.3"},
      {ToJson(-0.0f), "-0.0"},
      {ToJson(16777216.0f), "16777216.0"},
      {ToJson(0.1), "0.1"},
      {ToJson(2.0), "2.0"},
      {ToJson(1.0 / 3.0), "0.3333333333333333"},
      {ToJson(std::nanf("")), "null"},
      {ToJson(std::numeric_limits<double>::infinity()), "null"},
      {ToJson(int64_t{9007199254740993}), "9007199254740993"},  // 2^53 + 1, beyond a double
      {ToJson(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
      {ToJson(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
      {ToJson(Kind::Help), "2"},
      {ToJson(true), "true"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(JsonWrite, TextIsCompactUtf8WithEscapesOnlyWhereNeeded) {
  Profile p;
  p.Name = "你好 \"x\"\n\t\x01";
  std::string text = ToJson(p);
  EXPECT_NE(text.find(R"("Name":"你好 \"x\"\n\t\u0001")"), std::string::npos) << text;
  // No text in the record contains these pairs, so a match could come only from spacing between
  // tokens.
  EXPECT_EQ(text.find(": "), std::string::npos);
  EXPECT_EQ(text.find(", "), std::string::npos);

  p.Name = "bad \xff\xfe utf8";  // must not throw
  text = ToJson(p);
  // Pins down just that the valid part survives, not what the bad bytes turn into.
  EXPECT_NE(text.find("bad "), std::string::npos);
}

TEST(JsonWrite, EmptyOptionalsAreNullAndListTwinsHoldCompactText) {
  Profile p;
  // The quote is escaped once in the list and again in the twin, which is JSON inside a JSON
  // string: b\"c becomes b\\\"c.
  p.Track = {"a", "b\"c"};
  p.Bag = {{10001, 2}};
  std::string text = ToJson(p);
  EXPECT_EQ(
      text,
      R"({"uid":0,"Name":"guest","Coin":200,"NoAds":false,"Prob":0.25,"Ratio":0.5,)"
      R"("Type":1,"Track":["a","b\"c"],"track":"[\"a\",\"b\\\"c\"]",)"
      R"("Bag":[{"PropsId":10001,"PropsNum":2}],"bag":"[{\"PropsId\":10001,\"PropsNum\":2}]",)"
      R"("Best":{"PropsId":0,"PropsNum":0},"Rank":null,"Gift":null,"Counters":{},"Faces":{}})");
}

TEST(JsonRoundTrip, EveryKindOfMemberComesBackEqual) {
  Profile p;
  p.uid = std::numeric_limits<int64_t>::max();
  p.Name = "مرحبا";
  p.Coin = -7;
  p.NoAds = true;
  p.Prob = 0.7f;
  p.Ratio = 1e-300;
  p.Type = Kind::Help;
  p.Track = {"", "x"};
  p.Bag = {{10001, 3}, {10004, 1}};
  p.Best = {10002, 9};
  // A zero that is present must come back as zero and not as an empty optional.
  p.Rank = 0;
  p.Gift = std::make_shared<Item>(Item{10006, 5});
  p.Counters = {{"b", 2}, {"a", 1}};
  // JSON object keys are text, so the integer keys, the negative one included, must survive the
  // trip through strings.
  p.Faces = {{1003, "2001"}, {-1, "neg"}};
  auto back = FromJson<Profile>(ToJson(p));
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == p) << ToJson(*back);

  // A bare list works at the top level too, without a struct around it.
  auto list = FromJson<std::vector<Item>>(ToJson(p.Bag));
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, p.Bag);
}

TEST(JsonRoundTrip, DerivedRecordsCarryTheirBaseMembersFirst) {
  DataReply r;
  r.code = 0;
  r.msg = "ok";
  r.data = "[1]";
  EXPECT_EQ(ToJson(r), R"({"code":0,"msg":"ok","data":"[1]"})");
  // Keys may come in another order than declared and in another case; msg is absent and keeps its
  // default.
  auto back = FromJson<DataReply>(R"({"data":"x","CODE":101})");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->code, 101);
  EXPECT_EQ(back->msg, "");
  EXPECT_EQ(back->data, "x");
}

TEST(JsonRead, MatchesNamesExactlyThenIgnoringCaseAndSkipsNullsAndUnknowns) {
  ScopedLogCapture log;
  // Case is ignored inside nested records too ("propsid"), and the unknown "Extra" is passed over
  // without a log line.
  auto p = FromJson<Profile>(
      R"({"NAME":"a","coin":5,"Best":{"propsid":7},"Rank":null,"Gift":null,"Extra":[1,2],)"
      R"("nOaDs":true,"uid":null})");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Name, "a");
  EXPECT_EQ(p->Coin, 5);
  EXPECT_TRUE(p->NoAds);
  EXPECT_EQ(p->Best.PropsId, 7);
  EXPECT_EQ(p->uid, 0);  // null skipped: the default stays
  EXPECT_FALSE(p->Rank);
  EXPECT_EQ(p->Prob, 0.25f);  // absent: default
  EXPECT_TRUE(log.Lines().empty());

  // "reset" is the twin; "Reset" the list; "RESET" is no exact match, so the first declared.
  auto c = FromJson<Chat>(R"({"reset":"[4]","RESET":[9]})");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Reset, (std::vector<int64_t>{9}));
  // The same two entries the other way round: "RESET" sets {9} first, then the twin replaces it
  // with {4}.
  c = FromJson<Chat>(R"({"RESET":[9],"reset":"[4]"})");
  EXPECT_EQ(c->Reset, (std::vector<int64_t>{4}));
}

TEST(JsonRead, MembersApplyInTextOrderSoTheTwinBehindItsListWins) {
  // The array sets {1,2}, then the twin behind it replaces the whole list with {3}; nothing is
  // merged.
  auto a = FromJson<Area>(R"({"AreaBoxIndex":[1,2],"boxIndex":"[3]","AreaNow":[5]})");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->AreaBoxIndex, (std::vector<int32_t>{3}));
  EXPECT_EQ(a->AreaNow, (std::vector<int32_t>{5}));  // no twin: the array stands

  // A twin declared ahead of its list, as a server sends it: the later array wins.
  auto c = FromJson<Chat>(R"({"helpUid":"[1,2]","helpId":[7],"createTime":"x"})");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->helpId, (std::vector<int64_t>{7}));
  EXPECT_EQ(c->stamp, "set:x");
  // Both forms are written from the one vector, so the twin's earlier "[1,2]" is gone. createTime
  // comes from the getter and is empty although the setter stored a stamp.
  EXPECT_EQ(ToJson(*c),
            R"({"Reset":[],"reset":"[]","helpUid":"[7]","helpId":[7],"createTime":""})");
}

TEST(JsonRead, TwinTextThatHoldsNoListGivesAnEmptyList) {
  struct Case {
    const char* twin;
    std::vector<int32_t> want;
    bool logged;
  };
  // Three outcomes: text that is blank, "null" or a list is taken silently; other text empties the
  // list and is logged; a value that is not text leaves the list alone.
  const Case cases[] = {
      {R"("[3,4]")", {3, 4}, false}, {R"("[]")", {}, false},
      {R"("")", {}, false},          {R"("null")", {}, false},
      {R"("5")", {}, true},          {R"("{}")", {}, true},
      {R"("[1,")", {}, true},        {R"("[\"a\"]")", {}, true},
      {R"(7)", {9}, true},      // not a text at all: wrong type, the list keeps its value
      {R"(null)", {9}, false},  // null: skipped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.twin);
    ScopedLogCapture log;
    // The array comes first and sets {9}, so an empty result proves that the twin cleared it.
    auto a = FromJson<Area>(std::string(R"({"AreaBoxIndex":[9],"boxIndex":)") + c.twin + "}");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->AreaBoxIndex, c.want);
    EXPECT_EQ(log.Count("boxIndex") > 0, c.logged);
  }
}

TEST(JsonRead, WrongTypedMembersLogTheirNameAndKeepTheirDefault) {
  struct Case {
    const char* text;
    const char* member;  // logged path, or "" for no log
    int32_t coin;
    std::string name;
  };
  // 2147483648 is one more than an int32_t can hold. 3.0 is accepted because it is whole, 1.5 is
  // not. Where Coin is 1, that later member shows that reading went on after the bad one.
  const Case cases[] = {
      {R"({"Coin":"abc"})", "\"Coin\"", 200, "guest"},
      {R"({"Coin":1.5})", "\"Coin\"", 200, "guest"},
      {R"({"Coin":2147483648})", "\"Coin\"", 200, "guest"},
      {R"({"Coin":true})", "\"Coin\"", 200, "guest"},
      {R"({"Coin":[1]})", "\"Coin\"", 200, "guest"},
      {R"({"Coin":3.0})", "", 3, "guest"},
      {R"({"Coin":"42"})", "", 42, "guest"},  // the data service sends some numbers as text
      {R"({"Name":5,"Coin":1})", "", 1, "5"},
      {R"({"Name":{},"Coin":1})", "\"Name\"", 1, "guest"},
      {R"({"Bag":[{"PropsId":1},"x"],"Coin":1})", "\"Bag[1]\"", 1, "guest"},
      {R"({"Best":{"PropsNum":"many"},"Coin":1})", "\"Best.PropsNum\"", 1, "guest"},
      {R"({"Best":[],"Coin":1})", "\"Best\"", 1, "guest"},
      {R"({"Counters":{"a":"x"},"Coin":1})", "\"Counters.a\"", 1, "guest"},
      {R"({"Faces":{"one":"x"},"Coin":1})", "\"Faces.one\"", 1, "guest"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ScopedLogCapture log;
    auto p = FromJson<Profile>(c.text);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Coin, c.coin);
    EXPECT_EQ(p->Name, c.name);
    // Holds for the Bag row as well: its first item is good, but one bad element drops the whole
    // list.
    EXPECT_TRUE(p->Bag.empty());
    EXPECT_EQ(p->Best.PropsNum, 0);
    // An empty member text marks a row that must log nothing.
    if (*c.member) {
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_NE(log.Lines()[0].text.find(c.member), std::string::npos) << log.Lines()[0].text;
      EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    } else {
      EXPECT_TRUE(log.Lines().empty());
    }
  }
}

TEST(JsonRead, LenientScalarForms) {
  // A number stands in for the bool, and text for the enum, the float and the 64-bit integer.
  auto p = FromJson<Profile>(R"({"NoAds":1,"Type":"2","Prob":"0.5","uid":"-12","Rank":4})");
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->NoAds);
  EXPECT_EQ(p->Type, Kind::Help);
  EXPECT_EQ(p->Prob, 0.5f);
  EXPECT_EQ(p->uid, -12);
  EXPECT_EQ(p->Rank, 4);
  auto big = FromJson<Profile>(R"({"uid":9223372036854775807})");
  // A double would round this value up to 2^63, so an equal result shows that integers do not pass
  // through one.
  EXPECT_EQ(big->uid, std::numeric_limits<int64_t>::max());
}

TEST(JsonRead, NullsResetMembersWhenNotIgnored) {
  // With ignore_nulls off, null gives the type's empty value and not the struct's default: Coin
  // becomes 0, not 200.
  auto p = FromJson<Profile>(R"({"Name":null,"Coin":null,"Rank":null,"Track":null,"track":null})",
                             {.ignore_nulls = false});
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Name, "");
  EXPECT_EQ(p->Coin, 0);
  EXPECT_FALSE(p->Rank);
  auto kept = FromJson<Profile>(R"({"Name":null,"Coin":null})");
  EXPECT_EQ(kept->Name, "guest");
  EXPECT_EQ(kept->Coin, 200);
}

TEST(JsonRead, MalformedOrMisshapenTextGivesNothingAndSaysWhy) {
  // Three kinds of failure: broken syntax, valid JSON that is not an object ("[1,2]", "5",
  // "null"), and text left over after a complete object.
  const char* bad[] = {"", "{", R"({"Coin":})", "[1,2]", "5", "null", R"({"a":1}x)"};
  for (const char* text : bad) {
    // A new string for each text, so a message in it can come only from this call.
    std::string error;
    EXPECT_FALSE(FromJson<Profile>(text, {}, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  // Hand-edited tables may carry comments.
  auto p = FromJson<Profile>("{ // the player\n \"Coin\": 9 /* coins */ }");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Coin, 9);
}

}  // namespace
}  // namespace brelm::engine::json
