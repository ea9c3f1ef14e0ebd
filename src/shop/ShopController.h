#pragma once
// The shop's two tables (packs and coin prices) and every grant the shop panels make: packs and
// coin rows of the shop table, boosters and energy bought with coins, energy for a video.
// Purchases never grant on credit: a player short of coins gets nothing and pays nothing.
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/Script/Config/model/PropsClass.h"
#include "src/Script/Config/model/PropsCnf.h"
#include "src/Script/Config/model/ShopCnf.h"
#include "src/app/BaseController.h"

namespace brelm {

class ShopController : public BaseController<ShopController> {
 public:
  static constexpr const char* kShopCnfPath = "Assets/Config/JsonCnf/shop/ShopCnf.json";
  static constexpr const char* kPropsCnfPath = "Assets/Config/JsonCnf/shop/PropsCnf.json";
  static constexpr const char* kParticle = "Assets/OtherPrefab/RewardLizi/lizigoumaizakai";

  std::optional<std::vector<ShopCnf>> shopCnfs;
  std::optional<std::vector<PropsCnf>> propsCnfs;
  // The season-pass hook; one subscriber per pass item the shop page builds.
  std::vector<std::function<void(bool)>> PassAction;
  // The continuation of the shop panel that is open. It runs at most once: whoever runs it or
  // hands it on (to the reward pop-up, to another shop panel) takes it, so a lost level's
  // "back to the fail panel" cannot run again after a later purchase at home.
  std::function<void()> CallBack;
  std::function<void()> TakeCallBack() {
    auto call = std::move(CallBack);
    CallBack = nullptr;
    return call;
  }

  void GetShopCnf(std::function<void()> call = {});
  void GetPropsCnf(std::function<void()> call = {});
  // The price row of an item, none when the table is not loaded or lacks it.
  const PropsCnf* FindPropsCnf(int id) const;

  void OnClickGiftItem(int index);
  void OnClickLevelGiftItem(int index);
  void OnClickGoldItem(int index);
  // A coin row paid with a rewarded video, the way both shops offer it: the wait overlay, the
  // video with `desc`, then the row's coins and the day's "user_event_video_gold" count, or the
  // failure tip. `pushRecord` also pushes the statistics record.
  void OnClickADGoldItem(int index, const char* desc, bool pushRecord);

  // Answer whether the grant went ahead (false when refused: short of coins, energy full...).
  bool PropsPurchase(int propsId, int num, int price);
  bool EnergyPurchase(int propsId, int num, int price, std::function<void()> call = {});
  bool EnergyPurchaseAD(int propsId, int num, int price, std::function<void()> call = {});
  void FreeEnergyAD();
  void OnClickPropsPurchase(int propsId);

  void OnClickPassItem();
  void RaisePassAction(bool active);
  void OnClickDetails() {}
  void OnClickMore() {}
  void PlayItemAnim() {}

  // Tests: forget the tables and hooks.
  void Reset();

 private:
  friend class Singleton<ShopController>;
  ShopController() = default;

  const ShopCnf* Row(int index, const char* who) const;
  void GrantRowCoins(const ShopCnf& row, int index);
  // Refusals shared by the energy refills; true when the refill may go ahead.
  bool EnergyRefillAllowed() const;
  void AddEnergyEntry(int propsId, int num);
};

}  // namespace brelm
