// The developer test panel: its input rows and switches against the real services, opened
// through the panel manager from the developer build's own registry entry.
#include <gtest/gtest.h>

#include "engine/ui/input_field.h"
#include "src/PluginTool/Scripts/LevelTest.h"
#include "src/PluginTool/Scripts/TestController.h"
#include "src/PluginTool/Scripts/UITestModel.h"
#include "src/app/TimeUtil.h"
#include "src/data/service/AreaService.h"
#include "src/data/service/RecordService.h"
#include "src/home/estate/AreaCnfController.h"
#include "src/team/NameController.h"
#include "tests/src/shop/shop_fixture.h"

namespace brelm {
namespace {

class DevPanel : public shoptest::ShopEnv {
 protected:
  void SetUp() override {
    ShopEnv::SetUp();
    RecordService::Instance().Unload();
    RecordService::Instance().Get(nullptr);
    AreaService::Instance().Unload();
    AreaService::Instance().Get(nullptr);
    TestController::IsOpenLevelDebug = TestController::IsLevelDebugIcon = false;
    TestController::OtherUserId = "0";
  }

  static UITestModel::InputRow Row(const std::string& title) {
    for (auto& r : UITestModel::InputRows())
      if (r.title == title) return r;
    ADD_FAILURE() << "no row " << title;
    return {};
  }
  static void Press(const std::string& prefix) {
    for (auto& b : UITestModel::ButtonRows())
      if (b.title.rfind(prefix, 0) == 0) return b.press();
    ADD_FAILURE() << "no button " << prefix;
  }
};

TEST(UITestModelParse, WholeNumbersOnly) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {{"12", true, 12},   {" 7 ", true, 7},  {"+5", true, 5},       {"-3", true, -3},
               {"0", true, 0},     {"1.5", false, 0}, {"12a", false, 0},     {"", false, 0},
               {"   ", false, 0},  {"abc", false, 0}, {"2147483648", false, 0}, {"2147483647", true, 2147483647}};
  for (const Case& c : cases) {
    int32_t v = 0;
    EXPECT_EQ(UITestModel::ParseNumber(c.text, v), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST_F(DevPanel, LevelRowHasAFloorOfOneAndKeepsBlankInput) {
  gametest::LogLines log;
  struct Case {
    const char* input;
    int level;
    bool clears;
  } cases[] = {{"0", 1, true}, {"1", 1, true}, {"7", 7, true}, {"abc", 7, true}, {"   ", 7, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(Row("设置一个关卡").handle(c.input), c.clears) << c.input;
    EXPECT_EQ(GameUserService::Instance().Lv(), c.level) << c.input;
  }
  EXPECT_EQ(log.Count("OnClickLevel == OnClickLevel"), 3);
}

TEST_F(DevPanel, NumberRowsReachTheirServices) {
  int coins = GameUserService::Instance().Coin();
  Row("设置金币数").handle("250");
  EXPECT_EQ(GameUserService::Instance().Coin(), coins + 250);
  Row("设置体力数").handle("3");
  EXPECT_EQ(GameUserService::Instance().Energy(), 3);
  Row("设置初始难度").handle("4");
  EXPECT_EQ(RecordService::Instance().BeginGrade(), 4);
  EXPECT_EQ(RecordService::Instance().LevelGrade(), 4);
  EXPECT_EQ(RecordService::Instance().LevelGradeLv(), 1);
  Row("设置难度关卡").handle("6");
  EXPECT_EQ(RecordService::Instance().LevelGradeLv(), 6);
  EXPECT_EQ(RecordService::Instance().BeginGrade(), 4);
  // The road-race row does nothing and keeps its input.
  EXPECT_FALSE(Row("设置公路赛").handle("5"));
}

TEST_F(DevPanel, AreaRowIsClampedToTheLastArea) {
  gametest::CopyAssetDirs(engine::AssetStore::Get().Root(), {"Assets/Config/JsonCnf/area"});
  bool loaded = false;
  AreaCnfController::Instance().GetAreaBaseCnfs([&](auto&&...) { loaded = true; });
  ASSERT_TRUE(gametest::RunUntil([&] { return loaded; }));
  int areas = AreaCnfController::Instance().MaxIndex();
  ASSERT_GT(areas, 1);
  AreaService::Instance().AddAreaNow(3);
  Row("设置区域").handle("999");
  EXPECT_EQ(AreaService::Instance().AreaIndex(), areas);
  EXPECT_TRUE(AreaService::Instance().AreaNow().empty());
  Row("设置区域").handle("2");
  EXPECT_EQ(AreaService::Instance().AreaIndex(), 2);
}

TEST_F(DevPanel, DebugFlagsStayOppositeAndWeekParityFlips) {
  Press("关卡中打印");
  Press("关卡中打印");
  EXPECT_FALSE(TestController::IsOpenLevelDebug);
  EXPECT_TRUE(TestController::IsLevelDebugIcon);
  Press("打印随机Icon");
  EXPECT_FALSE(TestController::IsLevelDebugIcon);
  EXPECT_TRUE(TestController::IsOpenLevelDebug);

  TestController::IsRoadToBadge = true;
  int parity = TimeUtil::NowWeekMod2;
  Press("切换徽章活动");
  EXPECT_NE(TimeUtil::NowWeekMod2, parity);
  EXPECT_EQ(engine::Prefs::GetInt(TestController::kRoadToBadgeEntry, -1), 1);
  TestController::GetIsRoadToBadge();  // the next calendar recomputation inverts it again
  EXPECT_FALSE(TestController::IsRoadToBadge);
  Press("切换徽章活动");
  EXPECT_EQ(engine::Prefs::GetInt(TestController::kRoadToBadgeEntry, -1), 0);
}

TEST_F(DevPanel, StoredSwitchesComeBackAtStart) {
  GlobalUtil::DEV_TEST = false;
  NameController::IsOpenTest = false;
  engine::Settings::Get().Set(TestController::kDevSwitchSetting, std::string("Test_GlobalUtil_DEV_TEST"));
  Press("测试:");
  EXPECT_TRUE(GlobalUtil::DEV_TEST);
  EXPECT_EQ(engine::Prefs::GetInt("Test_GlobalUtil_DEV_TEST", -1), 1);
  GlobalUtil::DEV_TEST = false;
  TestController::ModifyOpenTest();  // as the next launch does
  EXPECT_TRUE(GlobalUtil::DEV_TEST);
  EXPECT_TRUE(NameController::IsOpenTest);

  // Only a stored 1 switches anything on.
  GlobalUtil::ShowFPS = false;
  engine::Prefs::SetInt(TestController::kShowFpsEntry, 2);
  TestController::ModifyOpenTest();
  EXPECT_FALSE(GlobalUtil::ShowFPS);
  GlobalUtil::DEV_TEST = false;
  NameController::IsOpenTest = false;
}

TEST_F(DevPanel, OtherPlayerFetchAnswersInsteadOfHanging) {
  bool answered = false, ok = true;
  TestController::OtherUserId = "12345";
  TestController::GetOtherData([&](bool got) {
    answered = true;
    ok = got;
  });
  EXPECT_TRUE(answered);
  EXPECT_FALSE(ok);
}

TEST_F(DevPanel, OpensFromItsModuleEntryWithEveryRow) {
  auto* panel = dynamic_cast<UITestModel*>(Open(UITestModel::kName));
  ASSERT_NE(panel, nullptr);
  Advance(0.5);
  ASSERT_TRUE(panel->Grid1 && panel->Grid2);
  EXPECT_EQ(panel->Grid1->gameObject()->childCount(), UITestModel::InputRows().size());
  EXPECT_EQ(panel->Grid2->gameObject()->childCount(), UITestModel::ButtonRows().size());

  // Typing into the coin row and tapping its button adds the coins and clears the field.
  engine::GameObject* coinRow = panel->Grid1->gameObject()->GetChild(2);
  auto* input = coinRow->FindDeep("InputText")->GetComponent<engine::InputField>();
  input->SetText("40");
  int coins = GameUserService::Instance().Coin();
  coinRow->FindDeep("SureBtn")->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(GameUserService::Instance().Coin(), coins + 40);
  EXPECT_EQ(input->text(), "");

  // Reopening rebuilds the rows rather than adding to them.
  UIMananger::Instance().Hide<UITestModel>();
  Advance(0.6);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  Open(UITestModel::kName);
  Advance(0.1);
  EXPECT_EQ(panel->Grid1->gameObject()->childCount(), UITestModel::InputRows().size());
}

// ---- the level checker ----

TEST(LevelTestCount, PlacedAgainstNeeded) {
  LevelTypeCnf catalogue;
  catalogue.tiles.resize(3);
  for (int i = 0; i < 3; ++i) {
    catalogue.tiles[i].id = i;
    catalogue.tiles[i].ItemNum.value = i == 2 ? 3 : 1;  // tile 2 stands for a stack of three
  }
  auto layout = [](std::vector<int32_t> cells) {
    LevelCnf l;
    l.layers.resize(1);
    l.layers[0].data = std::make_shared<std::vector<int32_t>>(std::move(cells));
    return l;
  };
  const std::vector<TargetCnf> targets = {{1001, 4}, {1002, 2}};
  std::vector<int32_t> eighteen(18, 1);
  EXPECT_TRUE(LevelTest::Count(layout(eighteen), targets, {}, catalogue).Match());
  eighteen.push_back(0);  // an empty cell adds nothing
  eighteen.push_back(9);  // nor does a cell naming no tile
  EXPECT_TRUE(LevelTest::Count(layout(eighteen), targets, {}, catalogue).Match());
  std::vector<int32_t> seventeen(17, 2);
  EXPECT_EQ(LevelTest::Count(layout(seventeen), targets, {}, catalogue).placed, 17);
  EXPECT_FALSE(LevelTest::Count(layout(seventeen), targets, {}, catalogue).Match());
  // A stack tile counts its stack; collect targets count one each.
  auto c = LevelTest::Count(layout({3, 3, 1}), {{1001, 2}}, {{2001, 1}}, catalogue);
  EXPECT_EQ(c.placed, 7);
  EXPECT_EQ(c.needed, 7);
}

// Every committed level, numbered and graded, through the checker's own buttons and loads.
TEST(LevelTestRun, EveryCommittedLevelMatches) {
  gametest::ResetLoopAndWorld();
  engine::AssetStore::Get().Reset();
  engine::AssetStore::Get().SetRoot(BRELM_ASSET_ROOT);
  gametest::RegisterBaseTypes();
  gametest::ResetPanelState();
  engine::GameObject::Create("Global")->AddComponent<gametest::FrameWaits>();
  engine::GameObject* scene = engine::GameObject::Create("LevelTestScene");
  auto field = [scene](const char* name, const char* text) {
    engine::GameObject* o = engine::GameObject::Create(name, scene);
    auto* f = o->AddComponent<engine::InputField>();
    f->SetText(text);
    return engine::Handle<engine::InputField>(f);
  };
  auto* test = scene->AddComponent<LevelTest>();
  test->D_Start = field("D_Start", "1");
  test->D_end = field("D_end", "600");
  test->R_G_Start = field("R_G_Start", "1");
  test->R_G_End = field("R_G_End", "12");
  test->R_LV_Start = field("R_LV_Start", "1");
  test->R_LV_End = field("R_LV_End", "40");
  gametest::LogLines log;
  test->OnClickDefault();  // before the catalogue arrives: nothing
  ASSERT_TRUE(gametest::RunUntil([&] { return test->levelType != nullptr; }));
  test->OnClickDefault();
  test->OnClickRandom();
  const char* kMatch = "渲染数量和实际位置数量匹配！！！";
  gametest::RunUntil([&] { return log.Count(kMatch) + log.Count("不匹配") >= 1080; }, 60);
  EXPECT_EQ(log.Count(kMatch), 600 + 12 * 40);
  EXPECT_EQ(log.Count("渲染数量和实际位置数量不匹配请修改！！！"), 0);
  EXPECT_EQ(log.Count("LV:600,grade:0"), 1);
  EXPECT_EQ(log.Count("LV:40,grade:12"), 1);

  // A bound that is not a whole number stops the run before anything loads.
  int before = log.Count(kMatch);
  test->D_end->SetText("six");
  test->OnClickDefault();
  gametest::RunUntil([] { return false; }, 0.5);
  EXPECT_EQ(log.Count(kMatch), before);
  gametest::TearDownPanels();
}

}  // namespace
}  // namespace brelm
