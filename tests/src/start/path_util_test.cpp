/*
 * Pins the asset paths that PathUtil builds from ids, names and indexes, including the replacement
 * used for input that fits no file. The calls return path strings that are compared as text, so
 * the tests need no asset folder. A renamed folder or file pattern has to be changed here as well.
 */
#include "src/app/PathUtil.h"

#include <gtest/gtest.h>

#include "engine/platform/log.h"

namespace brelm {
namespace {

// A number selects ui_team_N after trimming, another word is taken as a file name, and blank text
// means team 1. A full path is kept only inside TeamsIcon. 99999999999 exceeds 2147483647, so it
// counts as a word.
TEST(PathUtil, TeamLogos) {
  PathUtil& p = PathUtil::Instance();
  struct Case { const char* info; const char* path; };
  for (Case c : {Case{"7", "Assets/UITexture/TeamsIcon/ui_team_7.png"},
                 Case{" 12 ", "Assets/UITexture/TeamsIcon/ui_team_12.png"},
                 Case{"star", "Assets/UITexture/TeamsIcon/star.png"},
                 Case{"", "Assets/UITexture/TeamsIcon/ui_team_1.png"},
                 Case{"   ", "Assets/UITexture/TeamsIcon/ui_team_1.png"},
                 Case{"Assets/UITexture/TeamsIcon/ui_team_4.png", "Assets/UITexture/TeamsIcon/ui_team_4.png"},
                 Case{"Assets/UITexture/Other/flag.png", "Assets/UITexture/TeamsIcon/ui_team_1.png"},
                 Case{"99999999999", "Assets/UITexture/TeamsIcon/99999999999.png"}})  // no 32-bit number
    EXPECT_EQ(p.GetLogoPath(c.info), c.path) << '"' << c.info << '"';
}

// The box numbers run backwards, index 0 giving box 3 and 1 giving box 2, with box 1 for the other
// indexes tried, negative ones too.
TEST(PathUtil, FlagsBoxesAndMedals) {
  PathUtil& p = PathUtil::Instance();
  EXPECT_EQ(p.GetCityIconPath(""), "Assets/UITexture/CityIcon/el_3.png");
  EXPECT_EQ(p.GetCityIconPath("#cn"), "Assets/UITexture/CityIcon/el_3.png");
  EXPECT_EQ(p.GetCityIconPath("de"), "Assets/UITexture/CityIcon/de.png");
  struct Box { int index; const char* file; };
  for (Box b : {Box{0, "ui_qq_bx3.png"}, Box{1, "ui_qq_bx2.png"}, Box{2, "ui_qq_bx1.png"},
                Box{5, "ui_qq_bx1.png"}, Box{-1, "ui_qq_bx1.png"}})
    EXPECT_EQ(p.GetJudgeShowBox(b.index), std::string("Assets/UITexture/ActBalloon/") + b.file) << b.index;

  engine::ScopedLogCapture log;
  EXPECT_EQ(p.GetRankImgPath(2), "Assets/UITexture/Act_Team/ui_hd_ph3.png");
  EXPECT_EQ(log.Count("GetRankImgPath"), 0u);
  // Index 3 is past the last rank picture: it falls back to the first one and leaves one warning,
  // while index 2 logs nothing.
  EXPECT_EQ(p.GetRankImgPath(3), "Assets/UITexture/Act_Team/ui_hd_ph1.png");
  EXPECT_EQ(log.Count("测试===GetRankImgPath:index:3", engine::LogLevel::Warning), 1u);
}

TEST(PathUtil, LevelFilesAndIcons) {
  PathUtil& p = PathUtil::Instance();
  EXPECT_EQ(p.GetGameIcon(1001), "Assets/UITexture/level/icon/1001.png");
  EXPECT_EQ(p.GetPropsIcon(10004), "Assets/UITexture/level/icon/10004.png");
  EXPECT_EQ(p.GetGeneralLvLayout(12), "Assets/Config/JsonCnf/level/General/Layout/lv12.json");
  EXPECT_EQ(p.GetGeneralLvConfig(12), "Assets/Config/JsonCnf/level/General/Config/levelInfo12.json");
  // The grade comes first and the level second: 3 and 40 lead to Grade3 and lv40, and swapped
  // arguments would still give a well-formed path.
  EXPECT_EQ(p.GetRandomLvLayout(3, 40), "Assets/Config/JsonCnf/level/Random/Grade3/Layout/lv40.json");
  EXPECT_EQ(p.GetRandomLvConfig(3, 40), "Assets/Config/JsonCnf/level/Random/Grade3/Config/levelInfo40.json");
  EXPECT_EQ(p.GetAreaItemIcon(2, "sofa"), "Assets/UITexture/AreaIcon/Area2/sofa.png");
  EXPECT_EQ(p.GetFontMaterial("English", "Title"), "Assets/Font/FontMaterial/English/Title.mat");
}

}  // namespace
}  // namespace brelm
