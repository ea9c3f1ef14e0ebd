/*
 * Keeps the reward ids of the running level with the amount gained for each, and turns every
 * increase into a flying icon. OnLevelReward clears the list and asks ActivityController for the
 * ids; once they arrive, RefreshReward works out the amounts from MatchClearNum. PlayAnim queues
 * the difference from the last amount, and FlyRoutine works that queue off one icon at a time.
 * RewardID and RewardNum run in parallel, and a position in them also picks the row in Items.
 */
#include "src/Script/UIScript/level/LevelReward.h"

#include <utility>

#include "engine/platform/log.h"
#include "engine/ui/graphic.h"
#include "src/app/GameObjectSp.h"
#include "src/app/GameUtil.h"
#include "src/app/PathUtil.h"
#include "src/app/ScriptUtil.h"
#include "src/app/ToolUtil.h"
#include "src/events/ActivityController.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/ui/AnimUtil.h"

namespace brelm {

void LevelReward::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.BindRefs(TemplateContext::Field(fields, "Items"), Items);
  ctx.BindRef(TemplateContext::Field(fields, "CollectItem"), CollectItem);
  ctx.BindRef(TemplateContext::Field(fields, "CollNum"), CollNum);
  ctx.BindRef(TemplateContext::Field(fields, "GetAnimObj"), GetAnimObj);
}

void LevelReward::Awake() {
  engine::Handle<LevelReward> self(this);
  LevelController& lc = LevelController::Instance();
  lc.OnLevelReward += [self] {
    if (LevelReward* r = self.Get()) r->OnLevelReward();
  };
  lc.OnRefreshReward += [self] {
    if (LevelReward* r = self.Get()) r->RefreshReward();
  };
  // UIGameFail::AnyLevelReward reads RewardNum through this pointer to choose the next panel.
  ScriptUtil::LevelReward = self;
}

// The level screen loads these counters on its first opening, so the first level of a run may
// already be dealt when they arrive: catch up with it.
void LevelReward::Start() {
  if (LevelController::Instance().levelCnf && LevelFinishController::Instance().FinishState == 0)
    OnLevelReward();
}

void LevelReward::OnEnable() {
  // A zero StartV means "not measured yet", so PlayAnim measures the start point again at the
  // first gain after each enabling.
  StartV = {0, 0};
  rewardDatas.clear();
  engine::StopAllCoroutines(this);
  fly_ = {};
}

void LevelReward::OnDisable() { rewardDatas.clear(); }

void LevelReward::OnLevelReward() {
  if (!gameObject() || !gameObject()->activeInHierarchy()) return;
  engine::Handle<LevelReward> self(this);
  ResetDefault([self] {
    if (LevelReward* r = self.Get()) r->RefreshReward();
  });
}

void LevelReward::ResetDefault(std::function<void()> done) {
  // Raised before the lists are cleared, and also when nothing is requested below, so a reply to
  // an earlier request can no longer add its ids to the new list.
  ++generation_;
  RewardID.clear();
  RewardNum.clear();
  if (CollectItem) CollectItem->SetActive(false);
  if (CollNum) CollNum->SetText("0");
  for (auto& row : Items)
    if (row) row->SetActive(false);
  if (LevelFinishController::Instance().FinishType != 0) {
    // Timed king levels count nothing here.
    if (done) done();
    return;
  }
  MainResetDefault(std::move(done));
}

void LevelReward::MainResetDefault(std::function<void()> done) {
  engine::Handle<LevelReward> self(this);
  const int gen = generation_;
  ActivityController::Instance().GetActivityID([self, gen, done](const std::vector<int32_t>& ids) {
    LevelReward* r = self.Get();
    // A newer rebuild started while the server answered: its own list wins.
    if (!r || r->generation_ != gen) return;
    for (int id : ids) {
      r->RewardID.push_back(id);
      r->RewardNum.push_back(0);
    }
    for (size_t i = 0; i < r->RewardID.size(); ++i) {
      const int id = r->RewardID[i];
      // The collection target uses CollectItem but still takes up its position. With ids 7, 20000
      // and 20001, id 7 lights CollectItem, row 0 stays hidden, and the other two use rows 1 and
      // 2.
      if (r->IsCollect(id)) {
        if (r->CollectItem) r->CollectItem->SetActive(true);
        continue;
      }
      if (i >= r->Items.size() || !r->Items[i]) {
        engine::Log::Warning("LevelReward: no row " + std::to_string(i) + " for reward " +
                             std::to_string(id));
        continue;
      }
      engine::GameObject* row = r->Items[i].Get();
      row->SetActive(true);
      engine::Image* icon = i == 0 ? row->GetComponent<engine::Image>()
                                   : GameObjectSp::Find<engine::Image>(row, "Icon");
      if (icon) GameObjectSp::SetSprite(icon, PathUtil::Instance().GetGameIcon(id));
    }
    if (done) done();
  });
}

void LevelReward::SaveKingResetDefault(std::function<void()> done) {
  if (done) done();
}

void LevelReward::RefreshReward() {
  if (!gameObject() || !gameObject()->activeInHierarchy()) return;
  const int n = LevelFinishController::Instance().MatchClearNum;
  for (size_t i = 0; i < RewardID.size(); ++i) {
    const int id = RewardID[i];
    int a = 0;
    if (IsCollect(id)) {
      a = LevelFinishController::Instance().GetCollectNum(n);
      if (CollNum) CollNum->SetText(std::to_string(a));
    } else {
      // Whole-number division: a MatchClearNum of 14 gives 2, and the next gain comes at 15.
      if (id == kPlantId || id == kRoadId) a = n / 5;
      if (i < Items.size() && Items[i])
        if (auto* t = GameObjectSp::Find<engine::Text>(Items[i].Get(), "NumText"))
          t->SetText(std::to_string(a));
    }
    // PlayAnim has to run before the new amount is stored, because it subtracts the stored one:
    // going from 2 to 3 queues a gain of 1, and a second refresh at 3 queues nothing.
    if (a > 0) {
      PlayAnim(static_cast<int>(i), a);
      RewardNum[i] = a;
    }
  }
}

void LevelReward::PlayAnim(int index, int num) {
  if (index < 0 || index >= static_cast<int>(RewardNum.size())) return;
  const int add = num - RewardNum[index];
  if (add <= 0) return;
  if (StartV == engine::Vec2{0, 0} && GetAnimObj) {
    engine::Vec3 w = GetAnimObj->transform()->position();
    engine::Vec3 s = ToolUtil::World2Screen(w);
    StartV = {s.x, s.y};
  }
  rewardDatas.push_back({index, add});
  // Flown from the next fixed step on, as a routine watching the queue at every step would.
  if (!engine::IsRunning(fly_) && gameObject()->activeInHierarchy() && enabled())
    fly_ = engine::StartCoroutine(this, FlyRoutine());
}

engine::Routine LevelReward::FlyRoutine() {
  co_await engine::WaitFixedStep{};
  while (!rewardDatas.empty()) {
    // The batch size is fixed here; gains queued while these icons fly form the next batch.
    const size_t c = rewardDatas.size();
    for (size_t k = 0; k < c && !rewardDatas.empty(); ++k) {
      RewardData d = rewardDatas.front();
      rewardDatas.pop_front();
      if (d.Num <= 0) continue;
      if (d.index < 0 || d.index >= static_cast<int>(RewardID.size())) continue;
      // The last icon of a batch gets the longer time. A batch of three passes 0.4, 0.4 and 0.8
      // and waits 0.3, 0.3 and 0.7 seconds; skipped entries wait for nothing.
      const float t = k + 1 == c ? 0.8f : 0.4f;
      const int id = RewardID[d.index];
      const float safe = GameUtil::SafeAreaH > 0 ? GameUtil::SafeAreaH : 0;
      // Moves the origin to the middle of the screen and lowers the point by half the safe area.
      // On a 1080 by 1920 screen with a safe area of 60, the point (540, 960) becomes (0, -30).
      engine::Vec2 from{StartV.x - GameUtil::width() / 2,
                        StartV.y - GameUtil::height() / 2 - safe / 2};
      AnimUtil::Instance().PlayLevelGetAnim(from, PathUtil::Instance().GetGameIcon(id), d.Num, t,
                                            IsCollect(id) ? 1 : 0);
      co_await engine::WaitForSeconds{t - 0.1f};
    }
  }
}

}  // namespace brelm
