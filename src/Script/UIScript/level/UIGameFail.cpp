/*
 * Offers a way on after a failed level: continue free at low levels, for coins or for a video, or
 * give up. OnEnter fades the panel in and fills it, and each successful continue hides it and ends
 * in Continue. Too few coins lead to a gift or to the shop, which gets a callback that reopens
 * this panel. Closing leads to UIGameFail2 when event rewards are at stake, otherwise to
 * UIGameFail3. The panel stays active while it fades out, so reopening has to allow for a fade
 * still under way.
 */
#include "src/Script/UIScript/level/UIGameFail.h"

#include <algorithm>
#include <any>

#include "engine/tween/tween.h"
#include "src/Script/UIScript/level/LevelReward.h"
#include "src/Script/UIScript/level/LevelTargetRows.h"
#include "src/app/DebugUtil.h"
#include "src/app/ScriptUtil.h"
#include "src/app/SoundManager.h"
#include "src/app/TrackUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/GameUserService.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/level/board/GameItem.h"
#include "src/shop/AdvertUtil.h"
#include "src/shop/GiftPopController.h"
#include "src/ui/LangController.h"
#include "src/ui/ShadowedText.h"

namespace brelm {

namespace {

void ShowPanel(const std::string& name, std::function<void()> shown = {}, UIPanel::Params param = {}) {
  std::function<void(UIPanel*)> done;
  // An empty `shown` has to stay an empty callback; wrapped in the lambda it would look callable
  // and throw when called.
  if (shown) done = [shown = std::move(shown)](UIPanel*) { shown(); };
  UIMananger::Instance().ShowByName(name, std::move(done), std::move(param));
}

}  // namespace

void UIGameFail::ShowAfterFade(const std::string& name, std::function<void()> shown, Params param) {
  UIMananger& ui = UIMananger::Instance();
  const bool failPanel = name == kName || name == "UIGameFail2" || name == "UIGameFail3";
  UIPanel* panel = failPanel ? ui.Created(name) : nullptr;
  if (panel && panel->gameObject()->activeSelf()) {
    // A panel that is still in ShowPanel is really open and is left alone; active but unlisted is
    // the state during the close fade.
    const bool listed = std::any_of(ui.ShowPanel.begin(), ui.ShowPanel.end(),
                                    [panel](const engine::Handle<UIPanel>& h) { return h.Get() == panel; });
    // Hidden but still visible: its close fade runs. End it as it would have ended.
    if (!listed && panel->UIGroup) {
      engine::Tweens::Kill(panel->UIGroup.Get());
      panel->UIGroup->alpha = 0;
      panel->gameObject()->SetActive(false);
    }
  }
  ShowPanel(name, std::move(shown), std::move(param));
}

void UIGameFail::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "PriceText"), PriceText);
  ctx.BindRef(TemplateContext::Field(fields, "adBtn"), adBtn);
  ctx.BindRef(TemplateContext::Field(fields, "PlayBtn"), PlayBtn);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
  ctx.Read(fields, "GoldNum", GoldNum);
}

void UIGameFail::Start() {
  engine::Handle<UIGameFail> self(this);
  // All three buttons share this check: a click counts only while the panel exists and is not
  // Blocked().
  auto guard = [self](void (UIGameFail::*op)()) {
    return [self, op] {
      if (UIGameFail* p = self.Get(); p && !p->Blocked()) (p->*op)();
    };
  };
  if (PlayBtn) PlayBtn->onClick.AddListener(guard(&UIGameFail::OnClickPlay));
  if (CloseBtn) CloseBtn->onClick.AddListener(guard(&UIGameFail::OnClickClose));
  if (adBtn)
    if (auto* b = adBtn->GetComponent<engine::Button>()) b->onClick.AddListener(guard(&UIGameFail::OnClickAdPlay));
}

// The handle is taken by value because the routine outlives the call, and the mask may be gone by
// the next step.
engine::Routine UIGameFail::MaskRoutine(engine::Handle<engine::GameObject> mask) {
  co_await engine::WaitFixedStep{};
  if (mask) mask->SetActive(false);
}

void UIGameFail::OpenFade(UIPanel* panel, engine::GameObject* mask) {
  panel->TakeParts();
  if (engine::CanvasGroup* group = panel->UIGroup.Get()) {
    // A reopening may land while the last close still fades.
    engine::Tweens::Kill(group);
    group->alpha = 0;
    engine::Handle<engine::CanvasGroup> g(group);
    engine::Tweens::To([g] { return g ? g->alpha : 1.0f; },
                       [g](float a) {
                         if (g) g->alpha = a;
                       },
                       1.0f, 0.3f)
        .SetTarget(group);
  }
  if (mask) mask->SetActive(true);
  // Stops every routine on the panel, not just an earlier mask routine, so a panel must start its
  // own routines after calling OpenFade.
  engine::StopAllCoroutines(panel);
  engine::StartCoroutine(panel, MaskRoutine(engine::Handle<engine::GameObject>(mask)));
}

// Raises the mask for the whole fade and deactivates the object only when the 0.5 second tween
// completes. Until then the panel is hidden but active, which is the case ShowAfterFade handles.
void UIGameFail::CloseFade(UIPanel* panel, engine::GameObject* mask) {
  panel->TakeParts();
  if (mask) mask->SetActive(true);
  engine::CanvasGroup* group = panel->UIGroup.Get();
  if (!group) return;
  engine::Tweens::Kill(group);
  engine::Handle<engine::CanvasGroup> g(group);
  engine::Handle<engine::GameObject> obj(panel->gameObject());
  engine::Tweens::To([g] { return g ? g->alpha : 0.0f; },
                     [g](float a) {
                       if (g) g->alpha = a;
                     },
                     0.0f, 0.5f)
      .SetTarget(group)
      .OnComplete([obj] {
        if (obj) obj->SetActive(false);
      });
}

// The free, paid and video paths of this panel all end here. Nothing is checked or charged at this
// point, so the caller settles that first.
void UIGameFail::Continue() {
  LevelFinishController& tray = LevelFinishController::Instance();
  tray.undoAll(0, 3);
  tray.FinishState = 0;
}

bool UIGameFail::PayContinue(int price) {
  GameUserService& user = GameUserService::Instance();
  // Having exactly the price is enough; one coin less returns false and takes nothing.
  if (user.Coin() < price) return false;
  user.AddCoin(-price, kCoinReason);
  return true;
}

void UIGameFail::ApplyInters() {
  AdvertUtil& ads = AdvertUtil::Instance();
  // Does nothing below ShowIntersLv or for players with NoAd; CheckInters is asked only after both
  // tests have passed.
  if (GameUserService::Instance().Lv() < LevelController::Instance().ShowIntersLv) return;
  if (GameUserService::Instance().NoAd() || !ads.CheckInters()) return;
  ads.Ad_Desc = "通关插屏广告";
  ads.ShowInters();
}

// Without live counters the answer is false, which sends OnClickClose straight to UIGameFail3.
bool UIGameFail::AnyLevelReward() {
  if (!ScriptUtil::LevelReward) return false;
  for (int n : ScriptUtil::LevelReward->RewardNum)
    if (n > 0) return true;
  return false;
}

void UIGameFail::OnEnter(const Params& param) {
  (void)param;
  OpenFade(this, UpMaskBtn.Get());
  InitUI();
}

void UIGameFail::InitUI() {
  // OnClickPlay repeats this test, so the two must change together or the label and the charge
  // will disagree.
  const bool free = GameUserService::Instance().Lv() <= kFreeThroughLv;
  SetShadowedText(PriceText.Get(),
                  free ? LangController::Convert(kFreeText) : std::to_string(GoldNum));
  // The card's tray shows the faces that filled the real one.
  std::vector<int> faces;
  for (GameItem* t : LevelFinishController::Instance().PlaceItems()) faces.push_back(t->Target.Id);
  LevelTargetRows::ShowFaces(gameObject()->Find(kTrayPath), faces);
  if (adBtn) AdvertUtil::Instance().IsShowAD(adBtn.Get());
}

void UIGameFail::OnClickPlay() {
  if (GameUserService::Instance().Lv() <= kFreeThroughLv) {
    UIMananger::Instance().Hide<UIGameFail>();
    Continue();
    return;
  }
  if (PayContinue(GoldNum)) {
    UIMananger::Instance().Hide<UIGameFail>();
    Continue();
    AchiService& achi = AchiService::Instance();
    // Raised before it is read, so the reported number includes this continue. Free and video
    // continues do not pass here and are not counted.
    achi.AddEveryTrackNum(kContinueTrack, 1);
    TrackUtil::FireUpTrack(kContinueTrack, achi.GetEveryTrackNum(kContinueTrack));
    GameUserService::Instance().SynCacheData();
    return;
  }
  UIMananger::Instance().Hide<UIGameFail>();
  GiftPopController::Instance().JudgeGoldGift(
      [](bool popped) {
        if (popped) return;
        // The type is spelled out because std::any keeps the exact type: a bare lambda could not
        // be read back as std::function<void()>. ShowAfterFade is used because this panel's own
        // close fade may still be running.
        std::function<void()> back = [] { ShowAfterFade(kName); };
        ShowPanel("UILevelShop", {}, {std::any(back)});
      },
      1);
}

void UIGameFail::OnClickAdPlay() {
  AdvertUtil& ads = AdvertUtil::Instance();
  if (!ads.CheckVideo()) return;
  ads.ShowVideo([](bool rewarded) {
    // A video that failed or was cut short leaves the offer as it stands.
    if (!rewarded) return;
    UIMananger::Instance().Hide<UIGameFail>();
    Continue();
  });
}

void UIGameFail::OnClickClose() {
  GiftPopController::Instance().JudgeGoldGift(
      [](bool popped) {
        if (popped) return;
        // Both conditions must hold: a gain in at least one counter and player level 4 or higher.
        if (AnyLevelReward() && GameUserService::Instance().Lv() >= 4) {
          SoundManager::SetWaitSoundOnce(true);
          // This panel is hidden only in the callback, once the next one has been shown; the sound
          // flag is raised before the call and lowered there.
          ShowPanel("UIGameFail2", [] {
            UIMananger::Instance().Hide<UIGameFail>();
            SoundManager::SetWaitSoundOnce(false);
          });
          return;
        }
        ShowPanel("UIGameFail3", [] {
          UIMananger::Instance().Hide<UIGameFail>();
          // The interstitial belongs to this branch only; the way to UIGameFail2 does not ask for
          // one here.
          ApplyInters();
        });
      },
      0);
}

void UIGameFail::OnExit(const Params& param) {
  (void)param;
  CloseFade(this, UpMaskBtn.Get());
}

// The mask serves as the input lock: it comes down here and goes up again in RemoveBtnEvent.
void UIGameFail::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UIGameFail::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

}  // namespace brelm
