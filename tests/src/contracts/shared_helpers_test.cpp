// Shared helpers the event, shop and team screens lean on: the floating reward item, font
// materials by address, the logo picker's confirm list and the week-parity switch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "src/PluginTool/Scripts/TestController.h"
#include "src/app/ComUtil.h"
#include "src/app/DateTime.h"
#include "src/app/GameObjectSp.h"
#include "src/app/LogoController.h"
#include "src/app/TimeUtil.h"
#include "src/ui/MotionTypes.h"
#include "src/ui/RewardItemAnim.h"
#include "tests/src/panels/panel_fixture.h"

namespace brelm {
namespace {

using paneltest::PanelEnv;

// Checks four helpers by the state they leave: the object tree for reward items, the text colour
// for font materials, the order of callbacks for the logo picker and static fields for the week
// parity. The fixture copies the few asset files it needs into its own folder and hangs a row
// under the canvas as the items' parent. Assets arrive on later frames, so the tests run frames
// until a condition holds before looking at the result. The last two tests have no fixture and
// clear the process-wide state they touch themselves.
class SharedHelpers : public PanelEnv {
 protected:
  void SetUp() override {
    PanelEnv::SetUp();
    RegisterMotionTypes();
    assets_.CopyFromAssets("Assets/UIPrefab/anim/RewardItemAnim.prefab");
    assets_.CopyFromAssets("Assets/UITexture/level/icon/10001.png");
    assets_.CopyFromAssets("Assets/Font/FontMaterial/RGBCommon/ZTZ_Gold_0_2_1_F.mat");
    assets_.CopyFromAssets("Assets/Font/FontMaterial/RGBCommon/ZTZ_Red_2_2_F_F.mat");
    parent_ = engine::GameObject::Create("Row", canvas_)->AddComponent<engine::RectTransform>();
  }
  // Passing true includes inactive objects, so an item that exists but is hidden is still counted;
  // the tests check its activity separately.
  static std::vector<RewardItemAnim*> Items(engine::GameObject* under) {
    return under->GetComponentsInChildren<RewardItemAnim>(true);
  }
  // A missing label gives a marker instead of a null access, and the marker differs from the empty
  // text that an untouched template is expected to have.
  static std::string TextOf(RewardItemAnim* item) {
    auto* t = GameObjectSp::Find<engine::Text>(item->gameObject(), "NumText");
    return t ? t->text() : "<no text>";
  }
  engine::RectTransform* parent_ = nullptr;
};

// The three requests go out before a frame runs, so they wait for the same load. Two must survive,
// in the order they were asked for.
TEST_F(SharedHelpers, RewardItemsAskedWhileTheSharedItemLoadsAllAppearOnceItArrives) {
  engine::GameObject* other = engine::GameObject::Create("Other", canvas_);
  auto* gone = other->AddComponent<engine::RectTransform>();
  ComUtil::AddRewardItem(110, 2, 0.75f, parent_, "Assets/UITexture/level/icon/10001.png", "x2");
  ComUtil::AddRewardItem(0, 0, 1, gone, "Assets/UITexture/level/icon/10001.png", "x9");
  ComUtil::AddRewardItem(-25, 0, 1, parent_, "Assets/UITexture/level/icon/10001.png", "+30m");
  engine::Destroy(other);  // its row went away before the item arrived
  ASSERT_TRUE(RunUntil([&] { return Items(parent_->gameObject()).size() == 2; }));
  auto items = Items(parent_->gameObject());
  EXPECT_EQ(TextOf(items[0]), "x2");
  EXPECT_EQ(TextOf(items[1]), "+30m");
  EXPECT_TRUE(items[0]->gameObject()->activeInHierarchy());
  EXPECT_FLOAT_EQ(items[0]->transform()->localScale.x, 0.75f);
  // Nothing of the dropped one anywhere else under the root.
  EXPECT_EQ(Items(canvas_).size(), 2u);

  // Once loaded, the next call shows at once.
  ComUtil::AddRewardItem(0, 0, 1, parent_, "Assets/UITexture/level/icon/10001.png", "x5");
  // No frame runs between the call and this count: the two earlier items plus the new one.
  EXPECT_EQ(Items(parent_->gameObject()).size(), 3u);
}

// With scale 0.75 the rise is 0.75 * 160 = 120 units, so the item travels from y = 2 towards y =
// 122. The checks sample it near the start, halfway and after the end.
TEST_F(SharedHelpers, RewardItemRisesByItsScaledHeightInOneSecondThenGoes) {
  ComUtil::AddRewardItem(110, 2, 0.75f, parent_, "Assets/UITexture/level/icon/10001.png", "x2");
  ASSERT_TRUE(RunUntil([&] { return !Items(parent_->gameObject()).empty(); }));
  RewardItemAnim* item = Items(parent_->gameObject())[0];
  // The item destroys itself during the test. The handle turns false then, where a raw pointer
  // would dangle.
  engine::Handle<engine::GameObject> obj(item->gameObject());
  // It has had a frame or two of its rise by the time we look.
  EXPECT_GE(item->transform()->localPosition().y, 2);
  // An even rise is 120 units in 60 frames, or 2 a frame, so a margin of 10 allows for a few
  // frames already run.
  EXPECT_LT(item->transform()->localPosition().y, 2 + 10);
  Frames(30);
  ASSERT_TRUE(obj);
  const float mid = obj->transform()->localPosition().y;
  EXPECT_GT(mid, 2 + 10);
  EXPECT_LT(mid, 2 + 0.75f * 160 - 10);
  // With the 30 frames before, 70 have passed, more than the 60 of one second.
  Frames(40);
  EXPECT_FALSE(obj) << "still there after its second";
}

TEST_F(SharedHelpers, RewardItemFromAScreensOwnTemplateLeavesTheTemplateUntouched) {
  engine::GameObject* tpl = nullptr;
  bool loaded = false;
  // Puts a live instance under the canvas to play the part of a template that a screen already
  // owns.
  ResManager::Instance().Load<engine::Template>(
      ComUtil::kRewardItemTemplate,
      [&](std::shared_ptr<const engine::Template> t) {
        tpl = t->Instantiate(canvas_);
        loaded = true;
      },
      ResLoadType::ADDRESS_ABLES);
  ASSERT_TRUE(RunUntil([&] { return loaded; }));
  // Hidden on purpose: the copy must come out active while this object stays inactive.
  tpl->SetActive(false);
  ComUtil::AddRewardItem(tpl, 0, 0, 1, parent_, "Assets/UITexture/level/icon/10001.png", "x3");
  auto items = Items(parent_->gameObject());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(TextOf(items[0]), "x3");
  EXPECT_TRUE(items[0]->gameObject()->activeInHierarchy());
  EXPECT_FALSE(tpl->activeSelf());
  EXPECT_EQ(TextOf(tpl->GetComponent<RewardItemAnim>()), "");

  // A template without the animation is refused with a line, not shown half-built.
  engine::ScopedLogCapture log;
  engine::GameObject* bare = engine::GameObject::Create("Bare", canvas_);
  ComUtil::AddRewardItem(bare, 0, 0, 1, parent_, "", "x1");
  ComUtil::AddRewardItem(nullptr, 0, 0, 1, parent_, "", "x1");
  // Still the one item from before, so neither refused call left anything in the row.
  EXPECT_EQ(Items(parent_->gameObject()).size(), 1u);
  EXPECT_EQ(log.Count("ComUtil.AddRewardItem", engine::LogLevel::Error), 2u);
}

TEST_F(SharedHelpers, FontMaterialGivesItsFaceColourAndAGoneTextIsLogged) {
  const engine::Color slate{0x2D / 255.0f, 0x43 / 255.0f, 0x50 / 255.0f, 1};
  {
    engine::ScopedLogCapture log;
    auto* text = engine::GameObject::Create("Gone", canvas_)->AddComponent<engine::Text>();
    // The load starts while the text is alive and ends after it is destroyed, so the callback has
    // to notice that its target is gone.
    GameObjectSp::SetFontSharedMaterial(text,
                                        "Assets/Font/FontMaterial/RGBCommon/ZTZ_Red_2_2_F_F.mat");
    engine::Destroy(text->gameObject());  // the row is recycled before the material arrives
    Frames(10);
    EXPECT_EQ(
        log.Count("加载字体材质设置失败:Assets/Font/FontMaterial/RGBCommon/ZTZ_Red_2_2_F_F.mat"),
        1u);
  }
  struct Case {
    const char* address;
    engine::Color want;
  };
  const Case cases[] = {
      {"Assets/Font/FontMaterial/RGBCommon/ZTZ_Gold_0_2_1_F.mat", {1.0f, 0xCD / 255.0f, 0, 1}},
      {"Assets/Font/FontMaterial/RGBCommon/ZTZ_Red_2_2_F_F.mat",
       {1.0f, 0x6B / 255.0f, 0x5B / 255.0f, 1}},
  };
  for (const Case& c : cases) {
    auto* text = engine::GameObject::Create("Name", canvas_)->AddComponent<engine::Text>();
    // The starting colour differs from both expected ones, so any change from it signals that the
    // material has arrived.
    text->color = slate;
    GameObjectSp::SetFontSharedMaterial(text, c.address);
    ASSERT_TRUE(RunUntil([&] { return !(text->color == slate); })) << c.address;
    EXPECT_NEAR(text->color.r, c.want.r, 1e-3) << c.address;
    EXPECT_NEAR(text->color.g, c.want.g, 1e-3) << c.address;
    EXPECT_NEAR(text->color.b, c.want.b, 1e-3) << c.address;
  }
}

// Adding a name that is already listed replaces its callback and moves it to the end. The list
// goes from details, edit-old to details, edit and then to edit, details-again. The entry with an
// empty function is passed over when the list runs.
TEST(LogoPickerCalls, AnOpenerThatAddsItselfAgainIsCalledOnce) {
  LogoController& logo = LogoController::Instance();
  // The controller is a singleton, so entries from earlier use would run too.
  logo.ClearSureCall();
  std::vector<std::string> ran;
  logo.AddSureCall("details", [&] { ran.push_back("details"); });
  logo.AddSureCall("edit", [&] { ran.push_back("edit-old"); });
  logo.RemoveSureCall("edit");
  logo.AddSureCall("edit", [&] { ran.push_back("edit"); });
  logo.AddSureCall("details", [&] { ran.push_back("details-again"); });
  logo.AddSureCall("empty", {});
  logo.RunSureCall();
  EXPECT_EQ(ran, (std::vector<std::string>{"edit", "details-again"}));

  ran.clear();
  logo.ClearSureCall();
  logo.RunSureCall();
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(logo.LogoIndex, 1);
}

TEST(WeekParitySwitch, TheCalendarRecomputationReadsTheTestPanelSwitch) {
  paneltest::TempDir dir;
  ASSERT_TRUE(engine::Prefs::Open(dir.path() / "prefs.db"));
  TimeUtil::NowNetTime = DateTime::FromParts(2024, 3, 4, 12, 0, 0);
  struct Case {
    int stored;
    bool roadToBadge;
  };
  // Without a stored value the calculation gives the baseline parity that the cases are compared
  // with.
  engine::Prefs::DeleteKey(TestController::kRoadToBadgeEntry);
  TimeUtil::InitTimeConfig();
  const int plain = TimeUtil::NowWeekMod2;
  // Only a stored 0 sets the flag, and it keeps the baseline parity. Both 1 and 2 clear the flag
  // and give 1 - plain, so a baseline of 1 becomes 0.
  for (Case c : {Case{1, false}, Case{0, true}, Case{2, false}}) {
    engine::Prefs::SetInt(TestController::kRoadToBadgeEntry, c.stored);
    TimeUtil::InitTimeConfig();
    EXPECT_EQ(TestController::IsRoadToBadge, c.roadToBadge) << c.stored;
    EXPECT_EQ(TimeUtil::NowWeekMod2, c.roadToBadge ? plain : 1 - plain) << c.stored;
  }
  engine::Prefs::DeleteKey(TestController::kRoadToBadgeEntry);
}

}  // namespace
}  // namespace brelm
