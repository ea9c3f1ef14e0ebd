// The stored record format: byte-exact JSON of every new player's record, the cipher and its
// round trip, reading older or damaged values.
#include <gtest/gtest.h>

#include "data_fixture.h"
#include "src/Script/Config/model/ConfigTables.h"
#include "src/Script/Config/model/ShopCnf.h"
#include "src/app/JsonUtil.h"
#include "src/data/service/RecordStore.h"

namespace brelm::testing {
namespace {

using engine::LogLevel;
using engine::ScopedLogCapture;

class RecordFormatTest : public DataTest {};

TEST_F(RecordFormatTest, NewPlayersRecordsAreStoredAsTheirExactJson) {
  LoadAllRecords();
  // Written only at their first change.
  EXPECT_FALSE(engine::Prefs::HasKey("ActivityData_"));
  EXPECT_FALSE(engine::Prefs::HasKey("HomeGiftData_"));
  ActivityService::Instance().SetIsUnlockCollect(true);
  HomeGiftService::Instance().SetRookieIndex(2);
  RecordService::Instance().SetGoldGift2Prob(0.1f);

  const std::string T = std::to_string(kNow);
  const std::string lv = std::to_string(RecordService::Instance().LevelGradeLv());
  const struct {
    const char* key;
    std::string json;
  } cases[] = {
      {"SetData_",
       R"({"Privacy":false,"Sound":true,"Music":true,"Hint":true,"Notice":true,"Name":"xxx","LanguageType":-1})"},
      {"GameUser_",
       R"({"Token":"tokn000","uid":0,"Name":"Ann","Coin":200,"Energy":5,"Star":0,"Lv":1,"CityIcon":"cn","EnglishName":"China","TeamId":0,"Badge":0,"RoadRace":0,"BrelmCup":0,"EnergyTime":-1,"FreeEnergyTime":"2024-03-01 12:10:00","IsActivePass":false,"UpBadgeWeek":0,"UpRoadRaceWeek":0,"UpBrelmCupDay":0,"NoAd":false,"lvWin":0})"},
      {"PassportData_",
       R"({"NowTime":)" + T +
           R"(,"IntervalTime":-1,"TaskOnceNum":0,"TaskNum":1,"GetIndexFree":[],"receiveFree":"[]","GetIndexPay":[],"receivePay":"[]","IsActive":false})"},
      {"AreaData_",
       R"({"AreaIndex":1,"AreaBoxIndex":[],"boxIndex":"[]","AreaOld":[],"oldIndex":"[]","AreaNow":[1],"areaCur":"[1]"})"},
      {"ActivityData_",
       R"({"IsUnlockTeam":false,"IsUnlockBrelmPlant":false,"IsUnlockPassport":false,"IsUnlockBadgeAct":false,"IsUnlockFlyAct":false,"IsUnlockCupAct":false,"IsUnlockRoad":false,"IsUnlockTreasure":false,"IsUnlockCollect":true,"IsUnlockSaveKing":false,"GuideID":0,"IsGuideBrelmPlant":false,"IsGuidePassport":false,"IsGuideBadgeAct":false,"IsGuideFlyAct":false,"IsGuideCupAct":false,"IsGuideRoad":false,"IsGuideTreasure":false,"IsGuideCollect":false,"IsGuideTeams":false,"IsGuideSaveKing":false,"IsGuideProps10003":false})"},
      {"TreasureData_", R"({"StartTime":)" + T + R"(,"GetIndex":0})"},
      {"Props_",
       R"([{"PropsId":10001,"PropsNum":3},{"PropsId":10002,"PropsNum":3},{"PropsId":10003,"PropsNum":5},{"PropsId":10004,"PropsNum":2},{"PropsId":10007,"PropsNum":1}])"},
      {"CollectData_",
       R"({"StartTime":-1,"CollectNum":0,"GetIndex":[],"receiveIndex":"[]","CollectIcon":[],"collIcon":"[]","NewAddIcon":0,"AddIconLevel":0,"ChangeIconLv":0,"ReLevelIconKey":[],"relevelIcon":"[]"})"},
      {"RecordData_",
       R"({"IsOpenRandom":false,"LevelFailNum":0,"LevelFailOrExitNum":0,"LevelWinContinue":0,"LevelWinNum":0,"BeginGrade":1,"LevelGrade":1,"LevelGradeLv":)" +
           lv +
           R"(,"PlayLevel":[],"plLevel":"[]","LevelFailConfig":"","GoldGiftTime":0,"GoldGift2Prob":0.1,"EnergyGiftTime":0,"EnergyGift1Prob":0.0,"KingGiftTime":0,"KingGiftPopNum":0})"},
      {"AchievementData_",
       R"({"EveryEnterNum":0,"UserDayNum":0,"RegistTime":0,"DayTime":0,"RegistVersion":"","SyncVersion":"","PlayTime":0,"ToDayInterval":0,"OnlineLastTime":0,"ResetRecord":[],"resetRecord":"[]","EveryDayADNum":[],"everyDayADNum":"[]","SignIndex":[],"signIndex":"[]","UnlockAreaRecord":[],"unlockAreaRecord":"[]","BuyIndexRecord":[],"buyIndexRecord":"[]","EveryOnlineTime":[],"everyOnlineTime":"[]","OnceTrack":[],"onceTrack":"[]","DayOnceTrack":[],"dayOnceTrack":"[]","EveryTrackNum":[],"everyTrackNum":"[]","AllSendIncome":0.0,"SendIncome":0.0})"},
      {"HomeGiftData_",
       R"({"buyWeekTime":0,"rookieIndex":2,"rookieFirst":false,"rookieTime":0,"specialOfferTime":0,"specialOfferCloseTime":0})"},
      {"SaveKingData_", R"({"ToDayCount":3,"LevelGrade":6,"Level":1})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    std::string stored = engine::Prefs::GetString(c.key, "");
    ASSERT_FALSE(stored.empty());
    // The value is exactly the Base64 cipher of the JSON under the build's key and IV...
    EXPECT_EQ(stored, AESUtil::Encrypt(c.json, RecordStore::AesIv(), RecordStore::AesKey()));
    // ...and decodes back to it.
    EXPECT_EQ(StoredJson(c.key), c.json);
  }
}

TEST_F(RecordFormatTest, CipherIsAesCbcPkcs7InStandardBase64) {
  // Known answer (checked against the openssl command line): the same text under the same key
  // and IV must give the same bytes, or older installations could not read their records.
  ASSERT_TRUE(RecordStore::WriteJson("probe", "hello", "0123456789abcdef0123456789abcdef",
                                     "abcdef9876543210"));
  EXPECT_EQ(engine::Prefs::GetString("probe"), "k84ZwsgylwYfVdrcQk0Uww==");
  // The build's own key and IV are the 32 and 16 characters themselves.
  EXPECT_EQ(RecordStore::AesKey().size(), 32u);
  EXPECT_EQ(RecordStore::AesIv().size(), 16u);
}

TEST_F(RecordFormatTest, StoredRecordsReadBackFieldForField) {
  LoadAllRecords();
  auto& user = GameUserService::Instance();
  user.AddCoin(55, "test");
  user.SetName("名字", nullptr);
  AreaService::Instance().AddAreaBoxIndex(4);
  AreaService::Instance().AddAreaOld(2);
  CollectService::Instance().SetReLevelIcon({{1003, 2001}, {1007, 2003}});
  AchiService::Instance().SetAllSendIncome(0.125);

  UnloadEverything();
  LoadAllRecords();
  EXPECT_EQ(user.Coin(), 255);
  EXPECT_EQ(user.Name(), "名字");
  EXPECT_EQ(AreaService::Instance().BoxIndex(), (std::vector<int32_t>{4}));
  EXPECT_EQ(AreaService::Instance().AreaOld(), (std::vector<int32_t>{2}));
  EXPECT_EQ(CollectService::Instance().ReLevelIconKey(),
            (std::vector<std::string>{"1003_2001", "1007_2003"}));
  EXPECT_EQ(AchiService::Instance().AllSendIncome(), 0.125);
  EXPECT_EQ(StoredJson("CollectData_")->find(R"("relevelIcon":"[\"1003_2001\",\"1007_2003\"]")") !=
                std::string::npos,
            true);
}

TEST_F(RecordFormatTest, OlderNullAndDisagreeingValuesRead) {
  const struct {
    const char* name;
    std::string json;
    std::vector<int32_t> area_now;
    int32_t area_index;
  } cases[] = {
      // An older build without the lists: constructor defaults.
      {"missing members", R"({"AreaIndex":3})", {}, 3},
      // A null keeps the default.
      {"null member", R"({"AreaIndex":null,"AreaNow":[2],"areaCur":null})", {2}, 1},
      // The twin text stands behind its list and wins.
      {"twin wins", R"({"AreaIndex":2,"AreaNow":[5,6],"areaCur":"[7]"})", {7}, 2},
      // A twin that holds no list gives an empty list.
      {"twin text null", R"({"AreaNow":[5],"areaCur":"null"})", {}, 1},
      {"twin text empty", R"({"AreaNow":[5],"areaCur":""})", {}, 1},
      // Names are matched without regard to case when no exact match exists.
      {"other case", R"({"areaindex":9})", {}, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AreaService::Instance().Unload();
    StoreJson("AreaData_", c.json);
    AreaService::Instance().Get(nullptr);
    EXPECT_EQ(AreaService::Instance().AreaNow(), c.area_now);
    EXPECT_EQ(AreaService::Instance().AreaIndex(), c.area_index);
  }
}

TEST_F(RecordFormatTest, LocalDataKeyIsAppendedToEveryKey) {
  PathUtil::LocalDataKey = "";
  EXPECT_EQ(GameUserService::Instance().GetCacheDataKey(), "GameUser_");
  engine::Prefs::SetString(PathUtil::kLocalDataKeyEntry, "u42");
  PathUtil::GetLocalDataKey();
  EXPECT_EQ(GameUserService::Instance().GetCacheDataKey(), "GameUser_u42");
  EXPECT_EQ(BagService::Instance().GetOldDataKey(), "BagData_u42");
  SetService::Instance().Get(nullptr);
  EXPECT_TRUE(engine::Prefs::HasKey("SetData_u42"));
  EXPECT_FALSE(engine::Prefs::HasKey("SetData_"));
}

TEST_F(RecordFormatTest, SaveWithoutARecordLogsAndWritesNothing) {
  ScopedLogCapture log;
  GameUserService::Instance().SetName("x", nullptr);  // before the load
  SaveKingModel::Instance().SaveData();
  EXPECT_EQ(log.Count("GameUserService.SetName", LogLevel::Error), 1u);
  EXPECT_EQ(log.Count("local data is null, key: SaveKingData_", LogLevel::Error), 1u);
  EXPECT_FALSE(engine::Prefs::HasKey("GameUser_"));
  EXPECT_FALSE(engine::Prefs::HasKey("SaveKingData_"));
}

// A damaged value: logged by key, kept once under a backup key, and loading goes on with the
// default record. The backup must hold the exact text, as it may be recoverable.
TEST_F(RecordFormatTest, UnreadableValuesAreBackedUpOnceAndDefaultsUsed) {
  const std::string not_json =
      *AESUtil::Encrypt("{\"Coin\":", RecordStore::AesIv(), RecordStore::AesKey());
  const std::string wrong_key = *AESUtil::Encrypt(R"({"Coin":999})", RecordStore::AesIv(),
                                                  "ffffffffffffffffffffffffffffffff");
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"not base64", "%%% not base64 %%%"},
      {"does not decrypt", "AAAAAAAAAAAAAAAAAAAAAA=="},
      {"other key", wrong_key},
      {"not json", not_json},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    engine::Prefs::SetString("GameUser_", c.text);
    engine::Prefs::Save();
    bool called = false;
    {
      ScopedLogCapture log;
      GameUserService::Instance().GetCurUser("China", "cn", "Ann",
                                             [&](const GameUser*) { called = true; });
      EXPECT_EQ(log.Count("stored record unreadable, key: GameUser_", LogLevel::Error), 1u);
    }
    EXPECT_TRUE(called);
    EXPECT_EQ(GameUserService::Instance().Coin(), 200);
    EXPECT_EQ(engine::Prefs::GetString("GameUser__unreadable"), c.text);
    ASSERT_TRUE(StoredJson("GameUser_"));  // the default profile replaced it, after the copy

    // An entry that stays unreadable (a record written only at its first change) is not
    // copied again on the next start.
    engine::Prefs::SetString("ActivityData_", c.text);
    ActivityService::Instance().Get(nullptr);
    ActivityService::Instance().Unload();
    ActivityService::Instance().Get(nullptr);
    EXPECT_EQ(engine::Prefs::GetString("ActivityData__unreadable"), c.text);
    EXPECT_FALSE(engine::Prefs::HasKey("ActivityData__unreadable2"));
  }
}

// Records written under another build's key are not damaged: kept as they are, never copied,
// never saved over, and one line says why the progress cannot be read.
TEST_F(RecordFormatTest, RecordsUnderAnotherKeyAreKeptUntouchedAndNothingIsSaved) {
  EXPECT_FALSE(RecordStore::KeyReadsStore("", "")) << "a missing settings file has no key";
  const std::string other = "ffffffffffffffffffffffffffffffff";
  const std::string iv = RecordStore::AesIv();
  const std::string record = *AESUtil::Encrypt(R"({"Coin":999,"Lv":7})", iv, other);
  engine::Prefs::SetString("GameUser_", record);
  engine::Prefs::SetString(RecordStore::kKeyCheckKey,
                           *AESUtil::Encrypt(RecordStore::kKeyCheckText, iv, other));
  engine::Prefs::Save();
  RecordStore::ForgetToldForTests();
  {
    ScopedLogCapture log;
    LoadAllRecords();
    GameUserService::Instance().AddCoin(5, "test");
    SetService::Instance().Get(nullptr);
    EXPECT_EQ(log.Count("the player's progress cannot be read", LogLevel::Error), 1u);
    EXPECT_EQ(log.Count("stored record unreadable"), 0u);
  }
  EXPECT_FALSE(RecordStore::KeyReadsStore(RecordStore::AesKey(), iv));
  EXPECT_EQ(engine::Prefs::GetString("GameUser_"), record);
  EXPECT_FALSE(engine::Prefs::HasKey("GameUser__unreadable"));
  EXPECT_FALSE(engine::Prefs::HasKey("SetData_")) << "nothing is saved under the wrong key";
}

TEST_F(RecordFormatTest, PushWhileDisconnectedLogsAndLeavesTheStore) {
  LoadAllRecords();
  const std::string before = engine::Prefs::GetString("GameUser_");
  const uint64_t sent = ZoltData::Instance().SentCount();
  ScopedLogCapture log;
  GameUserService::Instance().SynCacheData();
  BagService::Instance().SynCacheData();
  AchiService::Instance().SynCacheData();
  EXPECT_EQ(log.Count("服务器未链接成功", LogLevel::Error), 3u);
  EXPECT_EQ(ZoltData::Instance().SentCount(), sent);
  EXPECT_EQ(engine::Prefs::GetString("GameUser_"), before);
}

TEST_F(RecordFormatTest, ConfigRowsKeepDefaultsForMissingAndNullMembers) {
  auto rows = JsonUtil::FormatJson<std::vector<ShopCnf>>(
      R"([{"Name":"pack","NewPrice":1.99,"PropsClass":[{"PropsId":10001,"PropsNum":2}],"Extra":1},
          {"Name":null,"Time":7}])");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].Name, "pack");
  EXPECT_FLOAT_EQ((*rows)[0].NewPrice, 1.99f);
  ASSERT_TRUE((*rows)[0].PropsClass);
  EXPECT_FALSE((*(*rows)[0].PropsClass)[0].PropsName);  // no "PropsName": none
  EXPECT_EQ((*(*rows)[0].PropsClass)[0].PropsNum, 2);
  EXPECT_FALSE((*rows)[1].Name);        // null: default
  EXPECT_FALSE((*rows)[1].PropsClass);  // no "PropsClass": no list at all
  EXPECT_EQ((*rows)[1].Time, 7);
  EXPECT_EQ(ConfigTables::AreaCnf(3), "Assets/Config/JsonCnf/area/AreaCnf3.json");
}

}  // namespace
}  // namespace brelm::testing
