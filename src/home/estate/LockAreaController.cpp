/*
 * Moves the player through an area: it works out which items are on offer, sells them for stars,
 * grants the chest and opens the next area. Progress lives in AreaService, with AreaNow as the
 * offer, AreaOld as the bought items and BoxIndex as the areas whose chest is taken, while the
 * item rows come from AreaCnfController and must be loaded first. A purchase switches input off
 * and hides the home screen, the house plays the unlock, and AfterUnlock gives input back or leads
 * to the chest. Changes are made in memory first and then saved through the services'
 * SynCacheData.
 */
#include "src/home/estate/LockAreaController.h"

#include <algorithm>
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "src/Script/UIScript/home/UIMainControl.h"
#include "src/app/ClickUtil.h"
#include "src/app/ComUtil.h"
#include "src/app/ResManager.h"
#include "src/app/SoundManager.h"
#include "src/app/TimeUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/backend/ZoltAPI.h"
#include "src/data/service/AreaService.h"
#include "src/data/service/BagService.h"
#include "src/data/service/GameUserService.h"
#include "src/home/HomeController.h"
#include "src/home/estate/AreaCnfController.h"
#include "src/home/estate/AreaController.h"
#include "src/home/estate/AreaHouse.h"
#include "src/ui/AnimUtil.h"
#include "src/ui/SCUtil.h"

namespace brelm {
namespace {

using engine::Log;

bool Contains(const std::vector<int32_t>& list, int v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

void Show(const char* panel, std::function<void(UIPanel*)> done = {}, UIPanel::Params param = {}) {
  UIMananger::Instance().ShowByName(panel, std::move(done), std::move(param));
}

void Hide(const char* panel, UIPanel::Params param = {}) {
  UIMananger::Instance().HideByName(panel, std::move(param));
}

void RefreshHomeAreaBtn(bool reset) {
  HomeController& home = HomeController::Instance();
  if (home.RefreshAreaBtn) home.RefreshAreaBtn(reset);
}

void RunAreaRefreshGrid() {
  if (AreaController::Instance().AreaRefreshGrid) AreaController::Instance().AreaRefreshGrid();
}

}  // namespace

void LockAreaController::Init() {}

// An empty offer alone is not enough, since a fresh area has one too. The offer can also be empty
// while items are missing, so StartOpenArea and JudgeIsOpenBox run GetAreIndex before they ask.
bool LockAreaController::IsComplete() {
  AreaService& a = AreaService::Instance();
  return a.AreaNow().empty() && !a.AreaOld().empty();
}

bool LockAreaController::ChestTaken() {
  AreaService& a = AreaService::Instance();
  return Contains(a.BoxIndex(), a.AreaIndex());
}

bool LockAreaController::IsLastArea() const {
  return AreaService::Instance().AreaIndex() == AreaCnfController::Instance().MaxIndex();
}

// The result points into the loaded table, so it must not be kept past a reset of AreaCnfs. Null
// means no table or no such item.
const AreaCnf* LockAreaController::FindRow(int index) const {
  const auto& rows = AreaCnfController::Instance().AreaCnfs;
  if (!rows) return nullptr;
  for (const AreaCnf& r : *rows)
    if (r.AreaIndex == index) return &r;
  return nullptr;
}

// Sliding and home page clicks are switched together. Whoever turns them off must make sure a
// later step turns them on again.
void LockAreaController::SetInput(bool on) {
  SCUtil::IsSlide = on;
  ClickUtil::Instance().HomePage = on;
}

// ---- the offer ----

void LockAreaController::GetAreIndex() {
  const auto rows = AreaCnfController::Instance().AreaCnfs;
  if (!rows) {
    Log::Error("LockAreaController.GetAreIndex: the area's items are not loaded");
    return;
  }
  AreaService& area = AreaService::Instance();
  const int n = static_cast<int>(rows->size());
  // With 5 items and 1, 2 and 4 bought this gives 3. Zero means nothing is missing, which works as
  // a marker because items count from 1.
  auto smallestMissing = [&]() -> int {
    for (int i = 1; i <= n; ++i)
      if (!Contains(area.AreaOld(), i)) return i;
    return 0;
  };
  // Each repair pass empties AreaNow, so the loop runs at most twice.
  for (;;) {
    const int bought = static_cast<int>(area.AreaOld().size());
    if (bought >= n) return;
    // With one item left the order columns no longer matter: of 5 items with 1, 2, 3 and 5 bought,
    // the offer becomes 4.
    if (bought == n - 1) {
      area.ClearAreaNow();
      if (int missing = smallestMissing()) area.AddAreaNow(missing);
      return;
    }
    // An item both offered and bought means the saved lists disagree. The whole offer is then
    // dropped and worked out again from the purchases.
    if (!area.AreaNow().empty()) {
      bool clash = false;
      for (int v : area.AreaNow()) clash = clash || Contains(area.AreaOld(), v);
      if (!clash) return;
      Log::Error("获取当前正在解锁的区域索引 错误 重新计算");
      area.ClearAreaNow();
      continue;
    }
    // A fresh area offers every row with Order 1, which may be more than one item.
    if (area.AreaOld().empty()) {
      for (const AreaCnf& r : *rows)
        if (r.Order == 1) area.AddAreaNow(r.AreaIndex);
      return;
    }
    // The last entry of AreaOld is taken as the latest purchase, so the order of that list
    // matters.
    const AreaCnf* last = FindRow(area.AreaOld().back());
    if (!last) {
      Log::Error("获取当前正在解锁的区域索引 错误 配置表错误或数据错误");
      return;
    }
    // -1 marks a row with no follow-up. The smallest missing item is offered instead, so the area
    // can still be finished.
    if (last->UnlockOrder == -1) {
      if (int missing = smallestMissing()) area.AddAreaNow(missing);
      return;
    }
    const AreaCnf* next = GetNextArea(last->UnlockOrder);
    if (!next) {
      Log::Error("获取当前正在解锁的区域索引 错误 配置表错误或数据错误2");
      return;
    }
    area.AddAreaNow(next->AreaIndex);
    return;
  }
}

// Hands the panel copies of the offered rows. Items without a row are left out, and RenderData is
// called even when the list is empty.
void LockAreaController::GetRenderItemData() {
  std::vector<AreaCnf> out;
  for (int v : AreaService::Instance().AreaNow())
    if (const AreaCnf* r = FindRow(v)) out.push_back(*r);
  if (RenderData) RenderData(out);
}

// UnlockOrder refers to another row's Order, not to its AreaIndex: a value of 3 finds the row with
// Order 3, whatever its item number is. The first match wins.
const AreaCnf* LockAreaController::GetNextArea(int unlockorder) const {
  const auto& rows = AreaCnfController::Instance().AreaCnfs;
  if (!rows) return nullptr;
  for (const AreaCnf& r : *rows)
    if (r.Order == unlockorder) return &r;
  return nullptr;
}

// One affordable item is enough, and a cost equal to the stars counts. With 4 stars and offers at
// 3 and 5 the answer is true. Without a table it is false.
void LockAreaController::JudgeIsLockArea(const std::function<void(bool)>& call) const {
  bool ok = false;
  if (AreaCnfController::Instance().AreaCnfs) {
    const int stars = GameUserService::Instance().Star();
    for (int v : AreaService::Instance().AreaNow()) {
      const AreaCnf* r = FindRow(v);
      if (r && r->Cost <= stars) {
        ok = true;
        break;
      }
    }
  }
  if (call) call(ok);
}

// True when the area is finished, its chest is taken and a further area exists, so the next one
// can be opened.
void LockAreaController::JudgeIsGetBox(const std::function<void(bool)>& call) const {
  const bool ok = IsComplete() && ChestTaken() &&
                  AreaService::Instance().AreaIndex() < AreaCnfController::Instance().MaxIndex();
  if (call) call(ok);
}

// The offer is recomputed first, because an outdated empty one would look like a finished area.
void LockAreaController::JudgeIsOpenBox(const std::function<void(bool)>& call) {
  GetAreIndex();
  const bool ok = IsComplete() && !ChestTaken();
  if (call) call(ok);
}

// ---- the area button ----

void LockAreaController::StartOpenArea() {
  AreaCnfController& cnf = AreaCnfController::Instance();
  const int index = AreaService::Instance().AreaIndex();
  if (!cnf.AreaCnfs || !cnf.AreaBaseCnfs) {
    // The tables did not load at start-up: try once more, else the button does nothing.
    cnf.GetAreaAllCnf(
        index, [this] { StartOpenArea(); },
        [index] { Log::Error("LockAreaController: area " + std::to_string(index) + " has no tables; the area button does nothing"); });
    return;
  }
  GetAreIndex();
  if (IsComplete() && !ChestTaken()) {
    // The run ended between the last purchase and the claim: grant the chest now.
    Log::Warning("领取宝箱");
    GetAreaBox();
    return;
  }
  if (IsComplete() && ChestTaken()) {
    // Past the last area there is nothing new to open, so the normal panel is shown there.
    Show(index < cnf.MaxIndex() ? "UINewArea" : "UILockArea");
    return;
  }
  Show("UILockArea");
}

// ---- buying ----

void LockAreaController::OnClickItem(int NowIndex) {
  const AreaCnf* found = FindRow(NowIndex);
  if (!found) return;
  // The row is copied because it is still needed after the lists have changed, and a pointer would
  // tie it to the table.
  const AreaCnf row = *found;
  GameUserService& user = GameUserService::Instance();
  if (user.Star() < row.Cost) {
    ComUtil::Tips(kNoStars, kTipSeconds);
    return;
  }
  user.AddStar(-row.Cost, "");
  user.OnStar();
  AreaService& area = AreaService::Instance();
  // The item joins the bought list before the follow-up is looked up, since UnlockNextIndex checks
  // both lists.
  area.AddAreaOld(NowIndex);
  area.RemoveAreaNow(NowIndex);
  const int index = area.AreaIndex();
  AreaController::Instance().AddAreaUnlock(index, NowIndex);
  UnlockNextIndex(row);
  // Saving waits until the stars, both lists and the follow-up are updated, so the saved stars and
  // items belong to the same purchase.
  user.SynCacheData();
  area.SynCacheData();

  const std::string piece = row.Name.value_or("");
  // The area number and piece name are captured by value because the panel may run this later,
  // after it has closed.
  std::function<void()> play = [this, index, piece] {
    AreaHouse* house = AreaController::Instance().House(index);
    if (!house) {
      Log::Error("LockAreaController: no house for area " + std::to_string(index) + "; the piece is not shown");
      // With no house there is no unlock to finish, so the home screen and the follow-up must be
      // restored here.
      HomeShow.Invoke(true);
      AfterUnlock();
      return;
    }
    house->PlayUnlockArea(
        index, piece,
        [] {
          // Runs when the dots have reached the button, which is why the button is refreshed and
          // bumped at this moment. AfterUnlock comes later, once the burst is over.
          RefreshHomeAreaBtn(false);
          RunAreaRefreshGrid();
          if (engine::GameObject* btn = HomeController::Instance().AreaBtn.Get())
            AnimUtil::Instance().ItemHitAnim(btn);
        },
        [this] { AfterUnlock(); });
  };
  // Input stays off for the length of the unlock so that no second purchase can start meanwhile.
  // AfterUnlock ends this.
  SetInput(false);
  HomeShow.Invoke(false);
  // The panel runs the unlock once it has closed; bought from elsewhere, it runs now.
  if (UIMananger::Instance().GetActiveByName("UILockArea"))
    Hide("UILockArea", {play});
  else
    play();
}

void LockAreaController::AfterUnlock() {
  AreaService& area = AreaService::Instance();
  // A purchase whose follow-up was bought already leaves the offer empty with items missing:
  // recompute now, or the area would wait for a chest it has not earned with input off.
  if (area.AreaNow().empty()) GetAreIndex();
  if (!area.AreaNow().empty()) {
    SetInput(true);
    JudgeIsLockArea([](bool affordable) {
      if (affordable)
        Show("UILockArea");
      else
        HomeController::Instance().JudgeLockArea();
    });
  } else {
    // Input is left off here: the area is finished and the panel takes over for the chest.
    Log::Info("已解锁完成 前往解锁区域领取宝箱");
    Show("UILockArea");
  }
  // The guide step runs when exactly one item is on offer in the first area.
  if (area.AreaNow().size() == 1 && area.AreaIndex() == kFirstArea)
    HomeController::Instance().ExecuteGuideCall();
}

// Buying a row with UnlockOrder 4 offers the row with Order 4. An item already offered or bought
// is not added, which keeps the lists free of duplicates.
void LockAreaController::UnlockNextIndex(const AreaCnf& row) {
  if (row.UnlockOrder == -1) return;
  const AreaCnf* next = GetNextArea(row.UnlockOrder);
  if (!next) return;
  AreaService& area = AreaService::Instance();
  if (Contains(area.AreaNow(), next->AreaIndex) || Contains(area.AreaOld(), next->AreaIndex)) return;
  area.AddAreaNow(next->AreaIndex);
}

// ---- the chest ----

void LockAreaController::GrantReward(int id, int num) {
  if (id == kFreeEnergyId)
    TimeUtil::AddFreeEnergyTime(num);
  else if (id == kCoinId)
    GameUserService::Instance().AddCoin(num, kChestReason);
  else
    BagService::Instance().AddPropsNum(id, num);
}

void LockAreaController::GetAreaBox() {
  AreaService& area = AreaService::Instance();
  const int index = area.AreaIndex();
  // The chest is granted once per area, so a repeated call stops before any reward is paid.
  if (ChestTaken()) {
    Log::Warning("LockAreaController: the chest of area " + std::to_string(index) + " is already taken");
    return;
  }
  const auto& boxes = AreaCnfController::Instance().AreaBoxCnfs;
  // Area 1 reads element 0. A missing row is logged, but the chest is still marked as taken below,
  // so the player can move on.
  if (boxes && index >= 1 && size_t(index) <= boxes->size()) {
    const auto& list = (*boxes)[size_t(index - 1)].PropsClass;
    if (list)
      for (const PropsClass& p : *list) GrantReward(p.PropsId, p.PropsNum);
  } else {
    Log::Error("LockAreaController: no chest row for area " + std::to_string(index));
  }
  // The mark is set before saving. All three services are saved because the rewards may have
  // changed the user's data or the bag.
  area.AddAreaBoxIndex(index);
  area.SynCacheData();
  GameUserService::Instance().SynCacheData();
  BagService::Instance().SynCacheData();
  // The whole-house build that ends the chest gives input back.
  SetInput(false);
  // The item panel is hidden from the chest panel's callback, so there is no gap between the two.
  Show("UILockAreaBox", [](UIPanel*) { Hide("UILockArea"); });
}

// Plays the finished house from the start with the home screen hidden. `done` undoes both
// switches, and runs at once when there is no house to play.
void LockAreaController::UnlockAll() {
  SCUtil::IsSlide = false;
  HomeShow.Invoke(false);
  auto done = [this] {
    HomeShow.Invoke(true);
    SetInput(true);
    RefreshHomeAreaBtn(false);
  };
  AreaHouse* house = AreaController::Instance().House(AreaService::Instance().AreaIndex());
  if (!house) {
    Log::Error("LockAreaController.UnlockAll: no house for the current area");
    done();
    return;
  }
  house->PlayAllAnim(AreaService::Instance().AreaIndex(), done);
}

// ---- the next area ----

void LockAreaController::NextArea() {
  AreaService& area = AreaService::Instance();
  // Item numbers start again at 1 in the new area, so old entries would count as purchases there
  // if they stayed.
  area.ClearAreaNow();
  area.ClearAreaOld();
  area.SetAreaIndex(area.AreaIndex() + 1);
  AreaCnfController& cnf = AreaCnfController::Instance();
  // The old rows must go before the new ones are requested, otherwise a lookup in between would
  // match the new area's numbers against the previous table.
  cnf.AreaCnfs.reset();
  const int index = area.AreaIndex();
  cnf.GetAreaCnf(
      index,
      [this, index] {
        // The offer is computed as soon as the rows arrive, before the house is shown, so the
        // refreshes that follow see the new items.
        GetAreIndex();
        AreaController::Instance().ShowArea(index, [this] { AfterNewAreaShown(); });
      },
      [index] { Log::Error("LockAreaController.NextArea: area " + std::to_string(index) + " has no item table"); });
  // The new area number is saved without waiting for its house, so progress does not depend on
  // that load.
  area.SynCacheData();
  const AreaNameCnf* name = cnf.FindAreaName(index);
  ZoltAPI::Track("unlock_area", engine::json::Json{{"scene_name", name && name->AreaName ? *name->AreaName : ""},
                                                  {"scene_child", "0"}});
}

void LockAreaController::AfterNewAreaShown() {
  // AreaIndex has already moved on, so after going from 3 to 4 this removes house 3. Doing it once
  // the new house is settled avoids an empty background.
  AreaController::Instance().RemoveAreaScript(AreaService::Instance().AreaIndex() - 1);
  RefreshHomeAreaBtn(true);
  RunAreaRefreshGrid();
  PlayNewAreaLizi();
  if (HomeController::Instance().HomeRedDotCall) HomeController::Instance().HomeRedDotCall();
}

void LockAreaController::PlayNewAreaLizi() {
  if (SoundManager* s = SoundManager::Instance()) s->PlaySoundAreaOpenLizi();
  ResManager::Instance().Load<engine::Template>(
      kNewAreaBurst,
      [](std::shared_ptr<const engine::Template> tpl) {
        // The background is looked up when the effect arrives, as it may have gone by then. The
        // burst is decoration, and nothing waits for it.
        engine::GameObject* bg = AreaController::Instance().HomeBG.Get();
        if (!bg) return;
        engine::GameObject* copy = tpl->Instantiate(bg);
        if (!copy) return;
        copy->transform()->anchoredPosition = {0, 0};
        copy->transform()->localScale = {1, 1, 1};
        DestroyLater(copy, kNewAreaBurstSeconds);
      },
      ResLoadType::ADDRESS_ABLES);
}

// Reloads the current area's table and house after a change of area. `lastIndex` is the area shown
// before: with 2 and a current area of 3, house 2 is removed, while equal numbers leave that step
// out.
void LockAreaController::SetArea(int lastIndex) {
  AreaCnfController& cnf = AreaCnfController::Instance();
  cnf.AreaCnfs.reset();
  const int index = AreaService::Instance().AreaIndex();
  cnf.GetAreaCnf(index, [this, index, lastIndex] {
    GetAreIndex();
    // A new house replaces the shown one of this area, except the last area's, which the
    // registration leaves in place: a reload must not stack a second house over it.
    engine::Handle<AreaHouse> before;
    // A handle is kept because the shown house may be destroyed while the new one loads.
    if (AreaHouse* shown = AreaController::Instance().House(index)) before = engine::Handle<AreaHouse>(shown);
    AreaController::Instance().ShowArea(index, [index, lastIndex, before] {
      AreaHouse* old = before.Get();
      // The old house is destroyed only if another one is now registered for the area. If the
      // registration kept it, destroying it would leave nothing standing.
      if (old && old != AreaController::Instance().House(index))
        ResManager::Instance().Destory(old->gameObject());
      if (lastIndex != index) AreaController::Instance().RemoveAreaScript(lastIndex);
      RefreshHomeAreaBtn(true);
      RunAreaRefreshGrid();
    });
  });
}

void LockAreaController::OnClickViewArea() {
  Show("UIArea", [](UIPanel*) {
    // Runs once the area list is up, so the main screen leaves and the item panel closes behind
    // it.
    if (auto* main = UIMananger::Instance().GetUIPanle<UIMainControl>()) main->SetExit();
    Hide("UILockArea");
  });
}

// Calls are added to those already waiting, not swapped for them, and an empty one is ignored.
void LockAreaController::SetGuideCall(std::function<void()> call) {
  if (call) GuideCall.Add(std::move(call));
}

void LockAreaController::ExecuteGuideCall() {
  if (GuideCall.HasHandlers()) GuideCall.Invoke();
}

}  // namespace brelm
