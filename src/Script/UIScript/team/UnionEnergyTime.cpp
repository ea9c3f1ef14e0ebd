/*
 * Counts down the wait between two energy requests. RefreshEnergy delivers the start time to
 * InitTime, which covers the button and starts Count; Count updates the text each second and lifts
 * the cover at the end. IsRefreshEnergy in UnionController is the shared flag: true means a
 * request may be sent.
 */
#include "src/Script/UIScript/team/UnionEnergyTime.h"

#include "engine/platform/log.h"
#include "src/app/TimeUtil.h"
#include "src/app/ToolUtil.h"
#include "src/team/UnionController.h"

namespace brelm {

// With overDays 1, a start at midnight and now at 18:00, this is 86400 - 64800 = 21600 seconds.
int64_t UnionEnergyTime::Remaining(DateTime now, DateTime start, int overDays) {
  return int64_t(overDays) * 86400 - (now.WallSeconds() - start.WallSeconds());
}

void UnionEnergyTime::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "GrayImg"), GrayImg);
  ctx.BindRef(TemplateContext::Field(fields, "TimeText"), TimeText);
}

void UnionEnergyTime::Awake() {
  engine::Handle<UnionEnergyTime> self(this);
  token_ = UnionController::Instance().RefreshEnergy.Add([self](DateTime d) {
    if (UnionEnergyTime* t = self.Get()) t->InitTime(d);
  });
  if (GrayImg && UnionController::Instance().IsRefreshEnergy) GrayImg->SetActive(false);
}

// Token 0 means Awake never subscribed, so there is nothing to remove.
UnionEnergyTime::~UnionEnergyTime() {
  if (token_) UnionController::Instance().RefreshEnergy.Remove(token_);
}

void UnionEnergyTime::OnEnable() {
  // Routines stop while the object is inactive; a running cooldown picks up again.
  if (!UnionController::Instance().IsRefreshEnergy) {
    engine::StopAllCoroutines(this);
    engine::StartCoroutine(this, Count());
  }
}

void UnionEnergyTime::InitTime(DateTime start) {
  StartTime = start;
  engine::Log::Info("自己请求的体力RefreshTime：" + StartTime.ToString());
  engine::Log::Info("自己请求的体力NowNetTime：" + TimeUtil::NowNetTime.ToString());
  if (GrayImg) GrayImg->SetActive(true);
  UnionController::Instance().IsRefreshEnergy = false;
  // Stopping first keeps two counts from running side by side. An inactive object starts none
  // here; OnEnable does it later.
  engine::StopAllCoroutines(this);
  if (gameObject()->activeInHierarchy()) engine::StartCoroutine(this, Count());
}

engine::Routine UnionEnergyTime::Count() {
  UnionController& u = UnionController::Instance();
  while (true) {
    co_await engine::WaitForSeconds{1};
    int64_t left = Remaining(TimeUtil::NowNetTime, StartTime, u.EnergyOverTime);
    // Exactly 0 still counts as running, so the text can reach zero before the cover goes.
    if (left < 0) {
      if (GrayImg) GrayImg->SetActive(false);
      u.IsRefreshEnergy = true;
      co_return;
    }
    if (TimeText) TimeText->SetText(ToolUtil::Instance().StrTime(left));
  }
}

}  // namespace brelm
