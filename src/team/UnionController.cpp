/*
 * Drives the team page: it picks the view to show, turns the pager to the page, and carries out
 * joining and leaving. View changes go through SetUnionShowIndex, which stores UnionIndex and then
 * tells the listeners; OnPageResume later starts from that stored index. Joining and leaving show
 * the wait panel, send the request through GameUserService and, on success, clear TeamService's
 * cache before turning to the next view.
 */
#include "src/team/UnionController.h"

#include "engine/platform/log.h"
#include "src/Script/UIScript/team/UISet.h"
#include "src/app/ComUtil.h"
#include "src/app/GlobalUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/TeamService.h"
#include "src/team/FreeEneController.h"
#include "src/team/UnionEditController.h"
#include "src/ui/SCUtil.h"
#include "src/ui/SrcollRectUpdata.h"
#include "src/ui/UIWait.h"

namespace brelm {

// The second assignment copies the handler set by the first, so the two must keep this order.
void UnionController::Init() {
  // The settings panel's team button turns to a view of this page.
  UISet::SetUnionShowIndex = [](int index) { UnionController::Instance().SetUnionShowIndex(index); };
  // So does the free-energy panel's "ask team mates" (to the chat).
  FreeEneController::SetUnionShowIndex = UISet::SetUnionShowIndex;
}

// Pure decision, with nothing stored. From kRefresh, level 32 without the flag gives {kAdd, true,
// true}; level 10 with the flag gives {kAdd, true, false}; level 10 without it gives {kUnlock,
// true, false}.
UnionController::Resume UnionController::ResumeIndex(int current, int lv, bool unlocked) {
  if (current == kRefresh || current == kUnlock) {
    const bool open = lv >= kUnlockLevel || unlocked;
    return {open ? kAdd : kUnlock, true, lv >= kUnlockLevel && !unlocked};
  }
  // The chat view is announced again although the index stays the same, so its listeners run on
  // each return to the page. The remaining views are left as they stand.
  if (current == kMassage) return {kMassage, true, false};
  return {current, false, false};
}

void UnionController::OnPageResume() {
  engine::Log::Warning("UnionController.Instance.UnionIndex:" + std::to_string(UnionIndex));
  ActivityService& act = ActivityService::Instance();
  Resume r = ResumeIndex(UnionIndex, GameUserService::Instance().Lv(), act.IsUnlockTeam());
  // The flag is stored before the views are told, so a listener that reads it finds the team
  // feature unlocked.
  if (r.unlockNow) act.SetIsUnlockTeam(true);
  if (r.notify) SetUnionShowIndex(r.index);
}

void UnionController::SetUnionShowIndex(int index) {
  // Stored even when UnionShowIndex tests false, so a later OnPageResume still knows the chosen
  // view.
  UnionIndex = index;
  if (UnionShowIndex) UnionShowIndex.Invoke(index);
}

void UnionController::GetCurTeam(const std::function<void(const Team*)>& call) {
  TeamService::Instance().GetCurTeam(call);
}

void UnionController::ToTeamPage() {
  if (SCUtil::PageIndex == kTeamPage) return;
  if (SrcollRectUpdata* bar = SCUtil::srcollRectUpdata.Get()) bar->SetPageIndex(kTeamPage);
}

void UnionController::JoinTeam(const Team& team) {
  ToTeamPage();
  // In DEV_TEST the member limit is not checked here, and the request is still sent.
  if (GlobalUtil::DEV_TEST) {
    engine::Log::Info("DEV加入");
  } else if (team.member >= UnionEditController::MaxMember) {
    engine::Log::Warning("加入公会成员已满:" + std::to_string(team.member));
    ComUtil::Tips("公会人数已满", 0.8f);
    // Leaves before the wait panel is shown; from there on, the request's callback is what hides
    // it.
    return;
  }
  engine::Log::Warning("加入公会开始");
  UIMananger::Instance().Show<UIWait>();
  GameUserService::Instance().JoinTeam(team.tid, [](bool ok) {
    engine::Log::Warning(std::string("加入公会完成 state:") + (ok ? "True" : "False"));
    if (ok) {
      // Cleared first, so whatever the chat view's listeners ask TeamService for comes after the
      // clear.
      TeamService::Instance().ClearCatche();
      UnionController::Instance().SetUnionShowIndex(kMassage);
    } else {
      ComUtil::Tips("加入公会失败", 0.8f);
    }
    UIMananger::Instance().Hide<UIWait>();
  });
}

void UnionController::SendMsg(int type, const std::string& msg,
                              const std::function<void(const TeamChat*)>& call) {
  TeamService::Instance().SendChat(type, msg, call);
}

// `call` runs when there is no team to leave and after a successful exit, but not after a refused
// one. A caller must not count on it as a sign that the request has ended.
void UnionController::OtherLeaveUnion(const std::function<void()>& call) {
  ToTeamPage();
  if (GameUserService::Instance().TeamId() == 0) {
    engine::Log::Warning("退出团队徽章数 暂未加入公会");
    ComUtil::Tips("离开公会失败", 0.8f);
    if (call) call();
    return;
  }
  UIMananger::Instance().Show<UIWait>();
  GameUserService::Instance().ExitTeam([call](bool ok) {
    UIMananger::Instance().Hide<UIWait>();
    if (!ok) {
      ComUtil::Tips("离开公会失败", 0.8f);
      return;
    }
    TeamService::Instance().ClearCatche();
    UnionController& u = UnionController::Instance();
    // The leave listeners run before the page turns to kAdd, and `call` comes last, when both are
    // done.
    u.LeaveTeamCall.Invoke();
    u.SetUnionShowIndex(kAdd);
    if (call) call();
  });
}

void UnionController::ResetForTests() {
  UnionShowIndex.Clear();
  RefreshEnergy.Clear();
  LeaveTeamCall.Clear();
  // Set directly, not through SetUnionShowIndex, so no view is told.
  UnionIndex = kRefresh;
  IsRefreshEnergy = true;
}

}  // namespace brelm
