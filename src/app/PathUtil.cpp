/*
 * Builds asset addresses from ids, indexes and stored names, and keeps the local data key in step
 * with the stored preferences. The address methods only assemble text and do not check that the
 * asset exists; a few replace unusable input with a default picture. Callers that load early and
 * callers that load later depend on getting the same text for the same input.
 */
#include "src/app/PathUtil.h"

#include <cctype>
#include <charconv>

#include "engine/storage/storage.h"
#include "src/app/DebugUtil.h"

namespace brelm {
namespace {
constexpr std::string_view kTeamsIcon = "Assets/UITexture/TeamsIcon/";
constexpr std::string_view kDefaultLogo = "Assets/UITexture/TeamsIcon/ui_team_1.png";
constexpr std::string_view kActTeam = "Assets/UITexture/Act_Team/";
constexpr std::string_view kBalloon = "Assets/UITexture/ActBalloon/";
constexpr std::string_view kLevelIcon = "Assets/UITexture/level/icon/";
constexpr std::string_view kLevelFolder = "Assets/Config/JsonCnf/level/";

// Reserves the full length first, so the appends need no further allocation. The pieces are copied
// before the call returns, so temporaries such as std::to_string(n) can be passed.
std::string Join(std::string_view a, std::string_view b, std::string_view c = {},
                 std::string_view d = {}, std::string_view e = {}) {
  std::string s;
  s.reserve(a.size() + b.size() + c.size() + d.size() + e.size());
  s.append(a).append(b).append(c).append(d).append(e);
  return s;
}

// An empty text counts as blank. The cast to unsigned char is needed because isspace is undefined
// for negative char values.
bool IsBlank(std::string_view s) {
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

// A whole 32-bit integer with optional surrounding blanks and sign, as the platform's parser.
bool ParseInt(std::string_view s, int& out) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  std::string_view t = s.substr(b, e - b);
  // from_chars accepts a minus sign but not a plus, so the plus is dropped by hand.
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  if (t.empty()) return false;
  auto r = std::from_chars(t.data(), t.data() + t.size(), out);
  // Both tests are needed: the first rejects numbers too large for an int, the second rejects
  // leftovers, as in "12a", where reading stops after the 12.
  return r.ec == std::errc() && r.ptr == t.data() + t.size();
}
}  // namespace

void PathUtil::GetLocalDataKey() {
  LocalDataKey = engine::Prefs::GetString(kLocalDataKeyEntry, "");
  DebugUtil::Log("GetLocalDataKey LocalDataKey:" + LocalDataKey);
}

// Changes the member and the stored entry together, so a later GetLocalDataKey reads back the same
// value.
void PathUtil::SetLocalDataKey(std::string_view value) {
  LocalDataKey = std::string(value);
  engine::Prefs::SetString(kLocalDataKeyEntry, value);
  engine::Prefs::Save();
}

// Accepts a number, a bare file name or a full address. " 07 " becomes ui_team_7.png and "abc"
// becomes abc.png, both in the team folder. A full address is kept only if it contains "ui_team_";
// other addresses and blank input give the default logo.
std::string PathUtil::GetLogoPath(std::string_view info) const {
  if (IsBlank(info)) return std::string(kDefaultLogo);
  if (info.find("Assets") == std::string_view::npos) {
    int n = 0;
    if (ParseInt(info, n)) return Join(kTeamsIcon, "ui_team_", std::to_string(n), ".png");
    return Join(kTeamsIcon, info, ".png");
  }
  if (info.find("ui_team_") != std::string_view::npos) return std::string(info);
  return std::string(kDefaultLogo);
}

std::string PathUtil::GetCityIconPath(std::string_view info) const {
  // Emptiness is tested first because front() on an empty view is undefined. An empty code or one
  // starting with '#' falls back to el_3.
  std::string_view code = (info.empty() || info.front() == '#') ? std::string_view("el_3") : info;
  return Join("Assets/UITexture/CityIcon/", code, ".png");
}

// Ranks count from zero while the files count from one: index 0 gives ui_hd_ph1.png and index 2
// gives ui_hd_ph3.png. From 3 upwards a warning is logged and the first picture is used.
std::string PathUtil::GetRankImgPath(int index) const {
  if (index < 3) return Join(kActTeam, "ui_hd_ph", std::to_string(index + 1), ".png");
  DebugUtil::LogWarning("GetRankImgPath:index:" + std::to_string(index));
  return Join(kActTeam, "ui_hd_ph1.png");
}

std::string PathUtil::GetRankItemBGPath() const { return Join(kActTeam, "ui_hd_floortext_1.png"); }
std::string PathUtil::GetRankItemBGPath2() const { return Join(kActTeam, "ui_hd_floortext.png"); }
std::string PathUtil::GetRankItemNumPath() const { return Join(kActTeam, "ui_hd_wzk.png"); }
std::string PathUtil::GetRankItemNumPath2() const { return Join(kActTeam, "ui_hd_wzk_1.png"); }

std::string PathUtil::GetPropsIcon(int id) const { return Join(kLevelIcon, std::to_string(id), ".png"); }
std::string PathUtil::GetGameIcon(int id) const { return Join(kLevelIcon, std::to_string(id), ".png"); }

std::string PathUtil::GetAreaMap(int index) const {
  return Join("Assets/UITexture/area/map/ui_map_", std::to_string(index), ".png");
}

std::string PathUtil::GetAreaItemIcon(int AreaIndex, std::string_view AreaCnfIcon) const {
  return Join("Assets/UITexture/AreaIcon/Area", std::to_string(AreaIndex), "/", AreaCnfIcon, ".png");
}

std::string PathUtil::GetShowBox1() const { return Join(kBalloon, "ui_qq_bx1.png"); }
std::string PathUtil::GetShowBox2() const { return Join(kBalloon, "ui_qq_bx2.png"); }
std::string PathUtil::GetShowBox3() const { return Join(kBalloon, "ui_qq_bx3.png"); }

// The boxes run against the index: 0 gives the third box, 1 the second, and other values the
// first.
std::string PathUtil::GetJudgeShowBox(int index) const {
  if (index == 0) return GetShowBox3();
  if (index == 1) return GetShowBox2();
  return GetShowBox1();
}

std::string PathUtil::GetRankTextGoldPath() const {
  return "Assets/Font/FontMaterial/RGBCommon/ZTZ_Gold_0_2_1_F.mat";
}
std::string PathUtil::GetGoldLackPath() const {
  return "Assets/Font/FontMaterial/RGBCommon/ZTZ_Red_2_2_F_F.mat";
}
std::string PathUtil::GetFontMaterial(std::string_view langStr, std::string_view fontName) const {
  return Join("Assets/Font/FontMaterial/", langStr, "/", fontName, ".mat");
}

std::string PathUtil::GetGeneralLvConfig(int val) const {
  return Join(kLevelFolder, "General/Config/levelInfo", std::to_string(val), ".json");
}
std::string PathUtil::GetGeneralLvLayout(int val) const {
  return Join(kLevelFolder, "General/Layout/lv", std::to_string(val), ".json");
}
// The grade picks the folder and the value picks the file: grade 2, value 15 ends in
// Random/Grade2/Config/levelInfo15.json.
std::string PathUtil::GetRandomLvConfig(int grade, int val) const {
  return Join(kLevelFolder, "Random/Grade" + std::to_string(grade), "/Config/levelInfo",
              std::to_string(val), ".json");
}
std::string PathUtil::GetRandomLvLayout(int grade, int val) const {
  return Join(kLevelFolder, "Random/Grade" + std::to_string(grade), "/Layout/lv",
              std::to_string(val), ".json");
}

}  // namespace brelm
