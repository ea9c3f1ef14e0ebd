#include "src/shop/GiftPopController.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "src/Script/UIScript/level/LevelReward.h"
#include "src/Script/UIScript/level/UIGameFail.h"
#include "src/Script/UIScript/level/UIGameFail2.h"
#include "src/Script/UIScript/level/UIGameFail3.h"
#include "src/app/DebugUtil.h"
#include "src/app/GlobalUtil.h"
#include "src/app/PosUtil.h"
#include "src/app/ResManager.h"
#include "src/app/ScriptUtil.h"
#include "src/app/SoundManager.h"
#include "src/app/TimeUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/BagService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/RecordService.h"
#include "src/events/HomeActController.h"
#include "src/home/HomeController.h"
#include "src/level/LevelFinishController.h"
#include "src/shop/AdvertUtil.h"
#include "src/shop/RewardController.h"
#include "src/ui/SCUtil.h"

namespace brelm {

namespace {

std::string Num(float v) {
  std::string s = std::to_string(v);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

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

bool GiftPopController::Believable(const char* field, int64_t stored) {
  // Ten years either way: a damaged record, not a clock change.
  constexpr int64_t kSpan = 10LL * 365 * 86400;
  if (stored == 0 || (stored > TimeUtil::NowTime - kSpan && stored < TimeUtil::NowTime + kSpan))
    return true;
  if (warned_.insert(field).second)
    engine::Log::Error(std::string("GiftPopController: the stored ") + field + " " +
                       std::to_string(stored) + " is not a believable time; that offer stays away");
  return false;
}

void GiftPopController::JudgeGoldGift(std::function<void(bool)> call, int type) {
  IsPopupUI = false;
  RecordService& record = RecordService::Instance();
  const int64_t elapsed = TimeUtil::NowTime - record.GoldGiftTime();
  const int coins = GameUserService::Instance().Coin();
  DebugUtil::Log("判断金币礼包 Coin:" + std::to_string(coins) + ",time:" + std::to_string(elapsed));
  const bool due =
      Believable("GoldGiftTime", record.GoldGiftTime()) &&
      ((coins < kGoldLine && elapsed > GoldTime1) || (coins >= kGoldLine && elapsed > GoldTime2));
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
  if (record.GoldGiftTime() == 0) {
    GoldGiftIndex = 0;
    record.SetGoldGift2Prob(0.7f);
  } else {
    const auto& bought = AchiService::Instance().BuyIndexRecord();
    const bool row0Granted = std::find(bought.begin(), bought.end(), GoldBuyIndex) != bought.end();
    if (row0Granted)
      GoldGiftIndex = GlobalUtil::RangeBool(record.GoldGift2Prob(), 10000) ? 1 : 2;
    else
      GoldGiftIndex = GlobalUtil::RangeBool(0.7f, 10000) ? 0 : 1;
  }
  record.SetGoldGiftTime(TimeUtil::NowTime);
  record.SynCacheData();
  Hide(UIGameFail::kName);
  AwardCall = [this, type](bool state) { GoldContinue(state, type); };
  IsPopupUI = true;
  Pop(kGoldPop);
}

void GiftPopController::GoldContinue(bool state, int type) {
  if (!state) {
    Show(UIGameFail3::kName);
    return;
  }
  RecordService& record = RecordService::Instance();
  if (record.GoldGift2Prob() > 0.3f) {
    record.SetGoldGift2Prob(record.GoldGift2Prob() - 0.1f);
    record.SynCacheData();
  }
  if (type != 0) {
    Show(UIGameFail::kName);
  } else if (AnyLevelReward()) {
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
  DebugUtil::Log("判断体力礼包 energy:" + std::to_string(energy) + ",time:" +
                 std::to_string(elapsed) + ",IsPopupUI:" + (IsPopupUI ? "True" : "False"));
  const bool due = Believable("EnergyGiftTime", record.EnergyGiftTime()) && energy <= 0 &&
                   !TimeUtil::IsFreePhy && elapsed > EnergyTime1 && !IsPopupUI;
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
  Pop(kEnergyPop);
}

void GiftPopController::EnergyContinue(bool state) {
  if (state) {
    Show(UIGameFail3::kName);
    return;
  }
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
  const bool due = Believable("KingGiftTime", record.KingGiftTime()) && !IsPopupUI &&
                   ((pops <= 3 && elapsed > KingTime1) || (pops >= 4 && elapsed > KingTime2));
  if (due && !Listed(kKingPop)) {
    DebugUtil::LogWarning(std::string("国王礼包界面未注册，不弹出：") + kKingPop);
    if (call) call(false);
  } else if (due) {
    record.SetKingGiftTime(TimeUtil::NowTime);
    record.SetKingGiftPopNum(pops + 1);
    record.SynCacheData();
    if (Props1 > Props2)
      KingGiftIndex = {1, 3};
    else if (Props1 < Props2)
      KingGiftIndex = {0, 2};
    else if (GlobalUtil::RangeBool(0.5f, 10000))
      KingGiftIndex = {0, 1};
    else
      KingGiftIndex = {2, 3};
    AwardCall = nullptr;
    IsPopupUI = true;
    Pop(kKingPop);
  } else if (call) {
    call(false);
  }
  Props1 = Props2 = 0;
  IsPopupUI = true;
}

void GiftPopController::ExeAwardCall(bool state) {
  if (!AwardCall) return;
  auto call = std::move(AwardCall);
  AwardCall = nullptr;
  call(state);
}

void GiftPopController::Pop(const char* panel) {
  if (ShowPanel) {
    ShowPanel(panel, {});
    return;
  }
  // A pop-up that cannot be made must not leave the lost level without its next panel.
  UIMananger::Instance().ShowByName(panel, {}, {}, [this, name = std::string(panel)] {
    engine::Log::Error("GiftPopController: " + name +
                       " did not open; the flow goes on as if closed");
    ExeAwardCall(false);
  });
}

namespace {

struct TableSpec {
  const char* path;
  std::optional<std::vector<GiftPopClass>> GiftPopController::*slot;
  size_t rows;  // the rows the offers read
};

constexpr TableSpec kTables[] = {
    {GiftPopController::kGoldTable, &GiftPopController::GoldGiftData, 3},
    {GiftPopController::kEnergyTable, &GiftPopController::EnergyGiftData, 2},
    {GiftPopController::kKingTable, &GiftPopController::KingGiftData, 4},
    {GiftPopController::kNoAdTable, &GiftPopController::NoAdGiftData, 1},
};

// The panels and grants read the rows by position: a short table is a broken one.
bool Usable(const std::vector<GiftPopClass>& rows, size_t need, std::string& why) {
  if (rows.size() >= need) return true;
  why = std::to_string(rows.size()) + " rows, " + std::to_string(need) + " needed";
  return false;
}

}  // namespace

void GiftPopController::GetData(std::function<void()> call, std::function<void()> failed) {
  if (TablesReady()) {
    if (call) call();
    return;
  }
  waiting_.push_back([call = std::move(call), failed = std::move(failed)] {
    GiftPopController& self = GiftPopController::Instance();
    if (self.TablesReady()) {
      if (call) call();
    } else if (failed) {
      failed();
    }
  });
  if (loading_) return;
  loading_ = true;
  LoadNext();
}

void GiftPopController::LoadNext() {
  auto finish = [this] {
    loading_ = false;
    auto calls = std::move(waiting_);
    waiting_.clear();
    for (auto& c : calls) c();
  };
  const TableSpec* next = nullptr;
  for (const TableSpec& t : kTables)
    if (!(this->*t.slot)) {
      next = &t;
      break;
    }
  if (!next) {
    finish();
    return;
  }
  ResManager::Instance().LoadJson<std::vector<GiftPopClass>>(
      next->path,
      [this, next, finish](const std::vector<GiftPopClass>& rows) {
        std::string why;
        if (!Usable(rows, next->rows, why)) {
          engine::Log::Error(std::string("GiftPopController: the offer table ") + next->path +
                             " is broken (" + why + "); no offer shows");
          finish();
          return;
        }
        this->*next->slot = rows;
        LoadNext();
      },
      ResLoadType::ADDRESS_ABLES,
      [next, finish] {
        engine::Log::Error(std::string("GiftPopController: the offer table ") + next->path +
                           " could not be read; no offer shows");
        finish();
      });
}

namespace {

const GiftPopClass* Row(const std::optional<std::vector<GiftPopClass>>& table, int index,
                        const char* who) {
  if (!table || index < 0 || index >= static_cast<int>(table->size())) {
    engine::Log::Error(std::string("GiftPopController.") + who + ": no row " +
                       std::to_string(index) + (table ? "" : " (table not loaded)") +
                       "; nothing granted");
    return nullptr;
  }
  return &(*table)[index];
}

}  // namespace

void GiftPopController::Grant(const GiftPopClass& row, const char* energyReason,
                              const char* coinReason, Fly fly, const char* panel) {
  RewardController& reward = RewardController::Instance();
  GameUserService& user = GameUserService::Instance();
  const std::vector<PropsClass> items = row.PropsClass.value_or(std::vector<PropsClass>{});
  for (const PropsClass& item : items) {
    if (item.PropsId == 10006)
      user.AddEnergy(item.PropsNum, energyReason);
    else if (item.PropsId == 10005)
      TimeUtil::AddFreeEnergyTime(item.PropsNum);
    else if (item.PropsId == 10000)
      user.AddCoin(item.PropsNum, coinReason);
    else
      BagService::Instance().AddPropsNum(item.PropsId, item.PropsNum);
    if (fly == Fly::Home) {
      reward.AddRewardList(item);
      continue;
    }
    reward.AddToLevelOrHome(item);
  }
  if (fly == Fly::Home) {
    if (SCUtil::PageIndex == 0) {
      reward.SetRewardEndPos(PosUtil::Instance().MainDownHomBtn);
    } else if (SCUtil::PageIndex == SCUtil::kHomePage) {
      reward.SetRewardEndPos(PosUtil::Instance().HomeLevelPos);
      reward.SetHitObject(HomeController::Instance().LevelBtn);
    }
  }
  // The continuation of a lost level runs once the first reward has landed.
  reward.AddRewardCall([] { GiftPopController::Instance().ExeAwardCall(true); });
  if (panel == std::string(kNoAdsPop)) HomeActController::Instance().RefreshHomeBtn();
  UIMananger::Instance().ShowByName("UIReward", [name = std::string(panel)](UIPanel*) {
    UIMananger::Instance().HideByName(name);
  });
  user.SynCacheData();
  BagService::Instance().SynCacheData();
}

void GiftPopController::GetGoldGiftAward(int index) {
  const GiftPopClass* row = Row(GoldGiftData, index, "GetGoldGiftAward");
  if (!row) return;
  RewardController::Instance().ClearRewardList();
  Grant(*row, "金币礼包奖励", "金币礼包奖励", Fly::Level, kGoldPop);
}

void GiftPopController::GetEnergyGiftAward(int index) {
  const GiftPopClass* row = Row(EnergyGiftData, index, "GetEnergyGiftAward");
  if (!row) return;
  RewardController::Instance().ClearRewardList();
  Grant(*row, "体力礼包奖励", "体力礼包奖励", Fly::Level, kEnergyPop);
}

void GiftPopController::GetKingGiftAward(int index) {
  const GiftPopClass* row = Row(KingGiftData, index, "GetKingGiftAward");
  if (!row) return;
  RewardController::Instance().ClearRewardList();
  Grant(*row, "体力礼包奖励", "国王礼包奖励", Fly::Home, kKingPop);
}

void GiftPopController::GetAdGiftAward(int index) {
  (void)index;  // there is one no-ads pack
  const GiftPopClass* row = Row(NoAdGiftData, 0, "GetAdGiftAward");
  if (!row) return;
  RewardController::Instance().ClearRewardList();
  // Before any item: a grant that stops half-way must still have switched the ads off.
  GameUserService::Instance().UpdNoAd(true);
  AdvertUtil::Instance().HideBanner();
  Grant(*row, "去除广告礼包", "去除广告礼包", Fly::Home, kNoAdsPop);
}

void GiftPopController::ResetRun() {
  GoldGiftIndex = EnergyGiftIndex = 0;
  KingGiftIndex.clear();
  AwardCall = nullptr;
  IsPopupUI = true;
  Props1 = Props2 = 0;
  GoldGiftData.reset();
  EnergyGiftData.reset();
  KingGiftData.reset();
  NoAdGiftData.reset();
  waiting_.clear();
  loading_ = false;
  warned_.clear();
  PanelListed = nullptr;
  ShowPanel = nullptr;
  HidePanel = nullptr;
}

}  // namespace brelm
