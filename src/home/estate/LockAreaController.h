#pragma once
// The estate's rules: which items of the current area are on offer, buying one with stars, the
// area's chest, moving on to the next area, the estate red dot, and the callbacks through which
// the home screen hides its buttons while an estate animation plays. The progress itself is the
// Area record of AreaService; the tables come from AreaCnfController.
#include <functional>
#include <vector>

#include "src/Script/Config/model/AreaCnf.h"
#include "src/app/BaseController.h"
#include "src/app/OnChangeValue.h"

namespace brelm {

class LockAreaController : public BaseController<LockAreaController> {
 public:
  static constexpr const char* kNoStars = "星星数不足";
  static constexpr float kTipSeconds = 0.8f;
  static constexpr const char* kChestReason = "区域宝箱";
  static constexpr int kCoinId = 10000;
  static constexpr int kFreeEnergyId = 10005;
  static constexpr const char* kNewAreaBurst = "Assets/OtherPrefab/AreaLizi/jiesuoxinquyudalizi";
  static constexpr double kNewAreaBurstSeconds = 2;
  static constexpr int kFirstArea = 1;

  // Raised with false when an estate animation starts, with true when the home screen may show
  // its buttons again.
  OnChangeValue<bool> HomeShow;
  OnChangeValue<bool> AreaShow;
  std::function<void(const std::vector<AreaCnf>&)> RenderData;
  std::function<void()> TestRenderRefressh;
  OnChangeValue<> GuideCall;

  void StartOpenArea();
  // Recomputes AreaNow from the tables and AreaOld, repairing disagreements.
  void GetAreIndex();
  void GetRenderItemData();
  void OnClickItem(int NowIndex);
  void UnlockNextIndex(const AreaCnf& row);
  const AreaCnf* GetNextArea(int unlockorder) const;
  void JudgeIsLockArea(const std::function<void(bool)>& call) const;
  void JudgeRedDot(const std::function<void(bool)>& call) const { JudgeIsLockArea(call); }
  void JudgeIsGetBox(const std::function<void(bool)>& call) const;
  void JudgeIsOpenBox(const std::function<void(bool)>& call);
  void GetAreaBox();
  void UnlockAll();
  void NextArea();
  void SetArea(int lastIndex);
  void OnClickViewArea();
  void PlayNewAreaLizi();
  void SetGuideCall(std::function<void()> call);
  void ExecuteGuideCall();

  // The area-state terms the rules use.
  static bool IsComplete();
  static bool ChestTaken();
  bool IsLastArea() const;
  // The row of item `index` of the current area, or null.
  const AreaCnf* FindRow(int index) const;

  // The chest's rewards, granted where each kind belongs.
  static void GrantReward(int id, int num);

  // The unlock of one bought item's piece ended (both its callbacks ran, or the piece was
  // missing); public for the house display.
  void AfterUnlock();

 protected:
  void Init() override;

 private:
  friend class Singleton<LockAreaController>;
  LockAreaController() = default;
  static void SetInput(bool on);
  void AfterNewAreaShown();
};

}  // namespace brelm
