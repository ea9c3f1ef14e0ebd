/*
 * Holds the asset path of each table as a compile-time constant, plus a builder for the area item
 * tables, whose file names carry a number. Nothing is opened or parsed here: a path says nothing
 * about its row class, so the caller has to pair the two correctly. The class keeps no state and
 * is used without an instance.
 */
#pragma once
// Where each configuration table lives in the asset store. Every file is one JSON array of
// rows of one row class.
#include <string>

namespace brelm {

class ConfigTables {
 public:
  // The paths below spell this prefix out instead of being built from it, so moving the folder
  // means changing each of them and AreaCnf() as well.
  static constexpr const char* kRoot = "Assets/Config/JsonCnf/";

  static constexpr const char* AreaBase = "Assets/Config/JsonCnf/area/AreaBaseCnf.json";
  static constexpr const char* AreaName = "Assets/Config/JsonCnf/area/AreaName.json";
  static constexpr const char* AreaSpend = "Assets/Config/JsonCnf/area/AreaSpend.json";
  static constexpr const char* AreaBox = "Assets/Config/JsonCnf/area/AreaBox.json";
  // Only the digit in the file name tells the team table (1) from the member table (2).
  static constexpr const char* BadgeRankTeam = "Assets/Config/JsonCnf/badgerank/BadgeRank1.json";
  static constexpr const char* BadgeRankMember = "Assets/Config/JsonCnf/badgerank/BadgeRank2.json";
  static constexpr const char* ActFly = "Assets/Config/JsonCnf/activity/ActFly.json";
  static constexpr const char* BrelmPlant = "Assets/Config/JsonCnf/activity/BrelmPlant.json";
  static constexpr const char* RoadRace = "Assets/Config/JsonCnf/activity/RoadRace.json";
  static constexpr const char* SaveKing = "Assets/Config/JsonCnf/activity/SaveKing.json";
  static constexpr const char* BrelmCup = "Assets/Config/JsonCnf/brelmcup/BrelmCup.json";
  static constexpr const char* Treasure = "Assets/Config/JsonCnf/activity/Treasure.json";
  static constexpr const char* GoldGiftPop = "Assets/Config/JsonCnf/giftpop/GoldGiftPop.json";
  static constexpr const char* EnergyGiftPop = "Assets/Config/JsonCnf/giftpop/EnergyGiftPop.json";
  static constexpr const char* KingGiftPop = "Assets/Config/JsonCnf/giftpop/KingGiftPop.json";
  static constexpr const char* NoAdGift = "Assets/Config/JsonCnf/giftpop/NoAdGift.json";
  static constexpr const char* WeekGift = "Assets/Config/JsonCnf/giftpop/WeekGift.json";
  static constexpr const char* SpecialOfferGift =
      "Assets/Config/JsonCnf/giftpop/SpecialOfferGift.json";
  static constexpr const char* RookieGift = "Assets/Config/JsonCnf/giftpop/RookieGift.json";
  static constexpr const char* Shop = "Assets/Config/JsonCnf/shop/ShopCnf.json";
  static constexpr const char* PropsShop = "Assets/Config/JsonCnf/shop/PropsCnf.json";
  static constexpr const char* FreePassport = "Assets/Config/JsonCnf/passport/FreePassport.json";
  static constexpr const char* PayPassport = "Assets/Config/JsonCnf/passport/PayPassport.json";
  static constexpr const char* PassKeyNum = "Assets/Config/JsonCnf/passport/PassKeyNum.json";
  static constexpr const char* HomeCollect = "Assets/Config/JsonCnf/homeCollect/HomeCollect.json";
  static constexpr const char* Guide = "Assets/Config/JsonCnf/guide/GuideCnf.json";
  // NameLibrary and CityLibrary are also row structs in this namespace. Inside this class the bare
  // name means the path, so the row type needs brelm:: in front.
  static constexpr const char* NameLibrary = "Assets/Config/JsonCnf/name/NameLibrary.json";
  static constexpr const char* CityLibrary = "Assets/Config/JsonCnf/name/CityLibrary.json";
  static constexpr const char* Sensitive = "Assets/Config/JsonCnf/name/Sensitive.json";

  // The items of one estate area (area indexes from 1).
  static std::string AreaCnf(int areaIndex) {
    // The index goes in as given, without padding: 3 gives
    // "Assets/Config/JsonCnf/area/AreaCnf3.json".
    return "Assets/Config/JsonCnf/area/AreaCnf" + std::to_string(areaIndex) + ".json";
  }
};

}  // namespace brelm
