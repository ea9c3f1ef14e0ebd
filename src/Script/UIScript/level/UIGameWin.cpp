/*
 * Shows a won level, pays for it on opening and sends the player home. OnEnter draws the level
 * first and calls AddWinData last, because the payment moves the player on to the next level.
 * Event rewards arrive through a callback that fills RewardID and RewardNum as parallel lists.
 * Both ways out meet in GoHome and AfterHome, with leaving_ letting just one of them through, and
 * allGold gathers the coins that the finish animation is told about.
 */
#include "src/Script/UIScript/level/UIGameWin.h"

#include <algorithm>
#include <utility>

#include "engine/platform/log.h"
#include "src/Script/UIScript/level/LevelReward.h"
#include "src/app/DebugUtil.h"
#include "src/app/GameObjectSp.h"
#include "src/app/PathUtil.h"
#include "src/app/SoundManager.h"
#include "src/app/TrackUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/BadgeService.h"
#include "src/data/service/BrelmCupService.h"
#include "src/data/service/BrelmPlantService.h"
#include "src/data/service/FlyService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/RoadRaceService.h"
#include "src/events/ActivityController.h"
#include "src/level/HardLvController.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/level/LevelIconController.h"
#include "src/level/RandomLvController.h"
#include "src/level/flow/FinishAnimController.h"
#include "src/shop/AdvertUtil.h"
#include "src/ui/LangController.h"
#include "src/ui/ShadowedText.h"

namespace brelm {

namespace {

void SetText(const engine::Handle<engine::Text>& t, const std::string& s) {
  SetLabelText(t.Get(), s);
}

void Show(const engine::Handle<engine::GameObject>& obj, bool on) {
  if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

// Does nothing when the object or its Button is absent. There is no mask check here as on the fail
// panels; repeated taps are stopped by leaving_ in the handlers.
void OnTap(const engine::Handle<engine::GameObject>& obj, UIGameWin* panel,
           void (UIGameWin::*fn)()) {
  engine::GameObject* o = obj.Get();
  auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
  if (!b) return;
  engine::Handle<UIGameWin> self(panel);
  b->onClick.AddListener([self, fn] {
    if (UIGameWin* p = self.Get()) (p->*fn)();
  });
}

}  // namespace

void UIGameWin::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "Level"), Level);
  ctx.BindRef(TemplateContext::Field(fields, "RightLevel"), RightLevel);
  ctx.BindRef(TemplateContext::Field(fields, "Animation"), Animation);
  ctx.BindRef(TemplateContext::Field(fields, "goldNum"), goldNum);
  ctx.BindRef(TemplateContext::Field(fields, "AdGoldNum"), AdGoldNum);
  ctx.BindRef(TemplateContext::Field(fields, "AdBtn"), AdBtn);
  ctx.BindRef(TemplateContext::Field(fields, "ContinueBtn"), ContinueBtn);
  ctx.BindRef(TemplateContext::Field(fields, "JixuBtn"), JixuBtn);
  ctx.BindRef(TemplateContext::Field(fields, "LvWinProg"), LvWinProg);
  ctx.BindRef(TemplateContext::Field(fields, "lvWinNum"), lvWinNum);
  ctx.BindRefs(TemplateContext::Field(fields, "Items"), Items);
  ctx.BindRefs(TemplateContext::Field(fields, "CollectItems"), CollectItems);
}

void UIGameWin::Start() {
  OnTap(AdBtn, this, &UIGameWin::OnClickAdOk);
  OnTap(ContinueBtn, this, &UIGameWin::OnClickOk);
  OnTap(JixuBtn, this, &UIGameWin::OnClickOk);
}

void UIGameWin::OnEnter(const Params& p) {
  UIEffectPanel::OnEnter(p);
  // Kept so that GoHome can pass the same parameters on to the main screen.
  param = p;
  allGold = 0;
  leaving_ = false;

  // Decided once per opening: the level must allow the offer and a video must be ready. Otherwise
  // JixuBtn alone is shown, and it leads to the same OnClickOk as ContinueBtn.
  video_offered_ = LevelController::Instance().IsShowAdGlod && AdvertUtil::Instance().CheckVideo();
  if (video_offered_) {
    // An earlier opening without a video hid the figure; this one offers it again.
    if (goldNum) goldNum->gameObject()->SetActive(true);
    Show(AdBtn, true);
    SetShadowedText(AdGoldNum.Get(), "+" + std::to_string(rewardGold));
    Show(ContinueBtn, true);
    Show(JixuBtn, false);
  } else {
    if (goldNum) goldNum->gameObject()->SetActive(false);
    Show(AdBtn, false);
    Show(ContinueBtn, false);
    Show(JixuBtn, true);
  }

  // These run before AddWinData: SetUI reads Lv() and has to show the level just won, not the one
  // AddLv moves to.
  SetUI();
  InitGrid();
  ResetDefault();

  // The level controller asks for this panel once per level: that is the one guard.
  AddWinData();
}

void UIGameWin::SetUI() {
  const int lv = GameUserService::Instance().Lv();
  SetText(Level, LangController::Convert("关卡") + " " + std::to_string(lv));
  SetText(RightLevel, LangController::Convert("LV.") + std::to_string(lv));
  if (engine::SkeletonGraphic* anim = Animation.Get()) {
    anim->gameObject()->SetActive(true);
    // Clearing the tracks first makes the animation start afresh on a reopened panel; the false
    // argument plays it once without looping.
    anim->ClearTracks();
    anim->SetAnimation(0, kWinAnimation, false);
  }
  if (SoundManager* s = SoundManager::Instance()) s->PlaySoundWin();
}

void UIGameWin::InitGrid() {
  // Hides the icons of the previous level first, since a new level with fewer targets would
  // otherwise leave some of them visible.
  CollectResetDefault();
  const std::vector<TargetCnf>& targets = LevelController::Instance().FinishTarget;
  for (size_t i = 0; i < targets.size(); ++i) {
    if (i >= CollectItems.size() || !CollectItems[i]) {
      engine::Log::Warning("UIGameWin: no target icon " + std::to_string(i) + " for target " +
                           std::to_string(targets[i].id));
      continue;
    }
    engine::Image* img = CollectItems[i].Get();
    img->gameObject()->SetActive(true);
    GameObjectSp::SetSprite(img, PathUtil::Instance().GetGameIcon(targets[i].id));
  }
}

void UIGameWin::CollectResetDefault() {
  for (auto& img : CollectItems)
    if (img) img->gameObject()->SetActive(false);
}

// Empties the rows and asks for the activity ids again. The lists are cleared at the request but
// appended to in the answer, so two answers for the same panel would double the entries. The
// generation number prevents that: if request 2 goes out before answer 1 arrives, answer 1 carries
// 1, finds 2 and returns.
void UIGameWin::ResetDefault() {
  RewardID.clear();
  RewardNum.clear();
  for (auto& row : Items) Show(row, false);
  const int gen = ++rows_generation_;
  engine::Handle<UIGameWin> self(this);
  ActivityController::Instance().GetActivityID([self, gen](const std::vector<int32_t>& ids) {
    UIGameWin* p = self.Get();
    // A later opening asked again; its own answer fills the rows.
    if (!p || p->rows_generation_ != gen) return;
    for (int id : ids) {
      p->RewardID.push_back(id);
      // A placeholder that keeps both lists the same length until RefreshReward writes the real
      // amount.
      p->RewardNum.push_back(0);
    }
    for (size_t i = 0; i < p->RewardID.size(); ++i) {
      // A reward without a row is only logged; it stays in RewardID and still gets its amount.
      if (i >= p->Items.size() || !p->Items[i]) {
        engine::Log::Warning("UIGameWin: no row " + std::to_string(i) + " for reward " +
                             std::to_string(p->RewardID[i]));
        continue;
      }
      engine::GameObject* row = p->Items[i].Get();
      row->SetActive(true);
      engine::Image* icon = i == 0 ? row->GetComponent<engine::Image>()
                                   : GameObjectSp::Find<engine::Image>(row, "Icon");
      if (icon) GameObjectSp::SetSprite(icon, PathUtil::Instance().GetGameIcon(p->RewardID[i]));
    }
    p->RefreshReward();
  });
}

int UIGameWin::RewardAmount(int id, int clears) {
  if (clears < 0) clears = 0;
  // One item per five clears, rounded down, and capped for the plant: 23 clears give 4, while 120
  // give 24, cut to 20. The road reward has no cap, so 120 clears give 24 there. Negative counts
  // were raised to 0 above.
  if (id == LevelReward::kPlantId) return std::min(clears / 5, kPlantCap);
  if (id == LevelReward::kRoadId) return clears / 5;
  return LevelFinishController::Instance().GetCollectNum(clears);
}

void UIGameWin::RefreshReward() {
  const int n = LevelFinishController::Instance().MatchClearNum;
  for (size_t i = 0; i < RewardID.size(); ++i) {
    const int a = RewardAmount(RewardID[i], n);
    RewardNum[i] = a;
    if (i < Items.size() && Items[i])
      if (auto* t = GameObjectSp::Find<engine::Text>(Items[i].Get(), "NumText"))
        t->SetText(std::to_string(a));
  }
}

void UIGameWin::OnLevelReward() { ResetDefault(); }

// Pays the win, with no check of its own against a second call. With MaxLvWin at 10, a stored
// count of 9 becomes 10: the bonus is paid and added to allGold, the bar fills completely, and the
// count is put back to 0 at the end. A stored count of 3 becomes 4, shows "4/10" and fills the bar
// to 0.4.
void UIGameWin::AddWinData() {
  GameUserService& user = GameUserService::Instance();
  LevelController& level = LevelController::Instance();
  user.AddEnergy(1, kWinReason);

  int win = user.LvWin() + 1;
  if (win >= level.MaxLvWin) {
    win = level.MaxLvWin;
    user.AddCoin(level.LvWinCoin, kWinReason);
    allGold += level.LvWinCoin;
  }
  user.SetLvWin(win);

  user.AddLv();
  user.AddStar(1, "");
  HardLvController::Instance().SetWin();
  RandomLvController::Instance().SetWin();
  ActivityController::Instance().LevelEndAddData();
  ActivityController::Instance().AddLocalData();
  LevelIconController::Instance().JudgeIcon();

  // Event panels fetch fresh data on their next opening.
  FlyService::Instance().ClearCache();
  BrelmCupService::Instance().ClearRankCache();
  BadgeService::Instance().ClearCache();
  RoadRaceService::Instance().ClearCache();
  BrelmPlantService::Instance().ClearCache();

  UpTrack();

  SetText(lvWinNum, std::to_string(win) + "/" + std::to_string(level.MaxLvWin));
  // The float cast avoids integer division, which would give 0 for every count below the maximum.
  // A maximum of 0 leaves the bar empty instead of dividing by it.
  FillBar(level.MaxLvWin > 0 ? std::clamp(float(win) / level.MaxLvWin, 0.0f, 1.0f) : 0.0f);
  // The bar already shows the full ten; the count starts again.
  if (win >= level.MaxLvWin) user.SetLvWin(0);
}

// Sends the number of losses counted by UIGameFail3 under this key, filed under a parameter named
// after the level, such as "lv_12".
void UIGameWin::UpTrack() {
  const int lv = GameUserService::Instance().Lv();
  const int fails = AchiService::Instance().GetEveryTrackNum(kFailTrack);
  TrackUtil::FireUpTrack(kFailTrack,
                         TrackUtil::Params{{"lv_" + std::to_string(lv), engine::json::Json(fails)}});
}

void UIGameWin::FillBar(float to) {
  engine::Image* bar = LvWinProg.Get();
  if (!bar) return;
  // An older tween would go on writing fillAmount alongside the new one, so it is stopped before
  // the bar restarts from 0.
  if (bar_tween_) bar_tween_.Kill();
  bar->fillAmount = 0;
  bar->SetVerticesDirty();
  // The tween runs for a second and may outlive the image; with a handle its callbacks then read 0
  // and write nothing.
  engine::Handle<engine::Image> h(bar);
  bar_tween_ = engine::Tweens::To(
                   [h] { return h ? h->fillAmount : 0.0f; },
                   [h](float v) {
                     if (engine::Image* b = h.Get()) {
                       b->fillAmount = v;
                       b->SetVerticesDirty();
                     }
                   },
                   to, kBarSeconds)
                   .SetTarget(bar);
}

// Called from AfterHome, after the win has been paid, so Lv() is the level reached by this win and
// not the one just played.
void UIGameWin::SetGuide() {
  if (GameUserService::Instance().Lv() == kGuideLevel)
    ActivityService::Instance().SetGuideID(kGuideStep);
}

void UIGameWin::OnClickOk() {
  if (leaving_) return;
  // Set before GoHome, because the panel stays up until the main screen reports back and a second
  // tap would start the exit again.
  leaving_ = true;
  GoHome(true);
}

void UIGameWin::OnClickAdOk() {
  if (leaving_) return;
  AdvertUtil& ads = AdvertUtil::Instance();
  // Asked again because the video seen at opening may no longer be ready. In that case the button
  // acts as a plain exit, without the extra coins.
  if (!ads.CheckVideo()) {
    OnClickOk();
    return;
  }
  engine::Handle<UIGameWin> self(this);
  ads.ShowVideo([self](bool rewarded) {
    UIGameWin* p = self.Get();
    // Failed or closed early: the panel stays and both buttons still work.
    if (!p || !rewarded || p->leaving_) return;
    p->leaving_ = true;
    // The total for the animation includes any win bonus from AddWinData, but AddCoin pays only
    // rewardGold, as the bonus was credited there already.
    p->allGold += p->rewardGold;
    FinishAnimController::Instance().AddGoldNum = p->allGold;
    GameUserService::Instance().AddCoin(p->rewardGold, kVideoReason);
    // False skips the interstitial, so a player who has just watched a video does not get a second
    // ad.
    p->GoHome(false);
  });
}

void UIGameWin::GoHome(bool inters) {
  engine::Handle<UIGameWin> self(this);
  UIMananger::Instance().ShowByName(
      UIMananger::kMainControl,
      [self, inters](UIPanel*) {
        // The rest of the exit waits until the main screen is shown, and is dropped if this panel
        // has been destroyed by then.
        if (UIGameWin* p = self.Get()) p->AfterHome(inters);
      },
      param);
}

void UIGameWin::AfterHome(bool inters) {
  // Must be set before the finish animation is opened below. For OnClickOk this is the only place
  // that sets it; after a video it repeats the same total.
  FinishAnimController::Instance().AddGoldNum = allGold;
  SetGuide();
  UIMananger& ui = UIMananger::Instance();
  // Looked up first because the panel may not be registered; the exit then carries on without the
  // flight.
  if (ui.PanlePath.count(kFinishAnim)) {
    ui.ShowByName(kFinishAnim);
  } else {
    engine::Log::Warning("UIGameWin: UIFinishAnim is not registered, straight to the home screen");
  }
  ui.HideByName("UILevel");
  ui.HideByName(kName);
  if (!inters) return;
  GameUserService& user = GameUserService::Instance();
  AdvertUtil& ads = AdvertUtil::Instance();
  // All three must hold: the level after this win has reached ShowIntersLv, the player has not
  // removed ads, and an interstitial is ready. The description is set before the ad is shown.
  if (user.Lv() >= LevelController::Instance().ShowIntersLv && !user.NoAd() && ads.CheckInters()) {
    ads.Ad_Desc = kIntersDesc;
    ads.ShowInters();
  }
}

void UIGameWin::OnExit(const Params& p) {
  // Stops a bar still filling when the panel closes within its one-second run.
  if (bar_tween_) bar_tween_.Kill();
  UIEffectPanel::OnExit(p);
  // Syncs the user data on the way out, after the win and any video coins have been added.
  GameUserService::Instance().SynCacheData();
}

}  // namespace brelm
