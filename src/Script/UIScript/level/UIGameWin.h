#pragma once
// The pop-up of a won level: the level, its collect targets, the live-event items it earned and
// the ten-win bar. Opening it pays the win (energy, the ten-win bonus, the next level, a star,
// the difficulty records, the event progress); leaving it goes home, where the finish flight
// plays and an interstitial may follow. A rewarded video on the way out adds 150 coins.
//
// Template fields: those of UIEffectPanel, and "Level", "RightLevel", "goldNum", "AdGoldNum",
// "lvWinNum" (Texts), "Animation" (SkeletonGraphic), "AdBtn", "ContinueBtn", "JixuBtn" (objects
// with a Button), "LvWinProg" (filled Image), "Items" (objects; row 0 carries its icon on its
// own Image, the others on a child Image "Icon"; each has a child Text "NumText"),
// "CollectItems" (Images).
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/tween/tween.h"
#include "engine/ui/effects.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

struct LevelCnf;

class UIGameWin : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIGameWin";
  static constexpr const char* kWinReason = "完成关卡";
  static constexpr const char* kVideoReason = "通关视频翻倍奖励";
  static constexpr const char* kIntersDesc = "通关插屏广告";
  static constexpr const char* kFailTrack = "user_event_level_fail";
  static constexpr const char* kFinishAnim = "UIFinishAnim";
  static constexpr int kPlantCap = 20;
  static constexpr int kGuideLevel = 32;
  static constexpr int kGuideStep = 180;
  static constexpr float kBarSeconds = 1.0f;
  static constexpr const char* kWinAnimation = "animation";

  engine::Handle<engine::Text> Level;
  engine::Handle<engine::Text> RightLevel;
  engine::Handle<engine::SkeletonGraphic> Animation;
  engine::Handle<engine::Text> goldNum;
  engine::Handle<engine::Text> AdGoldNum;
  engine::Handle<engine::GameObject> AdBtn;
  engine::Handle<engine::GameObject> ContinueBtn;
  engine::Handle<engine::GameObject> JixuBtn;
  engine::Handle<engine::Image> LvWinProg;
  engine::Handle<engine::Text> lvWinNum;
  std::vector<engine::Handle<engine::GameObject>> Items;
  std::vector<engine::Handle<engine::Image>> CollectItems;
  std::vector<int> RewardID;
  std::vector<int> RewardNum;
  Params param;
  int rewardGold = 150;
  int allGold = 0;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void OnClickOk();
  void OnClickAdOk();

  void SetUI();
  void InitGrid();
  void ResetDefault();
  void RefreshReward();
  void AddWinData();
  void UpTrack();
  void SetGuide();
  void CollectResetDefault();
  void OnLevelReward();

  // The amount a reward id earns for `clears` cleared triples.
  static int RewardAmount(int id, int clears);
  // The video offer of this opening is shown.
  bool VideoOffered() const { return video_offered_; }

 protected:
  void Start() override;

 private:
  // Home screen, then the finish flight; `inters` applies the interstitial rule afterwards.
  void GoHome(bool inters);
  void AfterHome(bool inters);
  void FillBar(float to);

  bool leaving_ = false;
  bool video_offered_ = false;
  int rows_generation_ = 0;
  engine::TweenRef bar_tween_;
};

}  // namespace brelm
