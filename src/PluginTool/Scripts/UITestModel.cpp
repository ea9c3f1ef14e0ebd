/*
 * Builds a panel of test rows from two lists of data and runs their actions on the player's
 * services and the developer switches. OnEnter fades the panel in and calls InitLists, which
 * clones a template for each row, fills in its texts and ties its button to the row's action.
 * Number rows share one wrapper that parses the text before the action sees it. Titles are fixed
 * when the rows are built, so the lists are made anew on each opening. OnExit fades the panel out
 * and then deactivates its object.
 */
#include "src/PluginTool/Scripts/UITestModel.h"

#include <cctype>
#include <charconv>

#include "engine/core/core.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/storage/storage.h"
#include "engine/tween/tween.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "src/PluginTool/Scripts/TestController.h"
#include "src/Script/UIScript/shop/UIShop.h"
#include "src/app/ComUtil.h"
#include "src/app/DebugUtil.h"
#include "src/app/GlobalUtil.h"
#include "src/app/TimeUtil.h"
#include "src/app/TrackUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/AreaService.h"
#include "src/data/service/CollectService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/PassService.h"
#include "src/data/service/RecordService.h"
#include "src/data/service/SaveKingModel.h"
#include "src/events/HomeActController.h"
#include "src/home/estate/AreaCnfController.h"
#include "src/home/estate/LockAreaController.h"
#include "src/shop/AdvertUtil.h"

namespace brelm {

BRELM_REGISTER_COMPONENT(UITestModel);

namespace {

// Only a build that links this panel knows where its template is.
const bool kListed = [] {
  // This runs while static objects are initialised, so the panel is listed without any call from
  // elsewhere; kListed exists only to trigger it.
  UIMananger::ModulePanels()[UITestModel::kName] = {"Assets/UIPrefab/UITestModel.prefab", ResLoadType::ADDRESS_ABLES};
  return true;
}();

// The level row resets the level records only for a level below this one: 599 can trigger it, 600
// cannot.
constexpr int kRandomLevelStart = 600;

std::string Flag(bool v) { return v ? "True" : "False"; }

// Every row that takes a number: blank input is ignored, a bad number shows `failTip`, and the
// input is cleared after either.
UITestModel::InputRow NumberRow(std::string title, std::string hint, std::string failTip,
                                std::function<void(int32_t, const std::string&)> apply) {
  // The action gets both the number and the text as typed: " 42 " gives n = 42 with the spaces
  // still in the text. Only the number format is checked here. The range in the hint is just shown
  // to the user, so an action that needs a limit applies it itself.
  return {std::move(title), std::move(hint), [failTip, apply](const std::string& text) {
            if (UITestModel::IsBlank(text)) return false;
            int32_t n = 0;
            if (UITestModel::ParseNumber(text, n)) {
              apply(n, text);
            } else {
              UITestModel::Tip(failTip);
            }
            return true;
          }};
}

// The level records back at the start of a grade, as a fresh player in that grade has them.
void RestartGrade(RecordService& r, int32_t grade, bool push) {
  // Clears the fail and win counters, the played level and the fail configuration. A grade of 0 or
  // less leaves both grade fields alone. With push false no sync is made here, so the caller can
  // set more fields and sync once after them.
  r.SetLevelFailNum(0);
  r.SetLevelWinContinue(0);
  r.SetLevelWinNum(0);
  r.ResetPlayLevel();
  r.SetLevelFailConfig("");
  if (grade > 0) {
    r.SetBeginGrade(grade);
    r.SetLevelGrade(grade);
  }
  if (push) r.SynCacheData();
}

// The number of estate areas (0 while the table is not loaded).
int32_t AreaCount() { return AreaCnfController::Instance().MaxIndex(); }

// The estate shows the area just set, and the home page refreshes its test view when it has one.
void RebuildArea(int32_t previous) {
  LockAreaController& lock = LockAreaController::Instance();
  // The index from before the change goes in; AreaService must already hold the new one when this
  // is called.
  lock.SetArea(previous);
  if (lock.TestRenderRefressh) lock.TestRenderRefressh();
}

void RefreshShopPage() {
  // With no shop page in the scene there is nothing to refresh and the loop does not run.
  for (UIShop* shop : engine::FindObjectsOfType<UIShop>()) shop->InitList();
}

}  // namespace

bool UITestModel::IsBlank(const std::string& text) {
  // Empty text is blank too. The characters are taken as unsigned because isspace is undefined for
  // negative values, which the bytes of non-ASCII text can be.
  for (unsigned char ch : text) {
    if (!std::isspace(ch)) return false;
  }
  return true;
}

bool UITestModel::ParseNumber(const std::string& text, int32_t& out) {
  // Narrows the text to the range from b to e without its outer spaces, so " +12 " reads as 12.
  // Callers should use out only after a true result: "12a" fails, yet 12 has already been written
  // to it.
  std::size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  if (b == e) return false;
  const char* first = text.data() + b;
  // from_chars accepts a leading minus but no plus, so the plus is stepped over here; a lone "+"
  // then leaves no digits and fails.
  if (*first == '+') ++first;
  auto [end, ec] = std::from_chars(first, text.data() + e, out);
  // Both tests are needed: ec catches missing digits and overflow, such as 2147483648, and the end
  // check catches trailing characters.
  return ec == std::errc() && end == text.data() + e;
}

void UITestModel::Tip(const std::string& text) { ComUtil::Tips(text, kTipTime); }

std::vector<UITestModel::InputRow> UITestModel::InputRows() {
  std::vector<InputRow> rows;
  rows.push_back(NumberRow("设置一个关卡", ">0的整数", "输入正确关卡", [](int32_t n, const std::string& text) {
    Tip("输入关卡为:" + text);
    GameUserService& user = GameUserService::Instance();
    // Levels start at 1, so 0 and negative input become 1.
    user.SetLv(n < 2 ? 1 : n);
    engine::Log::Warning("OnClickLevel == OnClickLevel");
    RecordService& record = RecordService::Instance();
    // Uses the level just set. With a begin grade of 3, level 50 resets the level records, while
    // level 700 leaves them as they are.
    if ((record.IsOpenRandom() || record.BeginGrade() != 1) && user.Lv() < kRandomLevelStart) {
      engine::Log::Warning("已经是随机关卡了，当前关卡:" + std::to_string(user.Lv()) +
                           ",MaxLevel:" + std::to_string(kRandomLevelStart));
      record.InitLevelInfo();
    }
    // The pages are refreshed after the level and the records have changed, so that they do not
    // redraw from the old ones.
    RefreshShopPage();
    HomeActController::Instance().RefreshHomeBtn();
    user.SynCacheData();
  }));
  rows.push_back(NumberRow("设置一个帧率", ">0的整数", "输入正确关卡", [](int32_t n, const std::string& text) {
    Tip("输入关卡为:" + text);
    engine::App::SetTargetFrameRate(n);
  }));
  rows.push_back(NumberRow("设置金币数", ">=0的整数", "输入正确数字", [](int32_t n, const std::string& text) {
    Tip("输入金币为:" + text);
    GameUserService::Instance().AddCoin(n, "");
  }));
  rows.push_back(NumberRow("设置体力数", ">=0的整数", "输入正确数字", [](int32_t n, const std::string& text) {
    Tip("输入体力为:" + text);
    GameUserService::Instance().SetEnergy(n, "");
  }));
  rows.push_back(NumberRow("设置星星数", ">=0的整数", "输入正确数字", [](int32_t n, const std::string& text) {
    Tip("输入星星为:" + text);
    GameUserService::Instance().AddStar(n, "");
    GameUserService::Instance().SynCacheData();
  }));
  rows.push_back(NumberRow("设置区域", ">0的整数", "输入正确数字", [](int32_t n, const std::string& text) {
    Tip("输入区域为:" + text);
    int32_t areas = AreaCount();
    // Input past the last area is cut to it: 25 with 20 areas becomes 20. While the table is not
    // loaded the count is 0 and the number passes unchanged.
    if (areas > 0 && n > areas) n = areas;
    AreaService& area = AreaService::Instance();
    // Has to be read before SetAreaIndex replaces it, because RebuildArea needs the old index. The
    // area's own records are cleared before the rebuild as well.
    int32_t previous = area.AreaIndex();
    area.SetAreaIndex(n);
    area.ClearAreaNow();
    area.ClearAreaOld();
    area.ClearAreaBoxIndex();
    RebuildArea(previous);
  }));
  rows.push_back(NumberRow("添加分钟数", ">0的整数", "输入正确数字",
                           [](int32_t, const std::string& text) { Tip("添加分钟数为:" + text); }));
  rows.push_back(NumberRow("设置通行证数", ">0的整数", "输入正确数字",
                           [](int32_t n, const std::string&) { PassService::Instance().SetTaskNum(n); }));
  rows.push_back(NumberRow("免费体力时间", ">0的整数", "输入正确数字",
                           [](int32_t n, const std::string&) { TimeUtil::AddFreeEnergyTime(n); }));
  rows.push_back(NumberRow("设置绿植数", ">0的整数", "输入正确数字", [](int32_t, const std::string&) {}));
  rows.push_back({"设置公路赛", ">0的整数", [](const std::string&) { return false; }});
  rows.push_back(NumberRow("设置收集数", ">0的整数", "输入正确数字",
                           [](int32_t n, const std::string&) { CollectService::Instance().AddCollectNum(n); }));
  rows.push_back(NumberRow("设置初始难度", "1-12的整数", "输入正确数字", [](int32_t n, const std::string&) {
    RecordService& r = RecordService::Instance();
    // The sync is held back until the level within the grade is set too. Input 5 gives begin grade
    // 5, grade 5 and level 1 in that grade, all sent by one SynCacheData.
    RestartGrade(r, n, false);
    r.SetLevelGradeLv(1);
    r.SynCacheData();
  }));
  rows.push_back(NumberRow("设置难度等级", "1-12的整数", "输入正确数字",
                           [](int32_t n, const std::string&) { RecordService::Instance().SetLevelGrade(n); }));
  rows.push_back(NumberRow("设置难度关卡", ">0的整数", "输入正确数字", [](int32_t n, const std::string&) {
    RecordService& r = RecordService::Instance();
    // Grade 0 keeps the player's present grade: only the counters restart before the level within
    // it is set.
    RestartGrade(r, 0, false);
    r.SetLevelGradeLv(n);
  }));
  rows.push_back({"获取用户ID", "0", [](const std::string& text) {
                    if (IsBlank(text)) return false;
                    // The id stays text and is not parsed. It is only remembered here; the next
                    // row starts the fetch with it, so this one has to be confirmed first.
                    TestController::OtherUserId = text;
                    return true;
                  }});
  rows.push_back({"获取用户数据", "GameUser", [](const std::string& text) {
                    if (IsBlank(text)) return false;
                    TestController::OtherUserKey = text;
                    // GetOtherData answers at once, so the tip appears before the handler returns
                    // and the input is cleared.
                    TestController::GetOtherData([](bool ok) { Tip(ok ? "获取完成" : "获取失败"); });
                    return true;
                  }});
  return rows;
}

std::vector<UITestModel::ButtonRow> UITestModel::ButtonRows() {
  std::vector<ButtonRow> rows;
  // The title shows the switch as it was when the list was built. A press does not rewrite it; the
  // tip tells the new state, and the title follows at the next opening.
  rows.push_back({"测试:" + Flag(GlobalUtil::DEV_TEST), [] {
                    GlobalUtil::DEV_TEST = !GlobalUtil::DEV_TEST;
                    Tip("测试开发为:" + Flag(GlobalUtil::DEV_TEST));
                    // Comes after the flip, because it stores the flag's present value.
                    TestController::ModifyDEVTEST();
                    // Turning developer mode on also closes tracking; turning it off does not open
                    // tracking again here.
                    if (GlobalUtil::DEV_TEST) TrackUtil::SetCloseTrack();
                  }});
  rows.push_back({"帧数:" + Flag(GlobalUtil::ShowFPS), [] {
                    GlobalUtil::ShowFPS = !GlobalUtil::ShowFPS;
                    Tip("测试帧数开关为:" + Flag(GlobalUtil::ShowFPS));
                    TestController::ModifyShowFPS();
                  }});
  for (const char* idle : {"重置游戏", "清除背包个数", "打印测试日志", "输出多语言"}) rows.push_back({idle, [] {}});
  rows.push_back({"改变视频状态", [] {
                    AdvertUtil& ads = AdvertUtil::Instance();
                    // The setter gets the opposite of the present state, and the tip reads the
                    // flag back afterwards.
                    ads.SetIsShowAD(!ads.isShowAd);
                    Tip("视频状态为:" + Flag(ads.isShowAd));
                  }});
  rows.push_back({"还原随机关卡", [] {
                    RecordService::Instance().ResetDefault();
                    Tip("随机关卡已还原");
                  }});
  rows.push_back({"关卡中打印", [] {
                    // The two debug rows move both flags. From both off, the first press turns
                    // level printing on; the second turns it off and icon printing on.
                    TestController::SetDebugRandomLevel(!TestController::IsOpenLevelDebug);
                    Tip("关卡中打印:" + Flag(TestController::IsOpenLevelDebug));
                  }});
  rows.push_back({"打印随机Icon", [] {
                    TestController::SetDebugRandomIcon(!TestController::IsLevelDebugIcon);
                    Tip("关卡中打印Icon:" + Flag(TestController::IsLevelDebugIcon));
                  }});
  rows.push_back({"切换徽章活动", [] {
                    bool was = TestController::IsRoadToBadge;
                    TestController::IsRoadToBadge = !was;
                    Tip(was ? "当前为:下一个活动" : "当前为:真实活动");
                    // The stored value is the reverse of the flag: 1 means IsRoadToBadge is off,
                    // which is what GetIsRoadToBadge expects when it reads the entry.
                    engine::Prefs::SetInt(TestController::kRoadToBadgeEntry, was ? 1 : 0);
                    // The parity is flipped right away so the change shows without a restart; a
                    // second press restores both the flag and the parity.
                    TimeUtil::NowWeekMod2 = TimeUtil::NowWeekMod2 == 0 ? 1 : 0;
                    engine::Prefs::Save();
                  }});
  rows.push_back({"清理随机Icon", [] { Tip("随机Icon已清除"); }});
  rows.push_back({"重置礼包记录", [] {
                    AchiService::Instance().ResetDefault();
                    Tip("完成");
                  }});
  rows.push_back({"加载打印组件", [] {
                    TestController::IsShowReporter = !TestController::IsShowReporter;
                    Tip("当前手势状态:" + Flag(TestController::IsShowReporter));
                    TestController::ModifyLoadDebugCom();
                  }});
  rows.push_back({"测试广告", [] {
                    AdvertUtil::Instance().TestAd();
                    Tip("测试广告");
                  }});
  rows.push_back({"国王次数重置", [] {
                    SaveKingModel::Instance().ToDayRefresh();
                    HomeActController::Instance().RefreshHomeBtn();
                  }});
  rows.push_back({"打点:" + Flag(TrackUtil::IsAnalyticsUpTrack), [] {
                    TrackUtil::ChangeIsUpTrack();
                    Tip("当前打点状态:" + Flag(TrackUtil::IsAnalyticsUpTrack));
                  }});
  rows.push_back({"测试获取数据", [] {}});
  return rows;
}

void UITestModel::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  // The base class takes its own fields from the same template object before this panel adds its
  // five.
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "Grid1"), Grid1);
  ctx.BindRef(TemplateContext::Field(fields, "Item1"), Item1);
  ctx.BindRef(TemplateContext::Field(fields, "Grid2"), Grid2);
  ctx.BindRef(TemplateContext::Field(fields, "Item2"), Item2);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
}

void UITestModel::Start() {
  engine::Handle<UITestModel> self(this);
  // Added here and not in OnEnter, which runs at each opening and would add another listener every
  // time.
  if (CloseBtn) CloseBtn->onClick.AddListener([self] {
      if (self) self->OnClickClose();
    });
}

void UITestModel::OnClickClose() { UIMananger::Instance().Hide<UITestModel>(); }

void UITestModel::OnEnter(const Params& param) {
  (void)param;
  TakeParts();
  if (UIGroup) {
    // A closing fade may still be running when the panel opens again; left alive, it would pull
    // alpha back to 0 and deactivate the panel at its end.
    engine::Tweens::Kill(UIGroup.Get());
    UIGroup->alpha = 0;
    engine::Handle<engine::CanvasGroup> g = UIGroup;
    // The group may be destroyed during the fade, so both functions test the handle; the getter
    // then returns the end value and the setter does nothing.
    engine::Tweens::To([g] { return g ? g->alpha : 1.0f; }, [g](float a) { if (g) g->alpha = a; }, 1.0f, kOpenFade)
        .SetTarget(UIGroup.Get());
  }
  InitLists();
}

void UITestModel::OnExit(const Params& param) {
  (void)param;
  // With no group there is nothing to fade, so the object is switched off at once.
  if (!UIGroup) {
    gameObject()->SetActive(false);
    return;
  }
  // Stops an opening fade that has not finished, so that two tweens do not write the same alpha.
  engine::Tweens::Kill(UIGroup.Get());
  engine::Handle<engine::CanvasGroup> g = UIGroup;
  engine::Handle<engine::GameObject> owner(gameObject());
  engine::Tweens::To([g] { return g ? g->alpha : 0.0f; }, [g](float a) { if (g) g->alpha = a; }, 0.0f, kCloseFade)
      .SetTarget(UIGroup.Get())
      .OnComplete([owner] {
        // The object stays active until the fade is over, since switching it off earlier would
        // hide the fade. The handle covers an object destroyed in the meantime.
        if (owner) owner->SetActive(false);
      });
}

namespace {

void SetChildText(engine::GameObject* row, const char* child, const std::string& text) {
  // A missing child or one without a Text is passed over, so InitLists can try both places where a
  // row may keep its placeholder.
  if (engine::GameObject* o = row->Find(child)) {
    if (auto* t = o->GetComponent<engine::Text>()) t->SetText(text);
  }
}

void ClearChildren(engine::RectTransform* grid) {
  if (!grid) return;
  // The children are copied to a list first, so destroying them cannot disturb the sequence being
  // walked.
  std::vector<engine::GameObject*> rows = grid->gameObject()->children();
  for (engine::GameObject* child : rows) engine::Destroy(child);
}

}  // namespace

void UITestModel::InitLists() {
  ClearChildren(Grid1.Get());
  ClearChildren(Grid2.Get());
  if (Grid1 && Item1) {
    // The button listeners outlive this method, so they share ownership of the rows and each finds
    // its own by index.
    auto rows = std::make_shared<std::vector<InputRow>>(InputRows());
    for (std::size_t i = 0; i < rows->size(); ++i) {
      engine::GameObject* row = engine::Instantiate(Item1.Get(), Grid1->gameObject());
      // The clone is switched on in case the template itself is kept inactive in the panel.
      row->SetActive(true);
      row->transform()->localScale = {1, 1, 1};
      SetChildText(row, "Describe", (*rows)[i].title);
      SetChildText(row, "InputText/Placeholder", (*rows)[i].hint);
      SetChildText(row, "Placeholder", (*rows)[i].hint);
      engine::GameObject* field = row->FindDeep("InputText");
      // A row without an input field gets an empty handle, and its button then does nothing.
      engine::Handle<engine::InputField> input(field ? field->GetComponent<engine::InputField>() : nullptr);
      engine::GameObject* sure = row->FindDeep("SureBtn");
      if (auto* btn = sure ? sure->GetComponent<engine::Button>() : nullptr) {
        btn->onClick.AddListener([rows, i, input] {
          if (!input) return;
          // True means the text was dealt with and is cleared, even when it was a bad number;
          // false, as for blank text, leaves it in place.
          if ((*rows)[i].handle(input->text())) input->SetText("");
        });
      }
    }
  }
  if (Grid2 && Item2) {
    for (ButtonRow& r : ButtonRows()) {
      engine::GameObject* row = engine::Instantiate(Item2.Get(), Grid2->gameObject());
      row->SetActive(true);
      row->transform()->localScale = {1, 1, 1};
      SetChildText(row, "Describe", r.title);
      // The button sits on the row itself here, not on a child as in the input rows.
      if (auto* btn = row->GetComponent<engine::Button>()) btn->onClick.AddListener(r.press);
    }
  }
}

}  // namespace brelm
