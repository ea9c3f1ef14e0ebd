/*
 * Works out whether the home screen shows its event buttons, and unlocks and introduces events
 * along the way. Level-gated buttons are switched at once from the player's level and the flags in
 * ActivityService. The scheduled ones go through a chain of callbacks: is the event on show, does
 * its own record allow it, then JudgeScheduled, which unlocks, introduces and answers. The
 * scheduled events share IsGuide, which RefreshHomeBtn lowers, so a refresh has to come before
 * another introduction can open.
 */
#include "src/events/HomeActController.h"

#include <memory>
#include <utility>

#include "src/app/DebugUtil.h"
#include "src/app/TimeUtil.h"
#include "src/app/UIMananger.h"
#include "src/app/UnlockUtil.h"
#include "src/data/service/ActiveStateService.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/BadgeService.h"
#include "src/data/service/BrelmCupService.h"
#include "src/data/service/FlyService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/PassService.h"
#include "src/events/BrelmPlantController.h"
#include "src/events/EventTime.h"
#include "src/events/PassportController.h"
#include "src/events/ServerClaimSettle.h"
#include "src/events/RoadRaceController.h"
#include "src/home/HomeController.h"

namespace brelm {

namespace {

// A first unlock needs this much of the event left, so nobody is let in for its last minutes.
constexpr int64_t kUnlockMinLeft = 120;

void SetShown(engine::GameObject* btn, bool on) {
  if (btn) btn->SetActive(on);
}

int32_t Lv() { return GameUserService::Instance().Lv(); }

}  // namespace

struct HomeActController::ScheduledEvent {
  int32_t type;
  int32_t gate;  // the lowest level that may unlock it
  bool (ActivityService::*unlocked)() const;
  void (ActivityService::*setUnlocked)(bool);
  bool (ActivityService::*guided)() const;
  void (ActivityService::*setGuided)(bool);
};

HomeActController::HomeActController() {
  OpenPanel = [](const std::string& panel, std::vector<std::any> param,
                 std::function<void()> shown) {
    UIMananger::Instance().ShowByName(
        panel,
        [shown = std::move(shown)](UIPanel*) {
          if (shown) shown();
        },
        std::move(param));
  };
}

// Empty callbacks are dropped here because RefreshHomeBtn calls its entries without testing them,
// and calling an empty std::function throws.
void HomeActController::AddRefreshHomeBtn(std::function<void()> call) {
  if (call) HomeRefreshBtn.push_back(std::move(call));
}

void HomeActController::RefreshHomeBtn() {
  // Lowered before the subscribers run, since their judges read it; lowering it afterwards would
  // forget an introduction opened in this very pass.
  IsGuide = false;
  // A subscriber may add another while we run; copy so the pass sees a stable list.
  auto subscribers = HomeRefreshBtn;
  for (auto& call : subscribers) call();
  // A claim whose answer was lost (also before a restart) is settled when the strip is drawn.
  ServerClaimSettle::Instance().Settle();
}

bool HomeActController::HomeOnTop() {
  return UIMananger::Instance().GetPeekUIPanel() == UIMananger::kMainControl;
}

void HomeActController::JudgeCollect(engine::GameObject* btn) {
  auto& act = ActivityService::Instance();
  if (!act.IsUnlockCollect()) {
    if (Lv() < UnlockUtil::UnlockCollect) {
      SetShown(btn, false);
      return;
    }
    // Guided but not unlocked means the guide has already run, so just the missing flag is set.
    if (act.IsGuideCollect()) {
      act.SetIsUnlockCollect(true);
    } else {
      act.SetGuideID(120);
      HomeController::Instance().ExecuteGuideCall();
      act.SetIsGuideCollect(true);
      act.SetIsUnlockCollect(true);
      act.SynCacheData();
    }
  }
  SetShown(btn, true);
}

void HomeActController::JudgePassport(engine::GameObject* btn) {
  auto& act = ActivityService::Instance();
  if (!act.IsUnlockPassport()) {
    if (Lv() < UnlockUtil::UnlockPass) {
      SetShown(btn, false);
      return;
    }
    if (act.IsGuidePassport()) {
      act.SetIsUnlockPassport(true);
    } else {
      act.SetIsGuidePassport(true);
      act.SetIsUnlockPassport(true);
      act.SynCacheData();
    }
    SetShown(btn, true);
    return;
  }
  int64_t interval = PassService::Instance().IntervalTime();
  // A value of 0 or more is the start of a running rest. With a start of 1000000 and a rest of
  // 172800 seconds, the button stays hidden up to 1172799 and shows from 1172800 on.
  if (interval >= 0) {
    SetShown(btn, TimeUtil::NowTime - interval >= PassportController::Instance().InveralTime);
    return;
  }
  SetShown(btn, true);
}

void HomeActController::JudgeTreasure(engine::GameObject* btn) {
  auto& act = ActivityService::Instance();
  if (!act.IsUnlockTreasure()) {
    if (Lv() < UnlockUtil::UnlockTreasure) {
      SetShown(btn, false);
      return;
    }
    if (act.IsGuideTreasure()) {
      act.SetIsUnlockTreasure(true);
    } else {
      act.SetIsGuideTreasure(true);
      act.SetIsUnlockTreasure(true);
      act.SynCacheData();
    }
  }
  SetShown(btn, true);
}

void HomeActController::JudgeSaveKing(engine::GameObject* btn) { SetShown(btn, false); }

namespace {

// The type ties a row to the number a judge passes to Find and to a case in OpenIntro, so a new
// row needs both.
const HomeActController::ScheduledEvent kEvents[] = {
    {1, UnlockUtil::UnlockTrophy, &ActivityService::IsUnlockCupAct,
     &ActivityService::SetIsUnlockCupAct, &ActivityService::IsGuideCupAct,
     &ActivityService::SetIsGuideCupAct},
    {2, UnlockUtil::UnlockFly, &ActivityService::IsUnlockFlyAct,
     &ActivityService::SetIsUnlockFlyAct, &ActivityService::IsGuideFlyAct,
     &ActivityService::SetIsGuideFlyAct},
    {3, UnlockUtil::UnlockBadge, &ActivityService::IsUnlockBadgeAct,
     &ActivityService::SetIsUnlockBadgeAct, &ActivityService::IsGuideBadgeAct,
     &ActivityService::SetIsGuideBadgeAct},
    {4, UnlockUtil::UnlockRoad, &ActivityService::IsUnlockRoad, &ActivityService::SetIsUnlockRoad,
     &ActivityService::IsGuideRoad, &ActivityService::SetIsGuideRoad},
    {5, UnlockUtil::UnlockPlant, &ActivityService::IsUnlockBrelmPlant,
     &ActivityService::SetIsUnlockBrelmPlant, &ActivityService::IsGuideBrelmPlant,
     &ActivityService::SetIsGuideBrelmPlant},
};

// Gives null for a type without a row. The judges dereference the result unchecked, which holds
// because they ask just for 1 to 5.
const HomeActController::ScheduledEvent* Find(int32_t type) {
  for (const auto& e : kEvents)
    if (e.type == type) return &e;
  return nullptr;
}

}  // namespace

// Takes the event's own verdict as `state`. An unlocked event shows as `state` says; a closed
// event or a level below the gate hides it; otherwise the event's record decides whether enough
// time is left to unlock it now.
void HomeActController::JudgeScheduled(const ScheduledEvent& ev, bool state, CheckCall checkCall) {
  auto& act = ActivityService::Instance();
  if ((act.*ev.unlocked)()) {
    // An event can be unlocked and still lack its introduction, because another event used up that
    // pass; it opens here on a later pass while the event is open.
    if (state && !(act.*ev.guided)() && !IsGuide) {
      OpenIntro(ev);
      IsGuide = true;
      (act.*ev.setGuided)(true);
      act.SynCacheData();
    }
    checkCall(state);
    return;
  }
  if (!state || Lv() < ev.gate) {
    checkCall(false);
    return;
  }
  // The callback may run after this call has returned, so it works on its own copy of the row and
  // not on the reference.
  ScheduledEvent copy = ev;
  ActiveStateService::Instance().GetType(ev.type, [this, copy, checkCall](const ActiveState* a) {
    // Exactly 120 seconds left is refused and 121 is enough; a missing record hides the button
    // too.
    if (!a || EventTime::LeftSeconds(*a) <= kUnlockMinLeft) {
      checkCall(false);
      return;
    }
    auto& act = ActivityService::Instance();
    if (!(act.*copy.guided)()) {
      // When this pass has already opened an introduction, the event is unlocked without one and
      // its guided flag stays false for a later pass.
      if (!IsGuide) {
        OpenIntro(copy);
        IsGuide = true;
        (act.*copy.setGuided)(true);
      }
      (act.*copy.setUnlocked)(true);
      act.SynCacheData();
    }
    checkCall(true);
  });
}

void HomeActController::OpenIntro(const ScheduledEvent& ev) {
  DebugUtil::Log("活动介绍:" + std::to_string(ev.type));
  switch (ev.type) {
    case 1:
      // The details card is opened from the shown callback, so it comes after the trophy panel and
      // not before it.
      OpenPanel("UITrophy", {}, [this] { OpenPanel("UITrophyDetails", {}, nullptr); });
      break;
    case 2:
      OpenPanel("UIActFlyStart", {}, nullptr);
      break;
    case 3:
      OpenPanel("UIActTeamDetails", {}, nullptr);
      break;
    case 4:
      OpenPanel("UIRoadRaceStart", {std::any(GameUserService::Instance().TeamId() != 0 ? 1 : 0)},
                nullptr);
      break;
    case 5:
      OpenPanel("UIBrelmPlant", {}, nullptr);
      break;
    default:
      break;
  }
}

// Each scheduled judge: present and open, then the event's own check, then unlock/introduce.
void HomeActController::JudgeBadge(CheckCall checkCall) {
  // The wrapped callback is copied into the nested lambdas, so whichever branch answers goes
  // through the same one.
  auto once = EventTime::Once(std::move(checkCall));
  ActiveStateService::Instance().CheckShow(3, [this, once](bool shown) {
    if (!shown) return once(false);
    BadgeService::Instance().Get([this, once](const Badge* b) {
      JudgeScheduled(*Find(3), b != nullptr && !b->receive, once);
    });
  });
}

void HomeActController::JudgeTrophy(CheckCall checkCall) {
  auto once = EventTime::Once(std::move(checkCall));
  ActiveStateService::Instance().CheckShow(1, [this, once](bool shown) {
    if (!shown) return once(false);
    BrelmCupService::Instance().Get([this, once](const BrelmCup* c) {
      // The level is part of the verdict here, so even an unlocked trophy hides below it, unlike
      // the gate in JudgeScheduled, which applies only before the unlock.
      JudgeScheduled(*Find(1), c != nullptr && !c->receive && Lv() >= UnlockUtil::UnlockTrophy,
                     once);
    });
  });
}

void HomeActController::JudgeRoadRace(CheckCall checkCall) {
  auto once = EventTime::Once(std::move(checkCall));
  ActiveStateService::Instance().CheckShow(4, [this, once](bool shown) {
    if (!shown) return once(false);
    ActiveStateService::Instance().GetType(4, [this, once](const ActiveState* a) {
      if (!a) return JudgeScheduled(*Find(4), false, once);
      if (EventTime::LeftSeconds(*a) > 0) return JudgeScheduled(*Find(4), true, once);
      // After the end the button stays for a player who still has boxes unclaimed. One who has not
      // unlocked the race is stopped in JudgeScheduled, where no time left counts as too little.
      RoadRaceController::Instance().CheckReceive(
          [this, once](bool ok) { JudgeScheduled(*Find(4), ok, once); });
    });
  });
}

void HomeActController::JudgeFly(CheckCall checkCall) {
  auto once = EventTime::Once(std::move(checkCall));
  ActiveStateService::Instance().CheckShow(2, [this, once](bool shown) {
    if (!shown) return once(false);
    ActiveStateService::Instance().GetType(2, [this, once](const ActiveState* a) {
      if (!a) return JudgeScheduled(*Find(2), false, once);
      if (EventTime::LeftSeconds(*a) > 0) return JudgeScheduled(*Find(2), true, once);
      FlyService::Instance().Get([this, once](const std::vector<Flying>& list) {
        // A finished race shows with five or more planes and one that moved: steps of 0, 0, 3, 0,
        // 0 pass, while five zeros or a list of four do not.
        bool any = false;
        for (const auto& f : list) any = any || f.num > 0;
        JudgeScheduled(*Find(2), list.size() > 4 && any, once);
      });
    });
  });
}

void HomeActController::JudgePlant(CheckCall checkCall) {
  auto once = EventTime::Once(std::move(checkCall));
  ActiveStateService::Instance().CheckShow(5, [this, once](bool shown) {
    if (!shown) return once(false);
    BrelmPlantController::Instance().Check(
        [this, once](bool ok) { JudgeScheduled(*Find(5), ok, once); });
  });
}

}  // namespace brelm
