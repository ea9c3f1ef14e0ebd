/*
 * Runs the plant event's boxes: works out what each box shows, claims one box or the rest
 * together, and routes the event's panels. Both claims register with ServerClaimSettle before the
 * request, and the answer confirms or names the boxes that TakeBoxes turns into items. SettleLost
 * uses the same TakeBoxes for a claim whose answer was lost, so the paid marks, kept per window
 * and box, are shared by the three paths. claiming_ covers both kinds of claim, so one runs at a
 * time.
 */
#include "src/events/BrelmPlantController.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "src/app/DebugUtil.h"
#include "src/app/ResManager.h"
#include "src/app/UIMananger.h"
#include "src/app/UnlockUtil.h"
#include "src/data/service/ActiveStateService.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/BrelmPlantService.h"
#include "src/data/service/GameUserService.h"
#include "src/events/EventTime.h"
#include "src/events/HomeActController.h"
#include "src/events/RewardTable.h"
#include "src/events/ServerClaimSettle.h"
#include "src/events/ServerEventReward.h"
#include "src/home/HomeController.h"
#include "src/level/LevelController.h"
#include "src/shop/RewardController.h"

namespace brelm {

namespace {
constexpr const char* kPanel = "UIBrelmPlant";
constexpr const char* kStartPanel = "UIBrelmPlantStart";

void RedDots() {
  HomeController& home = HomeController::Instance();
  if (home.HomeRedDotCall) home.HomeRedDotCall();
}
}  // namespace

// The thresholds count as reached on equality: water equal to BoxNum[0] already gives picture 1,
// and anything from BoxNum[1] up gives 2.
int BrelmPlantController::PictureIndex(int32_t water) {
  if (water < BoxNum[0]) return 0;
  if (water < BoxNum[1]) return 1;
  return 2;
}

BrelmPlantController::BoxState BrelmPlantController::StateOf(const BrelmPlant* plant, int box) {
  // The range test has to come before BoxNum is indexed. The threshold is also tested before the
  // claimed list, so a listed box still reads Locked while TargetNum is below its mark.
  if (!plant || box < 0 || box > 2 || plant->TargetNum < BoxNum[box]) return Locked;
  const auto& got = plant->GetBox;
  return std::find(got.begin(), got.end(), box) != got.end() ? Claimed : Open;
}

bool BrelmPlantController::Running(const ActiveState* state) {
  return state && !state->close && EventTime::LeftSeconds(*state) > 0;
}

// Not the opposite of Running: without a schedule entry both are false, so an unknown event counts
// as neither running nor over.
bool BrelmPlantController::Over(const ActiveState* state) {
  return state && (state->close || EventTime::LeftSeconds(*state) <= 0);
}

bool BrelmPlantController::RedDot(const BrelmPlant* plant, const ActiveState* state, int32_t lv) {
  if (lv < UnlockUtil::UnlockPlant || !plant || !Running(state)) return false;
  for (int i = 0; i < 3; ++i)
    if (StateOf(plant, i) == Open) return true;
  return false;
}

void BrelmPlantController::GetPlant(std::function<void(const BrelmPlant*)> call) {
  BrelmPlantService::Instance().Get(call);
}

void BrelmPlantController::GetData(std::function<void()> call, std::function<void()> failed) {
  LoadRewardTable("BrelmPlantController", kRewardPath, BoxReward, std::move(call), std::move(failed));
}

// Turns granted boxes into items, leaving out those already paid. With three table rows, boxes 0,
// 1 and 5, and box 0 paid before, only box 1's items come back.
std::vector<PropsClass> BrelmPlantController::TakeBoxes(const std::string& window,
                                                        const std::vector<int32_t>& boxes) {
  std::vector<PropsClass> items;
  for (int32_t i : boxes) {
    if (!BoxReward || i < 0 || i >= static_cast<int32_t>(BoxReward->size())) {
      DebugUtil::LogError("BrelmPlantController: the server granted box " + std::to_string(i) +
                          ", which the table lacks");
      continue;
    }
    // Comes after the table check, so a box the table lacks is skipped unmarked and its key stays
    // unused.
    if (!ServerClaimSettle::Instance().MarkPaid(ServerClaimSettle::Key(kType, window, i))) continue;
    const auto& row = (*BoxReward)[i].PropsClass;
    if (row) items.insert(items.end(), row->begin(), row->end());
  }
  return items;
}

void BrelmPlantController::OnClickBox(int index) {
  // The table is not loaded here; a tap before GetData has filled it does nothing.
  if (!BoxReward || index < 0 || index >= static_cast<int>(BoxReward->size()) || claiming_) return;
  if (ServerClaimSettle::Instance().Holding(kType)) return;
  claiming_ = true;
  ActiveStateService::Instance().GetType(kType, [this, index](const ActiveState* a) {
    const std::string window = ServerClaimSettle::Window(a);
    // The claim is registered with just this box before the request goes out, so settling knows
    // which box to look for if the answer is lost.
    const int64_t id = ServerClaimSettle::Instance().Begin(kType, window, {index});
    auto lost = std::make_shared<bool>(false);
    BrelmPlantService::Instance().Receive(
        index,
        [this, index, id, lost, window](bool ok) {
          // Freed before the success check, so a refused claim can be tapped again.
          claiming_ = false;
          ServerClaimSettle::Instance().Answered(id, *lost);
          if (!ok) {
            DebugUtil::Log("绿植领取失败:" + std::to_string(index));
            return;
          }
          // Emptied first, because the test on RewardList below decides between the pop-up and
          // just hiding the panel; leftovers would open a pop-up for a claim that paid nothing.
          RewardController::Instance().ClearRewardList();
          ServerEventReward::Push(ServerEventReward::Grant(TakeBoxes(window, {index}), kCoinReason));
          BrelmPlantService::Instance().ClearCache();
          HomeActController::Instance().RefreshHomeBtn();
          if (RewardController::Instance().RewardList.empty()) {
            UIMananger::Instance().HideByName(kPanel);
            return;
          }
          ServerEventReward::Show(RedDots, kPanel);
        },
        [lost] { *lost = true; });
  });
}

void BrelmPlantController::OnClickReward() {
  ActiveStateService::Instance().GetType(kType, [this](const ActiveState* a) {
    // A missing schedule entry does not count as over, so it only hides the panel and claims
    // nothing.
    if (!Over(a)) {
      UIMananger::Instance().HideByName(kPanel);
      return;
    }
    ClaimAll();
  });
}

void BrelmPlantController::ClaimAll() {
  if (claiming_) return;
  if (ServerClaimSettle::Instance().Holding(kType)) {
    UIMananger::Instance().HideByName(kPanel);
    return;
  }
  claiming_ = true;
  // Both early exits, no table and no plant record, go through here; otherwise claiming_ would
  // stay set and block every later claim.
  auto give_up = [this] {
    claiming_ = false;
    UIMananger::Instance().HideByName(kPanel);
  };
  // The table first: a claim the back end granted must find its items here. Then the record as
  // the back end holds it now: the boxes it does not list yet are the ones this claim may take,
  // which is what settling needs should the answer be lost.
  GetData(
      [this, give_up] {
        ActiveStateService::Instance().GetType(kType, [this, give_up](const ActiveState* a) {
          const std::string window = ServerClaimSettle::Window(a);
          BrelmPlantService::Instance().ClearCache();
          BrelmPlantService::Instance().Get([this, give_up, window](const BrelmPlant* plant) {
            if (!plant) {
              DebugUtil::LogWarning("BrelmPlantController: no plant record; the boxes wait on the server");
              give_up();
              return;
            }
            // With GetBox holding 0, the claim is registered for boxes 1 and 2. Whether a box was
            // reached is not tested here: SettleLost later pays only those that the record lists
            // as taken.
            std::vector<int32_t> boxes;
            for (int32_t i = 0; i < 3; ++i)
              if (std::find(plant->GetBox.begin(), plant->GetBox.end(), i) == plant->GetBox.end())
                boxes.push_back(i);
            const int64_t id = ServerClaimSettle::Instance().Begin(kType, window, std::move(boxes));
            auto lost = std::make_shared<bool>(false);
            BrelmPlantService::Instance().ReceiveAll(
                [this, id, lost, window](const std::vector<int32_t>& boxes) {
                  claiming_ = false;
                  ServerClaimSettle::Instance().Answered(id, *lost);
                  RewardController::Instance().ClearRewardList();
                  const ServerEventReward::Changed changed =
                      ServerEventReward::Grant(TakeBoxes(window, boxes), kCoinReason);
                  auto& ui = UIMananger::Instance();
                  if (!RewardController::Instance().RewardList.empty()) {
                    ServerEventReward::Push(changed);
                    RedDots();
                    // The pop-up goes over the blocker, never under it: it opens once the blocker is up.
                    ui.ShowByName("UINull", [](UIPanel*) {
                      ServerEventReward::Show([] { UIMananger::Instance().HideByName("UINull"); }, kPanel);
                    });
                  } else {
                    ui.HideByName(kPanel);
                  }
                  // Dropped so the next read does not bring back the record from before the claim.
                  BrelmPlantService::Instance().ClearCache();
                  HomeActController::Instance().RefreshHomeBtn();
                },
                [lost] { *lost = true; });
          });
        });
      },
      give_up);
}

void BrelmPlantController::SettleLost(const ServerClaim& claim, std::function<void(bool)> done) {
  GetData(
      [this, claim, done] {
        BrelmPlantService::Instance().ClearCache();
        BrelmPlantService::Instance().Get([this, claim, done](const BrelmPlant* plant) {
          if (!plant) {
            done(false);
            return;
          }
          std::vector<int32_t> taken;
          // Only boxes that were in the claim and are now listed as taken count: a claim for 1 and
          // 2 with GetBox 0 and 1 pays box 1. Box 0 was not part of this claim and is left alone.
          for (int32_t i : claim.boxes)
            if (std::find(plant->GetBox.begin(), plant->GetBox.end(), i) != plant->GetBox.end())
              taken.push_back(i);
          ServerEventReward::PaySettled(TakeBoxes(claim.window, taken), kCoinReason);
          BrelmPlantService::Instance().ClearCache();
          HomeActController::Instance().RefreshHomeBtn();
          // Also reached with nothing taken: the claim did not count, its boxes are still
          // unmarked, and there is nothing left to settle.
          done(true);
        });
      },
      [done] { done(false); });
}

void BrelmPlantController::OnClickStart() {
  std::function<void()> hide = [] { UIMananger::Instance().HideByName(kPanel); };
  LevelController::Instance().Start({std::any(hide)});
}

void BrelmPlantController::OnClickDetail() {
  UIMananger::Instance().ShowByName(kStartPanel, [](UIPanel*) { UIMananger::Instance().HideByName(kPanel); });
}

void BrelmPlantController::OnClickDetailStart() {
  ActiveStateService::Instance().GetType(kType, [](const ActiveState* a) {
    if (Over(a)) {
      UIMananger::Instance().ShowByName(kPanel, [](UIPanel*) { UIMananger::Instance().HideByName(kStartPanel); });
      return;
    }
    std::function<void()> hide = [] { UIMananger::Instance().HideByName(kStartPanel); };
    LevelController::Instance().Start({std::any(hide)});
  });
}

void BrelmPlantController::OnClickDetailClose() {
  ActiveStateService::Instance().GetType(kType, [](const ActiveState* a) {
    if (!Over(a)) {
      UIMananger::Instance().HideByName(kStartPanel);
      return;
    }
    // After the end, closing leads on to the main panel, where OnClickReward can claim the boxes
    // left.
    UIMananger::Instance().ShowByName(kPanel, [](UIPanel*) { UIMananger::Instance().HideByName(kStartPanel); });
  });
}

void BrelmPlantController::Check(std::function<void(bool)> call) {
  ActiveStateService::Instance().CheckShow(kType, [call = std::move(call)](bool shown) {
    if (!shown) {
      if (call) call(false);
      return;
    }
    // `shown` alone is not enough: the player also needs the plant level and at least one box not
    // yet claimed.
    BrelmPlantService::Instance().Get([call](const BrelmPlant* p) {
      bool ok = p && GameUserService::Instance().Lv() >= UnlockUtil::UnlockPlant &&
                p->GetBox.size() < 3;
      if (call) call(ok);
    });
  });
}

void BrelmPlantController::JudgeIsPop() {
  std::string top = UIMananger::Instance().GetPeekUIPanel();
  DebugUtil::LogWarning("GetPeekUIPanel:" + top);
  if (top != UIMananger::kMainControl) return;
  Check([this](bool ok) {
    if (!ok) return;
    // Check hands over only a bool, so the record is asked for again, and home is tested anew
    // because these answers may come after another panel has opened.
    BrelmPlantService::Instance().Get([this](const BrelmPlant* p) {
      if (p && ActivityService::Instance().IsUnlockBrelmPlant() && HomeActController::HomeOnTop()) OpenEndUI();
    });
  });
}

void BrelmPlantController::OpenEndUI() { UIMananger::Instance().ShowByName(kStartPanel); }

void BrelmPlantController::JudgeRedDot(std::function<void(bool)> call) {
  if (GameUserService::Instance().Lv() < UnlockUtil::UnlockPlant) {
    if (call) call(false);
    return;
  }
  BrelmPlantService::Instance().Get([call = std::move(call)](const BrelmPlant* p) {
    if (!p) {
      if (call) call(false);
      return;
    }
    // Copied because the pointer is only handed to this callback and may no longer hold when the
    // schedule answer arrives.
    BrelmPlant plant = *p;
    ActiveStateService::Instance().GetType(kType, [call, plant](const ActiveState* a) {
      if (call) call(RedDot(&plant, a, GameUserService::Instance().Lv()));
    });
  });
}

}  // namespace brelm
