/*
 * Handles the shop's purchases and the two tables behind them. A purchase checks its row or price,
 * changes coins, energy or bag items, saves through the services, and then lists what was gained
 * in RewardController and opens the reward pop-up; the coin packs play a coin animation instead.
 * The grant is therefore complete before anything is shown. Several paths also take the stored
 * close action through TakeCallBack and either queue it for the pop-up or run it directly.
 */
#include "src/shop/ShopController.h"

#include <string>
#include <utility>

#include "engine/platform/log.h"
#include "src/app/ComUtil.h"
#include "src/app/DebugUtil.h"
#include "src/app/ObjectUtil.h"
#include "src/app/PathUtil.h"
#include "src/app/PosUtil.h"
#include "src/app/ResManager.h"
#include "src/app/SoundManager.h"
#include "src/app/TimeUtil.h"
#include "src/app/TrackUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/BagService.h"
#include "src/data/service/GameUserService.h"
#include "src/events/PassportController.h"
#include "src/home/HomeController.h"
#include "src/shop/AdvertUtil.h"
#include "src/shop/RewardController.h"
#include "src/ui/AnimUtil.h"
#include "src/ui/UIWait.h"

namespace brelm {

namespace {

constexpr const char* kReward = "UIReward";
constexpr const char* kLevelShop = "UILevelShop";
constexpr const char* kPropsPurchase = "UIPropsPurchase";
constexpr const char* kFreeEnergyJoin = "UIFreeEnergyJoin";

// Stays silent when there is no SoundManager instance, so purchases do not depend on sound being
// set up.
void PlaySound(void (SoundManager::*play)()) {
  if (SoundManager* sound = SoundManager::Instance()) (sound->*play)();
}

// The level screen's button of a booster, where a bought booster flies and lands.
bool BoosterTarget(int id, engine::Vec2& pos, engine::Handle<engine::GameObject>& hit) {
  PosUtil& p = PosUtil::Instance();
  ObjectUtil& o = ObjectUtil::Instance();
  switch (id) {
    case 10001: pos = p.LevelProps10001; hit = o.LevelProps10001; return true;
    case 10002: pos = p.LevelProps10002; hit = o.LevelProps10002; return true;
    case 10003: pos = p.LevelProps10003; hit = o.LevelProps10003; return true;
    case 10004: pos = p.LevelProps10004; hit = o.LevelProps10004; return true;
    // Both outputs are left untouched here, so the caller must pick its own target when this
    // returns false.
    default: return false;
  }
}

// Opens the reward pop-up, then hides `close` (when given) and runs `after` once it is up.
void ShowReward(std::string close, std::function<void()> after = {}) {
  UIMananger::Instance().ShowByName(
      kReward, [close = std::move(close), after = std::move(after)](UIPanel*) {
        // The old panel goes away only after the pop-up has been opened, and the follow-up action
        // runs last.
        if (!close.empty()) UIMananger::Instance().HideByName(close);
        if (after) after();
      });
}

}  // namespace

namespace {
// A table read once per run: the first ask loads it, later asks are answered at once.
template <class Row>
void LoadOnce(std::optional<std::vector<Row>>& table, const char* path, std::function<void()> call) {
  if (table) {
    if (call) call();
    return;
  }
  ResManager::Instance().LoadJson<std::vector<Row>>(
      path,
      [&table, call = std::move(call)](const std::vector<Row>& rows) {
        // The table is filled before the waiting action runs, since that action looks rows up in
        // it. It is captured by reference, so the controller that owns it must outlive the load.
        table = rows;
        if (call) call();
      },
      ResLoadType::ADDRESS_ABLES);
}
}  // namespace

void ShopController::GetShopCnf(std::function<void()> call) {
  LoadOnce(shopCnfs, kShopCnfPath, std::move(call));
}

void ShopController::GetPropsCnf(std::function<void()> call) {
  LoadOnce(propsCnfs, kPropsCnfPath, std::move(call));
}

void ShopController::OnClickADGoldItem(int index, const char* desc, bool pushRecord) {
  // The wait overlay covers the time until the video answers; the callback takes it down first,
  // whichever way the video ended.
  UIMananger::Instance().Show<UIWait>(UIPanel::Params{0.8f});
  AdvertUtil& ad = AdvertUtil::Instance();
  ad.Ad_Desc = desc;
  ad.ShowVideo([this, index, pushRecord](bool watched) {
    UIMananger::Instance().Hide<UIWait>();
    // Coins are granted only for a video watched to its end. The watch count is raised before it
    // is read, so the event carries the number that includes this video.
    if (watched) {
      OnClickGoldItem(index);
      AchiService& achi = AchiService::Instance();
      achi.AddEveryTrackNum("user_event_video_gold", 1);
      TrackUtil::FireUpTrack("user_event_video_gold", achi.GetEveryTrackNum("user_event_video_gold"));
      if (pushRecord) achi.SynCacheData();
    } else {
      ComUtil::Tips(AdvertUtil::kVideoFailTip, 0.8f);
    }
    // Runs after success and failure alike, so the buttons are refreshed in both cases.
    AdvertUtil::Instance().ExeRefreshBtn();
  });
}

// Returns null when the table is not loaded or has no such id. The pointer leads into the table
// itself, so it must not be kept past a Reset or a reload.
const PropsCnf* ShopController::FindPropsCnf(int id) const {
  if (!propsCnfs) return nullptr;
  for (const auto& row : *propsCnfs)
    if (row.ID == id) return &row;
  return nullptr;
}

// The gate for every grant from a shop row: it returns a row only if the index is in range and the
// contents are present and not empty. That lets callers use front() and loop from 1 without
// further checks. With 5 rows, index 5 or -1 is logged and gives null, and the caller grants
// nothing.
const ShopCnf* ShopController::Row(int index, const char* who) const {
  if (!shopCnfs || index < 0 || index >= static_cast<int>(shopCnfs->size())) {
    engine::Log::Error(std::string("ShopController.") + who + ": no shop row " +
                       std::to_string(index) + (shopCnfs ? "" : " (table not loaded)") +
                       "; nothing granted");
    return nullptr;
  }
  const ShopCnf& row = (*shopCnfs)[index];
  if (!row.PropsClass || row.PropsClass->empty()) {
    engine::Log::Error(std::string("ShopController.") + who + ": shop row " +
                       std::to_string(index) + " has no contents; nothing granted");
    return nullptr;
  }
  return &row;
}

// The first item of a row is taken as its coin amount, whatever id it carries, and the callers'
// loops start at 1 so that it is not granted twice. A row of 500, then two of 10001, then one of
// 10002 gives 500 coins here and the two boosters in the loop. The row must have come through Row.
void ShopController::GrantRowCoins(const ShopCnf& row, int index) {
  GameUserService::Instance().AddCoin(row.PropsClass->front().PropsNum,
                                      "商城礼包index:" + std::to_string(index));
}

void ShopController::OnClickGiftItem(int index) {
  const ShopCnf* row = Row(index, "OnClickGiftItem");
  if (!row) return;
  GrantRowCoins(*row, index);
  RewardController& reward = RewardController::Instance();
  reward.ClearRewardList();
  for (size_t i = 1; i < row->PropsClass->size(); ++i) {
    const PropsClass& item = (*row->PropsClass)[i];
    BagService::Instance().AddPropsNum(item.PropsId, item.PropsNum);
    // Items with the same id are merged into one pop-up entry, though each was added to the bag
    // separately.
    reward.AddRewardList(item);
  }
  GameUserService::Instance().SynCacheData();
  BagService::Instance().SynCacheData();
  // Must follow the loop, as it sets the target only on entries already listed.
  reward.SetRewardEndPos(PosUtil::Instance().MainDownHomBtn);
  ShowReward("");
}

void ShopController::OnClickLevelGiftItem(int index) {
  const ShopCnf* row = Row(index, "OnClickLevelGiftItem");
  if (!row) return;
  GrantRowCoins(*row, index);
  RewardController& reward = RewardController::Instance();
  reward.ClearRewardList();
  for (size_t i = 1; i < row->PropsClass->size(); ++i) {
    const PropsClass& item = (*row->PropsClass)[i];
    BagService::Instance().AddPropsNum(item.PropsId, item.PropsNum);
    // Each item becomes an entry of its own, without merging, because each gets its own target: a
    // booster flies to its button on the level screen, anything else to the home button.
    UIRewardClass entry(item);
    engine::Vec2 pos;
    engine::Handle<engine::GameObject> hit;
    if (BoosterTarget(item.PropsId, pos, hit)) {
      entry.SetEndPos(pos.x, pos.y);
      entry.SetHitObject(hit);
    } else {
      const engine::Vec2 home = PosUtil::Instance().MainDownHomBtn;
      entry.SetEndPos(home.x, home.y);
    }
    reward.AddUIRewardClass(entry);
  }
  GameUserService::Instance().SynCacheData();
  BagService::Instance().SynCacheData();
  // Queued before the pop-up opens, so the action is already in place when the pop-up runs its
  // continuation. If no action was stored there is nothing to queue.
  reward.AddRewardCall(TakeCallBack());
  ShowReward(kLevelShop);
}

// Used for paid coin packs and, through OnClickADGoldItem, for watched videos. It grants the row's
// first item alone, so further items in the row are ignored.
void ShopController::OnClickGoldItem(int index) {
  const ShopCnf* row = Row(index, "OnClickGoldItem");
  if (!row) return;
  GrantRowCoins(*row, index);
  AnimUtil::Instance().PlayCoinMoveAnim(PosUtil::InputCentre(),
                                        PathUtil::Instance().GetPropsIcon(10000),
                                        row->PropsClass->front().PropsNum, true);
  if (UIMananger::Instance().GetActiveByName(kLevelShop))
    UIMananger::Instance().HideByName(kLevelShop);
  GameUserService::Instance().SynCacheData();
  // No reward pop-up is opened here, so the close action is run directly, after the coins are
  // saved.
  if (auto call = TakeCallBack()) call();
}

bool ShopController::PropsPurchase(int propsId, int num, int price) {
  // Granting first and letting the coin change bounce would hand out boosters for free.
  if (price > GameUserService::Instance().Coin()) {
    DebugUtil::LogWarning("道具购买金币不足propsId:" + std::to_string(propsId) +
                          ",price:" + std::to_string(price));
    ComUtil::Tips("金币不足", 0.8f);
    return false;
  }
  PlaySound(&SoundManager::PlaySoundBuy);
  GameUserService::Instance().AddCoin(-price, "购买道具消耗propsId:" + std::to_string(propsId));
  RewardController& reward = RewardController::Instance();
  reward.ClearRewardList();
  BagService::Instance().AddPropsNum(propsId, num);
  UIRewardClass entry(PropsClass{std::string(), propsId, num});
  engine::Vec2 pos;
  engine::Handle<engine::GameObject> hit;
  if (BoosterTarget(propsId, pos, hit)) {
    entry.SetEndPos(pos.x, pos.y);
    entry.SetHitObject(hit);
  } else {
    // For an id other than the four boosters the item is already in the bag; only its flight falls
    // back to the home button, and the id is logged.
    const engine::Vec2 home = PosUtil::Instance().MainDownHomBtn;
    entry.SetEndPos(home.x, home.y);
    DebugUtil::LogError("道具购买PropsPurchase错误propsId:" + std::to_string(propsId));
  }
  GameUserService::Instance().SynCacheData();
  BagService::Instance().SynCacheData();
  reward.AddRewardCall(TakeCallBack());
  reward.AddUIRewardClass(entry);
  ShowReward(kPropsPurchase);
  return true;
}

// Shared test for the coin and video refills. It shows the player the reason itself, so callers
// just return false, and they call it before taking or giving anything.
bool ShopController::EnergyRefillAllowed() const {
  if (TimeUtil::IsFreePhy) {
    ComUtil::Tips("免费体力中", 1.0f);
    return false;
  }
  // At or above the cap a refill would charge for nothing.
  if (GameUserService::Instance().Energy() >= TimeUtil::MaxPhyNum) {
    ComUtil::Tips("体力已满", 1.0f);
    return false;
  }
  return true;
}

void ShopController::AddEnergyEntry(int propsId, int num) {
  UIRewardClass entry(PropsClass{std::string(), propsId, num});
  // The energy icon is a target only while the main panel is active; otherwise the entry keeps the
  // target it was constructed with.
  if (UIMananger::Instance().GetActiveByName(UIMananger::kMainControl)) {
    const engine::Vec2 p = PosUtil::Instance().HomeProps10006;
    entry.SetEndPos(p.x, p.y);
    entry.SetHitObject(HomeController::Instance().HomeEnergyIcon);
  }
  RewardController::Instance().AddUIRewardClass(entry);
}

// Fills energy to the cap whatever num says; num only sets the amount shown in the pop-up. With a
// cap of 30 and 12 left, 18 are added. The check above the price test guarantees that at least 1
// is missing, so coins are not taken for an empty refill. The call argument runs once the pop-up
// is open, unlike the stored close action, which waits for the pop-up's continuation.
bool ShopController::EnergyPurchase(int propsId, int num, int price, std::function<void()> call) {
  if (!EnergyRefillAllowed()) return false;
  if (price > GameUserService::Instance().Coin()) {
    DebugUtil::LogWarning("体力购买金币不足price:" + std::to_string(price));
    ComUtil::Tips("金币不足", 0.8f);
    return false;
  }
  PlaySound(&SoundManager::PlaySoundEnergyAnim);
  GameUserService& user = GameUserService::Instance();
  user.AddCoin(-price, "购买道具消耗propsId:" + std::to_string(propsId));
  RewardController& reward = RewardController::Instance();
  reward.ClearRewardList();
  user.AddEnergy(TimeUtil::MaxPhyNum - user.Energy(), "体力购买");
  user.SynCacheData();
  reward.AddRewardCall(TakeCallBack());
  AddEnergyEntry(propsId, num);
  ShowReward(kPropsPurchase, std::move(call));
  return true;
}

// Plays no video itself, so the caller must run this after one has been watched. It takes no
// coins, and num and price are accepted but not used.
bool ShopController::EnergyPurchaseAD(int propsId, int num, int price,
                                      std::function<void()> call) {
  (void)num, (void)price;
  if (!EnergyRefillAllowed()) return false;
  PlaySound(&SoundManager::PlaySoundEnergyAnim);
  RewardController& reward = RewardController::Instance();
  reward.ClearRewardList();
  GameUserService& user = GameUserService::Instance();
  user.AddEnergy(1, "免费体力");
  user.SynCacheData();
  reward.AddRewardCall(TakeCallBack());
  // One energy is what the video gives, whatever the panel showed for the coin refill.
  AddEnergyEntry(propsId, 1);
  ShowReward(kPropsPurchase, std::move(call));
  return true;
}

// Gives one energy and closes the free-energy panel once the pop-up is open. The stored close
// action is not taken here and stays for a later purchase.
void ShopController::FreeEnergyAD() {
  RewardController& reward = RewardController::Instance();
  reward.ClearRewardList();
  GameUserService& user = GameUserService::Instance();
  user.AddEnergy(1, "体力购买");
  AddEnergyEntry(10006, 1);
  user.SynCacheData();
  ShowReward(kFreeEnergyJoin);
}

void ShopController::OnClickPropsPurchase(int propsId) {
  // With the table at hand there is nothing to wait for; an overlay hidden before it has come
  // up would stay up and swallow every tap.
  const bool wait = !propsCnfs;
  if (wait) UIMananger::Instance().ShowByName(UIMananger::kWait);
  // The lambda uses the saved wait value because propsCnfs is already filled by the time it runs
  // and could no longer tell whether the overlay was opened.
  GetPropsCnf([this, propsId, wait] {
    if (wait) UIMananger::Instance().HideByName(UIMananger::kWait);
    const PropsCnf* row = FindPropsCnf(propsId);
    if (!row) {
      ComUtil::Tips("打开界面错误", 0.8f);
      return;
    }
    // Enough coins, an exact match included, opens the purchase panel for this item; otherwise the
    // player is sent to the shop. Nothing is paid yet, as PropsPurchase checks the price again.
    if (row->Price <= static_cast<float>(GameUserService::Instance().Coin()))
      UIMananger::Instance().ShowByName(kPropsPurchase, {}, {std::any(propsId)});
    else
      UIMananger::Instance().ShowByName(kLevelShop);
  });
}

void ShopController::OnClickPassItem() {
  PassportController::Instance().Start({std::any(1)});
}

void ShopController::RaisePassAction(bool active) {
  // Iterates over a copy, so a subscriber may add or remove entries in PassAction while it runs.
  // Such changes take effect from the next raise.
  auto subscribers = PassAction;
  for (auto& call : subscribers)
    if (call) call(active);
}

// Dropping the tables makes the next GetShopCnf or GetPropsCnf load them again, and ends the life
// of any row pointer taken earlier. The stored close action is discarded without being run.
void ShopController::Reset() {
  shopCnfs.reset();
  propsCnfs.reset();
  PassAction.clear();
  CallBack = nullptr;
}

}  // namespace brelm
