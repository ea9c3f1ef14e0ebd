/*
 * Takes the page through entry, settling and exit, with a one-time estate build running beside it.
 * OnEnter() brings the heads-up parts in with taps held; Settle() opens the taps a fixed step
 * later, and after a further wait writes positions to PosUtil, fills HomeController's object slots
 * and asks for the red dots. ShowArea() loads the estate tables once and ends in RefreshAreaBtn(),
 * which draws the area's progress. LockAreaController's HomeShow value hides and shows the page
 * through the same steps. Taps reach their handlers through the kHandlers table.
 */
#include "src/Script/UIScript/home/UIHomepage.h"

#include <memory>

#include "engine/core/frame_work.h"
#include "engine/platform/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_assets.h"
#include "src/app/ClickUtil.h"
#include "src/app/GameObjectSp.h"
#include "src/app/GameUtil.h"
#include "src/app/LoadController.h"
#include "src/app/ObjectUtil.h"
#include "src/app/PosUtil.h"
#include "src/app/ResManager.h"
#include "src/app/TimeUtil.h"
#include "src/app/ToolUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AreaService.h"
#include "src/data/service/GameUserService.h"
#include "src/home/HomeController.h"
#include "src/level/flow/FinishAnimController.h"
#include "src/home/estate/AreaCnfController.h"
#include "src/home/estate/AreaController.h"
#include "src/home/estate/LockAreaController.h"
#include "src/shop/HomeGiftController.h"
#include "src/team/NameController.h"
#include "src/ui/BoxProShowAnim.h"
#include "src/ui/LangController.h"
#include "src/ui/RefreshEnergy.h"
#include "src/ui/UIMainAnim.h"

namespace brelm {
namespace {

using Handler = void (UIHomepage::*)();
struct Binding {
  const char* name;
  Handler handler;
};
// The names are the keys a template may use under "Buttons", so their spelling, "OnClcikNoAd"
// included, has to match the template data. ReadFields() checks keys against this table and
// BindButtons() hooks listeners from it; a handler without an entry here cannot be reached from a
// template.
constexpr Binding kHandlers[] = {
    {"OnClickCoin", &UIHomepage::OnClickCoin},
    {"OnClickEnergy", &UIHomepage::OnClickEnergy},
    {"OnClickStar", &UIHomepage::OnClickStar},
    {"OnClickLevel", &UIHomepage::OnClickLevel},
    {"OnClickSet", &UIHomepage::OnClickSet},
    {"OnClickArea", &UIHomepage::OnClickArea},
    {"OnClickPassport", &UIHomepage::OnClickPassport},
    {"OnClickTrophy", &UIHomepage::OnClickTrophy},
    {"OnClickTeam", &UIHomepage::OnClickTeam},
    {"OnClickFly", &UIHomepage::OnClickFly},
    {"OnClickTreasure", &UIHomepage::OnClickTreasure},
    {"OnClickBalloon", &UIHomepage::OnClickBalloon},
    {"OnClickSaveKing", &UIHomepage::OnClickSaveKing},
    {"OnClickRoadRace", &UIHomepage::OnClickRoadRace},
    {"OnClickCollect", &UIHomepage::OnClickCollect},
    {"OnClcikNoAd", &UIHomepage::OnClcikNoAd},
    {"OnClickRookie", &UIHomepage::OnClickRookie},
    {"OnClickWeek", &UIHomepage::OnClickWeek},
    {"OnClickSpecialOffer", &UIHomepage::OnClickSpecialOffer},
};

// The shared gate of most handlers below: while ClickUtil's HomePage flag is off, their taps are
// dropped without a message.
bool HomeTaps() { return ClickUtil::Instance().HomePage; }

engine::Text* TextUnder(engine::RectTransform* rt, const char* name) {
  return rt ? GameObjectSp::Find<engine::Text>(rt->gameObject(), name) : nullptr;
}

void SetActive(engine::GameObject* obj, bool on) {
  if (obj && obj->activeSelf() != on) obj->SetActive(on);
}

// A position counts as measured once its x and y differ; (0, 0) is the unset value.
bool Unset(engine::Vec2 p) { return p.x == p.y; }

// A button of the strip along the bottom of the page, seen from the screen centre: the strip's
// origin is the page's bottom edge, half a screen below the centre (the page is shorter by the
// inset, so its centre sits half the inset lower).
engine::Vec2 FromBottomStrip(engine::RectTransform* rt) {
  // For example, with a height of 1920, an inset of 80 and a button at local y 120, the result is
  // 120 - 960 + 40 = -800. The x needs no shift, as it is passed on unchanged.
  engine::Vec3 local = rt->localPosition();
  return {local.x, local.y - GameUtil::height() / 2 + GameUtil::SafeAreaH / 2};
}

}  // namespace

void UIHomepage::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRefs(TemplateContext::Field(fields, "MainAnims"), MainAnims);
  ctx.BindRef(TemplateContext::Field(fields, "HomeBG"), HomeBG);
  ctx.BindRef(TemplateContext::Field(fields, "AreaBtn"), AreaBtn);
  ctx.BindRef(TemplateContext::Field(fields, "LevelBtn"), LevelBtn);
  ctx.BindRef(TemplateContext::Field(fields, "StarBtn"), StarBtn);
  ctx.BindRef(TemplateContext::Field(fields, "GoldBtn"), GoldBtn);
  ctx.BindRef(TemplateContext::Field(fields, "HomeEnergyIcon"), HomeEnergyIcon);
  const engine::Json& buttons = TemplateContext::Field(fields, "Buttons");
  if (buttons.is_object()) {
    for (auto it = buttons.begin(); it != buttons.end(); ++it) {
      bool known = false;
      for (const Binding& b : kHandlers) known = known || it.key() == b.name;
      // A key outside the table is warned about and gets no entry in Buttons, so a misspelt name
      // costs one button and not the page.
      if (!known) {
        ctx.Warn("no handler named " + it.key());
        continue;
      }
      ctx.BindRef(it.value(), Buttons[it.key()]);
    }
  }
}

void UIHomepage::Start() {
  BindButtons();
  // The probe answers true until Update() has done its one energy sync.
  engine::SetFrameWorkProbe(this, [this] { return !energy_synced_; });
}

// The energy timer stands still while loading runs and would first tick up to a second after
// the home page appears, showing its placeholder count and clock until then: bring it and the
// counter up to date the frame loading ends.
void UIHomepage::Update() {
  if (energy_synced_ || LoadController::Instance().IS_LOADING) return;
  // Set before the counter is looked up, so the sync is tried once even if the icon or its
  // RefreshEnergy component is missing, and later frames return at the first line.
  energy_synced_ = true;
  TimeUtil::RefreshPhysicalTime();
  engine::RectTransform* icon = HomeEnergyIcon.Get();
  // The RefreshEnergy component is looked for on the icon's parent, so moving the icon to another
  // parent in the template would leave the counter out of this sync.
  engine::GameObject* counter = icon && icon->gameObject()->parent() ? icon->gameObject()->parent() : nullptr;
  if (RefreshEnergy* energy = counter ? counter->GetComponent<RefreshEnergy>() : nullptr) {
    // Re-enabling restarts its poll, whose first round runs at once.
    energy->SetEnabled(false);
    energy->SetEnabled(true);
  }
}

void UIHomepage::BindButtons() {
  // Start() and OnEnter() both call this, and whichever comes first does the binding. Without the
  // flag a second pass would add each listener again and one tap would run its handler twice.
  if (buttons_bound_) return;
  buttons_bound_ = true;
  engine::Handle<UIHomepage> self(this);
  for (const Binding& b : kHandlers) {
    auto it = Buttons.find(b.name);
    // A template may leave out buttons: names without an entry, or with an empty reference, are
    // passed over.
    if (it == Buttons.end() || !it->second) continue;
    Handler h = b.handler;
    it->second->onClick.AddListener([self, h] {
      if (UIHomepage* page = self.Get()) (page->*h)();
    });
  }
}

// ---- entering and leaving ----

void UIHomepage::OnEnter(const Params& param) {
  (void)param;
  TakeParts();
  BindButtons();
  // Taps stay held from here until Settle() has passed its first fixed step.
  RemoveBtnEvent();
  SetShow();
  RestartSettle();
  engine::Handle<UIHomepage> self(this);
  // On the first entry the area button is refreshed once the estate build ends; on later entries
  // ShowArea() runs this callback at once.
  ShowArea([self] {
    if (UIHomepage* page = self.Get()) page->RefreshAreaPro();
  });
  OnChangeValue<bool>& homeShow = LockAreaController::Instance().HomeShow;
  // The listener of the previous entry is removed before a new one is added, so entering again
  // does not stack listeners and SetHomeShow() runs once per change. A token of 0 means none was
  // added yet.
  if (home_show_token_) homeShow.Remove(home_show_token_);
  home_show_token_ = homeShow.Add([self](bool on) {
    if (UIHomepage* page = self.Get()) page->SetHomeShow(on);
  });
}

void UIHomepage::OnExit(const Params& param) {
  (void)param;
  SetHide();
  RemoveBtnEvent();
}

void UIHomepage::RestartSettle() {
  // Cancels a settle that is still waiting, so quick hide and show changes leave one routine
  // running. It stops whatever coroutines this page owns, so another one started on the page would
  // end here too.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, Settle());
}

engine::Routine UIHomepage::Settle() {
  co_await engine::WaitFixedStep{};
  AddBtnEvent();
  // The parts sent off by SetShow() get half a second before the buttons are measured. GetBtnPos()
  // keeps its first result, so a measurement taken while they still moved would stay wrong for
  // good.
  co_await engine::WaitForSeconds{kSettleSeconds};
  GetBtnPos();
  GetGameObject();
  RefreshRedDot();
}

void UIHomepage::SetHomeShow(bool isShow) {
  if (isShow) {
    SetShow();
    RestartSettle();
  } else {
    // Taps are closed before the parts move out; showing again opens them through RestartSettle()
    // and not directly.
    RemoveBtnEvent();
    SetHide();
  }
}

void UIHomepage::SetShow() {
  for (const auto& anim : MainAnims)
    if (UIMainAnim* a = anim.Get()) a->ToStart();
}

void UIHomepage::SetHide() {
  for (const auto& anim : MainAnims)
    if (UIMainAnim* a = anim.Get()) a->ToEnd();
}

// Taps are held by the page's group without greying its buttons.
void UIHomepage::AddBtnEvent() {
  if (UIGroup) UIGroup->blocksRaycasts = true;
}

void UIHomepage::RemoveBtnEvent() {
  if (UIGroup) UIGroup->blocksRaycasts = false;
}

// A page without a group counts as open, since AddBtnEvent() and RemoveBtnEvent() have nothing to
// switch there.
bool UIHomepage::TapsOpen() const { return !UIGroup || UIGroup->blocksRaycasts; }

// ---- the estate view ----

void UIHomepage::ShowArea(std::function<void()> call) {
  // The flag is set when the build starts, not when it ends, so a call made during the build also
  // runs its callback at once. Code that needs the finished estate should look at HomeController's
  // MainPrefabFinish.
  if (estate_started_) {
    if (call) call();
    return;
  }
  estate_started_ = true;
  ObjectUtil& objects = ObjectUtil::Instance();
  objects.UIHomePage = engine::Handle<engine::GameObject>(gameObject());
  objects.UIHomePageBG = HomeBG;
  // The area is read once here and kept for the table request, the build and the error text, so
  // the three agree even if the player's area changes meanwhile.
  const int area = AreaService::Instance().AreaIndex();
  engine::Handle<UIHomepage> self(this);
  // Shared by the success and failure paths, so loading gets its estate step either way. The
  // home-wide work is done even if the page has gone by then; only the caller's callback depends
  // on the page.
  auto built = [self, call] {
    engine::Log::Warning("预制体 加载完成");
    HomeController& home = HomeController::Instance();
    // Set before the red dots are asked for. RefreshRedDot() does nothing until this flag is up,
    // and the call on the next line makes up for a settle that came too early.
    home.MainPrefabFinish = true;
    if (home.HomeRedDotCall) home.HomeRedDotCall();
    LoadController::Instance().AddLoadProgress(kEstateBuiltProgress, "主页预制体加载完成");
    if (self && call) call();
  };
  AreaController::Instance().HomeBG = HomeBG;
  // Tables that do not load leave the estate empty; the page still settles.
  AreaCnfController::Instance().GetAreaAllCnf(
      area, [area, built] { HomeController::Instance().ShowAreaAll(area, built); },
      [area, built] {
        engine::Log::Error("UIHomepage: the estate tables of area " + std::to_string(area) +
                           " did not load; the estate is not shown");
        built();
      });
}

void UIHomepage::SetProAnim() { RefreshAreaPro(); }

void UIHomepage::RefreshAreaPro() {
  RefreshAreaBtn(true);
  engine::Handle<UIHomepage> self(this);
  // Lets other code redraw the area button through HomeController and choose IsReset itself. The
  // weak handle turns the call into nothing once the page is gone.
  HomeController::Instance().RefreshAreaBtn = [self](bool IsReset) {
    if (UIHomepage* page = self.Get()) page->RefreshAreaBtn(IsReset);
  };
}

void UIHomepage::RefreshAreaBtn(bool IsReset) {
  LangController::AddRefreshCall(this, &UIHomepage::RefashAreaText);
  engine::Handle<UIHomepage> self(this);
  // The work waits for the area names, so the area index and the bought count are read when the
  // answer comes and may be newer than the call.
  AreaCnfController::Instance().GetAreaNameCnfs([self, IsReset](const std::vector<AreaNameCnf>&) {
    UIHomepage* page = self.Get();
    if (!page) return;
    page->RefashAreaText();
    engine::RectTransform* btn = page->AreaBtn.Get();
    AreaService& areas = AreaService::Instance();
    // Progress is the number of bought items against the row's UnlockNum: with 3 bought and an
    // UnlockNum of 12 the label reads "3/12" and the bar gets a single box at 12.
    const int bought = static_cast<int>(areas.AreaOld().size());
    if (const AreaNameCnf* row = AreaCnfController::Instance().FindAreaName(areas.AreaIndex())) {
      if (engine::Text* pro = TextUnder(btn, "ProText"))
        pro->SetText(std::to_string(bought) + "/" + std::to_string(row->UnlockNum));
      BoxProShowAnim* bar = btn ? GameObjectSp::Find<BoxProShowAnim>(btn->gameObject(), "Pro") : nullptr;
      if (bar) {
        bar->SetBoxNum(bought, {row->UnlockNum});
        bar->StartAnim(IsReset);
      }
    } else {
      // An area the names table does not know: keep the label, leave the count and the bar out.
      engine::Log::Warning("UIHomepage: no area-name row for area " + std::to_string(areas.AreaIndex()));
      if (engine::Text* pro = TextUnder(btn, "ProText")) pro->SetText("");
    }
    bool nextArea = false;
    // The answer lands in a local variable taken by reference and is used right below, so
    // JudgeIsGetBox() has to call back before it returns.
    LockAreaController::Instance().JudgeIsGetBox([&nextArea](bool on) { nextArea = on; });
    if (btn) {
      // Both faces are set from the same flag, so the button shows either "Normal" or "UnlockImg"
      // and not the two together.
      SetActive(GameObjectSp::FindGameObject(btn->gameObject(), "Normal"), !nextArea);
      SetActive(GameObjectSp::FindGameObject(btn->gameObject(), "UnlockImg"), nextArea);
    }
    // Reported whether or not the area had a row, so an area missing from the names table does not
    // hold up loading.
    LoadController::Instance().AddLoadProgress(kAreaButtonProgress, "刷新区域按钮完成");
  });
}

void UIHomepage::RefashAreaText() {
  engine::Text* text = TextUnder(AreaBtn.Get(), "AreaText");
  if (!text) {
    engine::Log::Warning("UIHomepage: no text AreaText under the area button; the area is not shown");
    return;
  }
  // The label is the translated word, a space and the area index, so area 3 ends in " 3". It is
  // built anew on each call, which lets a language change reuse this method.
  text->SetText(LangController::Convert("区域") + " " +
                std::to_string(AreaService::Instance().AreaIndex()));
}

// ---- what the rest of the game reads ----

void UIHomepage::GetBtnPos() {
  PosUtil& pos = PosUtil::Instance();
  const float w = GameUtil::width(), h = GameUtil::height(), inset = GameUtil::SafeAreaH;
  // Each position is written once and later settles keep it. The area and level buttons are stored
  // relative to the screen centre, while the gold button and its icon below keep their world
  // positions, so the two kinds cannot be compared directly.
  if (Unset(pos.HomeAreaPos) && AreaBtn) pos.HomeAreaPos = FromBottomStrip(AreaBtn.Get());
  if (Unset(pos.HomeLevelPos) && LevelBtn) pos.HomeLevelPos = FromBottomStrip(LevelBtn.Get());
  if (Unset(pos.HomeGoldBtnPos) && GoldBtn) {
    engine::Vec3 p = GoldBtn->transform()->position();
    pos.HomeGoldBtnPos = {p.x, p.y};
    // The icon is measured only together with the button. If "CoinIcon" is not found on that pass,
    // HomeGoldIconPos is not tried again once the button's own position counts as set.
    if (engine::GameObject* icon = GameObjectSp::FindGameObject(GoldBtn.Get(), "CoinIcon")) {
      engine::Vec3 i = icon->transform()->position();
      pos.HomeGoldIconPos = {i.x, i.y};
    }
  }
  if (Unset(pos.MainDownHomBtn)) pos.MainDownHomBtn = {50, 100 - h / 2 + inset / 2};
  if (Unset(pos.HomeProps10006) && HomeEnergyIcon) {
    engine::Vec3 s = ToolUtil::World2Screen(HomeEnergyIcon->position());
    // Moves the origin from the screen's corner to its centre and adds half the inset: on a 1080
    // by 1920 screen with an inset of 80, the point (540, 1800) becomes (0, 880).
    pos.HomeProps10006 = {s.x - w / 2, s.y - h / 2 + inset / 2};
  }
}

void UIHomepage::GetGameObject() {
  HomeController& home = HomeController::Instance();
  // Fills a slot only while it is empty, so the objects handed over first stay in use and a later
  // settle does not replace them.
  auto fill = [](engine::Handle<engine::GameObject>& slot, engine::GameObject* obj) {
    if (!slot && obj) slot = engine::Handle<engine::GameObject>(obj);
  };
  fill(home.LevelBtn, LevelBtn ? LevelBtn->gameObject() : nullptr);
  fill(home.AreaBtn, AreaBtn ? AreaBtn->gameObject() : nullptr);
  // Written out instead of using fill(), because the landing point of the star has to be set just
  // once, when the slot is first taken.
  if (!home.StarBtn && StarBtn) {
    home.StarBtn = engine::Handle<engine::GameObject>(StarBtn->gameObject());
    // The after-win star lands on the counter's icon.
    if (engine::GameObject* icon = StarBtn->gameObject()->Find("StarIcon"))
      FinishAnimController::Instance().GetHomeStarPos(icon);
  }
  fill(home.GoldBtn, GoldBtn.Get());
  fill(home.HomeEnergyIcon, HomeEnergyIcon ? HomeEnergyIcon->gameObject() : nullptr);
}

void UIHomepage::RefreshRedDot() {
  HomeController& home = HomeController::Instance();
  if (home.MainPrefabFinish && home.HomeRedDotCall) home.HomeRedDotCall();
}

// ---- buttons ----

void UIHomepage::OnClickCoin() {
  if (HomeTaps()) HomeController::Instance().OnClickShop();
}
void UIHomepage::OnClickEnergy() {
  if (HomeTaps()) HomeController::Instance().OnClickEnergy();
}
void UIHomepage::OnClickStar() {
  // Developer accounts only, and only with the name dialog's test mode on.
  if (GameUserService::Instance().Uid() <= DevUidThreshold && NameController::IsOpenTest)
    HomeController::ShowListed("UITestModel");
}
// No HomeTaps() gate here: the level button acts whatever the HomePage flag says.
void UIHomepage::OnClickLevel() { HomeController::Instance().OnClickLevel(); }
void UIHomepage::OnClickSet() {
  if (HomeTaps()) HomeController::Instance().OnClickSet();
}
void UIHomepage::OnClickArea() {
  if (!HomeTaps()) return;
  if (StartOpenArea)
    StartOpenArea();
  else
    engine::Log::Warning("UIHomepage: the estate rules are not installed; the area button does nothing");
}
void UIHomepage::OnClickPassport() {
  if (HomeTaps()) HomeController::Instance().OnClickPassport();
}
void UIHomepage::OnClickTrophy() {
  if (HomeTaps()) HomeController::Instance().OnClickTrophy();
}
void UIHomepage::OnClickTeam() {
  if (!HomeTaps()) return;
  // A team id of 0 stands for a player without a team, who gets the "UIActTeamDetails" panel
  // instead of the team page. OnClickRoadRace() makes the same test.
  if (GameUserService::Instance().TeamId() != 0)
    HomeController::Instance().OnClickTeam();
  else
    HomeController::ShowListed("UIActTeamDetails");
}
void UIHomepage::OnClickFly() {
  if (HomeTaps()) HomeController::Instance().OnClickFly();
}
void UIHomepage::OnClickTreasure() {
  if (HomeTaps()) HomeController::Instance().OnClickTreasure();
}
void UIHomepage::OnClickBalloon() {
  if (HomeTaps()) HomeController::ShowListed("UIBrelmPlant");
}
void UIHomepage::OnClickSaveKing() {
  if (HomeTaps()) HomeController::ShowListed("UISaveKing");
}
void UIHomepage::OnClickRoadRace() {
  if (!HomeTaps()) return;
  if (GameUserService::Instance().TeamId() != 0) {
    HomeController::ShowListed("UIRoadRace");
    return;
  }
  UIMananger& ui = UIMananger::Instance();
  // A player without a team gets the start panel, but only if it was already created or its path
  // is registered. Otherwise the tap ends in a warning and nothing is asked of the panel manager.
  if (!ui.Created("UIRoadRaceStart") && !ui.PanlePath.count("UIRoadRaceStart")) {
    engine::Log::Warning("UIHomepage: panel UIRoadRaceStart is not in the panel registry yet; not opened");
    return;
  }
  ui.ShowByName("UIRoadRaceStart", {}, {0});
}
void UIHomepage::OnClickCollect() {
  if (HomeTaps()) HomeController::Instance().OnClickCollect();
}
void UIHomepage::OnClcikNoAd() {
  if (HomeTaps()) HomeController::ShowListed("UINoAdsGift");
}
void UIHomepage::OnClickRookie() {
  if (HomeTaps()) HomeGiftController::Instance().OpenRookieGift();
}
void UIHomepage::OnClickWeek() {
  if (HomeTaps()) HomeGiftController::Instance().OpenWeek();
}
void UIHomepage::OnClickSpecialOffer() {
  if (HomeTaps()) HomeGiftController::Instance().OpenSpecialOffer();
}

}  // namespace brelm
