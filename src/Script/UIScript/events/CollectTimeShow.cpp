/*
 * Redraws the collection button from two sides: enabling it runs RefreshBtn(), and a collect-count
 * event runs InitUI(). RefreshBtn() settles the unlock and the start time first, then asks for the
 * table and restarts Period(), the once-a-second clock. The bar comes from the count in
 * CollectService and the rows in CollectController, so a redraw before the rows exist does
 * nothing. Callbacks hold a Handle instead of a plain pointer, because the widget may be gone when
 * they run.
 */
#include "src/Script/UIScript/events/CollectTimeShow.h"

#include <memory>

#include "src/app/PathUtil.h"
#include "src/app/ResManager.h"
#include "src/app/TimeUtil.h"
#include "src/app/ToolUtil.h"
#include "src/app/UnlockUtil.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/CollectService.h"
#include "src/data/service/GameUserService.h"
#include "src/events/CollectController.h"
#include "src/ui/BoxProShowAnim.h"

namespace brelm {
namespace {

void SetText(engine::Text* t, const std::string& s) {
  if (t && t->text() != s) t->SetText(s);
}

void LoadIcon(const engine::Handle<engine::Image>& img, const std::string& path) {
  ResManager::Instance().Load<engine::SpriteAsset>(
      path,
      [img](std::shared_ptr<const engine::SpriteAsset> asset) {
        // A load that yields no sprite leaves the image as it was.
        if (engine::Image* i = img.Get(); i && asset && asset->sprite) i->SetSprite(asset->sprite);
      },
      ResLoadType::ADDRESS_ABLES);
}

}  // namespace

void CollectTimeShow::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "ProImg"), ProImg);
  ctx.BindRef(TemplateContext::Field(fields, "ProText"), ProText);
  ctx.BindRef(TemplateContext::Field(fields, "TimeText"), TimeText);
  ctx.BindRef(TemplateContext::Field(fields, "LeftIcon"), LeftIcon);
  ctx.BindRef(TemplateContext::Field(fields, "RightIcon"), RightIcon);
  ctx.BindRef(TemplateContext::Field(fields, "BoxProShowAnim"), BoxProShowAnim);
}

void CollectTimeShow::Start() {
  // A second listener would overwrite the first one's token, and OnDestroy() could then remove
  // only the later one.
  if (started_) return;
  started_ = true;
  engine::Handle<CollectTimeShow> self(this);
  count_token_ = CollectService::Instance().OnCollectNum.Add([self](int n) {
    if (CollectTimeShow* w = self.Get()) w->InitUI(n);
  });
}

void CollectTimeShow::OnDestroy() {
  if (count_token_) CollectService::Instance().OnCollectNum.Remove(count_token_);
  count_token_ = 0;
}

void CollectTimeShow::OnEnable() { RefreshBtn(); }

void CollectTimeShow::RefreshAll() {
  if (gameObject()->activeInHierarchy()) RefreshBtn();
}

void CollectTimeShow::SetActive(bool on) { gameObject()->SetActive(on); }

void CollectTimeShow::RefreshBtn() {
  auto& act = ActivityService::Instance();
  auto& service = CollectService::Instance();
  bool open = act.IsUnlockCollect();
  // The level is high enough but the flag is not set yet. It has to be set before Period() reads
  // it, or the button would hide itself.
  if (!open && GameUserService::Instance().Lv() >= UnlockUtil::UnlockCollect) {
    act.SetIsUnlockCollect(true);
    act.SynCacheData();
    open = true;
  }
  if (open) {
    // A negative start time means that no period has begun. IsLoaded() is asked first, so that no
    // start time is written before the data is there.
    if (service.IsLoaded() && service.StartTime() < 0) {
      service.SetStartTime(TimeUtil::NowTime);
      service.SynCacheData();
    }
    engine::Handle<CollectTimeShow> self(this);
    CollectController::Instance().GetCnfData([self] {
      if (CollectTimeShow* w = self.Get()) w->InitUI(0);
    });
  }
  // Each enable or RefreshAll() comes through here; without the stop, every pass would add one
  // more clock.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, Period());
}

engine::Routine CollectTimeShow::Period() {
  if (!ActivityService::Instance().IsUnlockCollect()) {
    gameObject()->SetActive(false);
    co_return;
  }
  while (true) {
    int64_t left = CollectController::Instance().TickPeriod(TimeUtil::NowTime);
    SetText(TimeText.Get(), left <= 0 ? std::string("00:00") : ToolUtil::Instance().StrTime(left));
    co_await engine::WaitForSeconds{1.0f};
  }
}

void CollectTimeShow::InitUI(int num) {
  (void)num;
  auto& collect = CollectController::Instance();
  if (!collect.homeCollectCnfs) return;
  const auto& rows = *collect.homeCollectCnfs;
  CollectController::Bar bar = CollectController::BarFor(rows, CollectService::Instance().CollectNum());
  if (bar.row < 0) return;
  // The list is flagged for a refresh only when the count moves the bar to another row, not on
  // every redraw.
  if (bar.row != collect.NowCnfIndex) {
    collect.NowCnfIndex = bar.row;
    collect.IsRefreshList = true;
  }
  MaxTargetNum = bar.number;
  NowNum = bar.now;
  SetText(ProText.Get(), std::to_string(NowNum) + "/" + std::to_string(MaxTargetNum));
  if (engine::RectTransform* fill = ProImg.Get()) {
    // Laid from the parent's left edge.
    fill->anchorMin.x = 0;
    fill->anchorMax.x = 0;
    fill->pivot.x = 0;
    fill->anchoredPosition.x = 0;
    // With both x anchors at the same point, this is the fill's width itself, and the pivot at 0
    // makes it grow to the right.
    fill->sizeDelta.x = bar.fill;
  }
  const PathUtil& paths = PathUtil::Instance();
  LoadIcon(LeftIcon, paths.GetGameIcon(rows[bar.row].ID));
  LoadIcon(RightIcon, paths.GetPropsIcon(rows[bar.row].RewardID));
  SetPro();
}

void CollectTimeShow::SetPro() {
  // The animation plays only for an unfinished bar: 3/5 runs it, while 5/5 or the initial target
  // of -1 does not.
  if (MaxTargetNum < 1 || NowNum >= MaxTargetNum) return;
  if (brelm::BoxProShowAnim* anim = BoxProShowAnim.Get()) {
    anim->RestorePro();
    anim->SetBoxNum(NowNum, {MaxTargetNum});
    anim->StartAnim(true);
  }
}

}  // namespace brelm
