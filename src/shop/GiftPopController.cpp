/*
 * Decides after a level whether a gold, energy or king gift panel pops up and which offer it
 * shows. Each Judge method checks its conditions against times kept in RecordService, picks the
 * offer index, saves the new time and opens the panel. Its `call` hears false when nothing opens
 * and is not run otherwise; for gold and energy the flow then goes on through AwardCall, which
 * ExeAwardCall runs. IsPopupUI links the checks: JudgeGoldGift clears it, and the other two open
 * nothing while it is set.
 */
#include "src/shop/GiftPopController.h"

#include <algorithm>

#include "src/Script/UIScript/level/LevelReward.h"
#include "src/Script/UIScript/level/UIGameFail.h"
#include "src/Script/UIScript/level/UIGameFail2.h"
#include "src/Script/UIScript/level/UIGameFail3.h"
#include "src/app/DebugUtil.h"
#include "src/app/GlobalUtil.h"
#include "src/app/ScriptUtil.h"
#include "src/app/SoundManager.h"
#include "src/app/TimeUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/RecordService.h"
#include "src/events/HomeActController.h"
#include "src/level/LevelFinishController.h"

namespace brelm {

namespace {

// Cuts the six decimals of to_string: 0.7 becomes "0.700000" and then "0.7", while 1 becomes "1."
// and loses the point as well.
std::string Num(float v) {
  std::string s = std::to_string(v);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// True if at least one reward number is above zero; with no LevelReward object there is nothing to
// show.
bool AnyLevelReward() {
  if (!ScriptUtil::LevelReward) return false;
  for (int n : ScriptUtil::LevelReward->RewardNum)
    if (n > 0) return true;
  return false;
}

}  // namespace

GiftPopController::GiftPopController() = default;

bool GiftPopController::Listed(const std::string& panel) const {
  if (PanelListed) return PanelListed(panel);
  return UIMananger::Instance().PanlePath.count(panel) > 0;
}

// ShowPanel, when set, replaces the real screen change completely and takes over the duty to run
// `shown`.
void GiftPopController::Show(const std::string& panel, std::function<void()> shown) const {
  if (ShowPanel) {
    ShowPanel(panel, std::move(shown));
    return;
  }
  UIGameFail::ShowAfterFade(panel, std::move(shown));
}

void GiftPopController::Hide(const std::string& panel) const {
  if (HidePanel) {
    HidePanel(panel);
    return;
  }
  UIMananger::Instance().HideByName(panel);
}

void GiftPopController::JudgeGoldGift(std::function<void(bool)> call, int type) {
  // Opens a new round of checks. It stays false if gold declines, which leaves room for the energy
  // or king gift.
  IsPopupUI = false;
  RecordService& record = RecordService::Instance();
  const int64_t elapsed = TimeUtil::NowTime - record.GoldGiftTime();
  const int coins = GameUserService::Instance().Coin();
  DebugUtil::Log("判断金币礼包 Coin:" + std::to_string(coins) + ",time:" + std::to_string(elapsed));
  // Coins only choose which waiting time applies: GoldTime1 below kGoldLine, GoldTime2 from
  // kGoldLine up. The wait must be exceeded, not just reached.
  const bool due = (coins < kGoldLine && elapsed > GoldTime1) || (coins >= kGoldLine && elapsed > GoldTime2);
  if (!due) {
    if (call) call(false);
    return;
  }
  if (!Listed(kGoldPop)) {
    DebugUtil::LogWarning(std::string("金币礼包界面未注册，不弹出：") + kGoldPop);
    if (call) call(false);
    return;
  }
  DebugUtil::Log("金币礼包2的概率:" + Num(record.GoldGift2Prob()));
  // A stored time of 0 marks a player who has not had this gift: offer 0 is fixed and the
  // probability starts at 0.7.
  if (record.GoldGiftTime() == 0) {
    GoldGiftIndex = 0;
    record.SetGoldGift2Prob(0.7f);
  } else {
    const auto& bought = AchiService::Instance().BuyIndexRecord();
    // Once GoldBuyIndex is among the recorded purchases, offer 0 is out and the draw is between 1
    // and 2; before that it is between 0 and 1.
    const bool row0Granted = std::find(bought.begin(), bought.end(), GoldBuyIndex) != bought.end();
    if (row0Granted)
      GoldGiftIndex = GlobalUtil::RangeBool(record.GoldGift2Prob(), 10000) ? 1 : 2;
    else
      GoldGiftIndex = GlobalUtil::RangeBool(0.7f, 10000) ? 0 : 1;
  }
  // The wait restarts when the panel opens, whatever the player then does with it.
  record.SetGoldGiftTime(TimeUtil::NowTime);
  record.SynCacheData();
  Hide(UIGameFail::kName);
  AwardCall = [this, type](bool state) { GoldContinue(state, type); };
  IsPopupUI = true;
  Show(kGoldPop);
}

void GiftPopController::GoldContinue(bool state, int type) {
  if (!state) {
    Show(UIGameFail3::kName);
    return;
  }
  RecordService& record = RecordService::Instance();
  // Each true answer lowers the value by 0.1 until it is about 0.3: from 0.7 it goes to 0.6, 0.5,
  // 0.4 and 0.3, then stays.
  if (record.GoldGift2Prob() > 0.3f) {
    record.SetGoldGift2Prob(record.GoldGift2Prob() - 0.1f);
    record.SynCacheData();
  }
  if (type != 0) {
    Show(UIGameFail::kName);
  } else if (AnyLevelReward()) {
    // The flag is held only while the panel is opening; the shown callback clears it.
    SoundManager::SetWaitSoundOnce(true);
    Show(UIGameFail2::kName, [] { SoundManager::SetWaitSoundOnce(false); });
  } else {
    Show(UIGameFail3::kName);
  }
}

void GiftPopController::JudgeEnergyGift(std::function<void(bool)> call) {
  RecordService& record = RecordService::Instance();
  const int64_t elapsed = TimeUtil::NowTime - record.EnergyGiftTime();
  const int energy = GameUserService::Instance().Energy();
  DebugUtil::Log("判断体力礼包 energy:" + std::to_string(energy) + ",time:" + std::to_string(elapsed) +
                 ",IsPopupUI:" + (IsPopupUI ? "True" : "False"));
  // Energy must be used up with no free-energy period running. The IsPopupUI test keeps this gift
  // from opening on top of a gold gift from the same round.
  const bool due = energy <= 0 && !TimeUtil::IsFreePhy && elapsed > EnergyTime1 && !IsPopupUI;
  if (!due) {
    if (call) call(false);
    return;
  }
  if (!Listed(kEnergyPop)) {
    DebugUtil::LogWarning(std::string("体力礼包界面未注册，不弹出：") + kEnergyPop);
    if (call) call(false);
    return;
  }
  DebugUtil::Log("体力1的概率:" + Num(record.EnergyGift1Prob()));
  if (record.EnergyGiftTime() == 0) {
    EnergyGiftIndex = 0;
    record.SetEnergyGift1Prob(0.3f);
  } else {
    EnergyGiftIndex = GlobalUtil::RangeBool(record.EnergyGift1Prob(), 10000) ? 0 : 1;
  }
  record.SetEnergyGiftTime(TimeUtil::NowTime);
  record.SynCacheData();
  Hide(UIGameFail3::kName);
  AwardCall = [this](bool state) { EnergyContinue(state); };
  IsPopupUI = true;
  Show(kEnergyPop);
}

void GiftPopController::EnergyContinue(bool state) {
  if (state) {
    Show(UIGameFail3::kName);
    return;
  }
  // Read now and captured by value, so the right level screen is hidden even if FinishType changes
  // before the main screen is up. Hiding waits for that moment, so the level screen stays until
  // there is something to replace it.
  const bool king = LevelFinishController::Instance().FinishType == 1;
  Show(UIMananger::kMainControl, [this, king] { Hide(king ? "UILevelKing" : "UILevel"); });
  HomeActController::Instance().RefreshHomeBtn();
}

void GiftPopController::JudgeKingGift(std::function<void(bool)> call) {
  RecordService& record = RecordService::Instance();
  const int64_t elapsed = TimeUtil::NowTime - record.KingGiftTime();
  const int pops = record.KingGiftPopNum();
  DebugUtil::Log("判断国王礼包 Num:" + std::to_string(pops) + ",time:" + std::to_string(elapsed) +
                 ",IsPopupUI:" + (IsPopupUI ? "True" : "False"));
  DebugUtil::Log("Props1:" + std::to_string(Props1) + ",Props2:" + std::to_string(Props2));
  // The count is taken before this popup is added: counts 0 to 3 wait for KingTime1, so the fifth
  // popup is the first to wait for KingTime2.
  const bool due = !IsPopupUI && ((pops <= 3 && elapsed > KingTime1) || (pops >= 4 && elapsed > KingTime2));
  if (due && !Listed(kKingPop)) {
    DebugUtil::LogWarning(std::string("国王礼包界面未注册，不弹出：") + kKingPop);
    if (call) call(false);
  } else if (due) {
    record.SetKingGiftTime(TimeUtil::NowTime);
    record.SetKingGiftPopNum(pops + 1);
    record.SynCacheData();
    // The larger counter picks the pair: Props1 = 2 and Props2 = 0 give {1, 3}. A tie, including 0
    // to 0, is settled by a draw between {0, 1} and {2, 3}.
    if (Props1 > Props2)
      KingGiftIndex = {1, 3};
    else if (Props1 < Props2)
      KingGiftIndex = {0, 2};
    else if (GlobalUtil::RangeBool(0.5f, 10000))
      KingGiftIndex = {0, 1};
    else
      KingGiftIndex = {2, 3};
    // The king panel has no follow-up step, and a continuation left from another gift must not run
    // when it closes.
    AwardCall = nullptr;
    IsPopupUI = true;
    Show(kKingPop);
  } else if (call) {
    call(false);
  }
  // Done on every path, popup or not: the counters start afresh, and energy and king gifts stay
  // blocked until JudgeGoldGift runs again.
  Props1 = Props2 = 0;
  IsPopupUI = true;
}

void GiftPopController::ExeAwardCall(bool state) {
  if (!AwardCall) return;
  // Emptied before the call, because the continuation may lead to another gift that sets
  // AwardCall; clearing it afterwards would wipe that one out.
  auto call = std::move(AwardCall);
  AwardCall = nullptr;
  call(state);
}

void GiftPopController::ResetRun() {
  GoldGiftIndex = EnergyGiftIndex = 0;
  KingGiftIndex.clear();
  AwardCall = nullptr;
  // True blocks the energy and king gifts until a gold check has run. The times and counts in
  // RecordService are left as they are.
  IsPopupUI = true;
  Props1 = Props2 = 0;
  PanelListed = nullptr;
  ShowPanel = nullptr;
  HidePanel = nullptr;
}

}  // namespace brelm
