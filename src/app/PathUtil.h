#pragma once
// The local data key: the suffix of every stored record's key, read once at start-up from the
// stored entry "UserLocalDataKey" (absent on a fresh installation, so keys are bare prefixes).
// Beside it, the asset addresses several screens build from ids and indexes, so the folder
// layout of the asset store is written in one place.
#include <string>
#include <string_view>

#include "src/app/Singleton.h"

namespace brelm {

class PathUtil : public Singleton<PathUtil> {
 public:
  static constexpr const char* kLocalDataKeyEntry = "UserLocalDataKey";
  static constexpr const char* EnergyNormal = "Assets/UITexture/common/ui_icon_tx1.png";
  static constexpr const char* EnergyFree = "Assets/UITexture/common/ui_icon_tx3.png";

  static inline std::string LocalDataKey;

  // Reads "UserLocalDataKey" (default empty) into LocalDataKey and logs it.
  static void GetLocalDataKey();
  // Sets LocalDataKey, stores it and saves the store at once.
  static void SetLocalDataKey(std::string_view value);
  // Called after a sign-in; does nothing.
  static void SetLocalDataKey(bool isHave) { (void)isHave; }

  // ---- path builders ----
  // A team's stored logo: a number, a bare name or a full address (see the .cpp).
  std::string GetLogoPath(std::string_view info) const;
  // A region's flag; an empty code or one beginning with "#" gives the el_3 flag.
  std::string GetCityIconPath(std::string_view info) const;
  // Medals of the first three ranks; a later rank logs a warning and gets the first medal.
  std::string GetRankImgPath(int index) const;
  std::string GetRankItemBGPath() const;
  std::string GetRankItemBGPath2() const;
  std::string GetRankItemNumPath() const;
  std::string GetRankItemNumPath2() const;
  std::string GetPropsIcon(int id) const;
  // Tile faces share the item icons' folder.
  std::string GetGameIcon(int id) const;
  std::string GetAreaMap(int index) const;
  std::string GetAreaItemIcon(int AreaIndex, std::string_view AreaCnfIcon) const;
  std::string GetShowBox1() const;
  std::string GetShowBox2() const;
  std::string GetShowBox3() const;
  // 0: box 3, 1: box 2, anything else: box 1.
  std::string GetJudgeShowBox(int index) const;
  std::string GetRankTextGoldPath() const;
  std::string GetGoldLackPath() const;
  std::string GetFontMaterial(std::string_view langStr, std::string_view fontName) const;
  std::string GetGeneralLvConfig(int val) const;
  std::string GetGeneralLvLayout(int val) const;
  std::string GetRandomLvConfig(int grade, int val) const;
  std::string GetRandomLvLayout(int grade, int val) const;
};

}  // namespace brelm
