#pragma once
// The level screen: the board and the heads-up display around it while a level runs. It shows
// the level and the coins, lays itself out around the bottom banner, offers the extra tray place
// at the start of some levels and carries the shop, settings and undo buttons.
//
// Template fields: those of UIEffectPanel, and "LevelText", "GoldNum", "ShowDebugText",
// "ShowDebugText1", "ShowDebugText2" (Texts), "ShowContent", "AdGold", "RookieBtn" (objects),
// "BottomBg" (rectangle), "SetBtn", "BuyGoldBtn", "AdGoldBtn", "LoupeBtn", "AlignBtn", "ColorBallBtn", "UndoBtn" (Buttons; the starter-pack
// button is RookieBtn's own),
// "MainAnims" (UIMainAnim list, slid in one after another on opening).
#include <optional>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIMainAnim;

class UILevel : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UILevel";
  static constexpr const char* kNothingToClearTip = "没有可消除的方块";
  static constexpr const char* kNoUndoTip = "当前无法撤销";
  static constexpr float kTipSeconds = 0.8f;
  static constexpr int kUndoProp = 10003;
  static constexpr int kExtraPlaceProp = 10007;
  static constexpr const char* kRewardTemplate = "Assets/UIPrefab/level/LevelReward.prefab";
  static constexpr int kHammerProp = 10001;
  static constexpr int kShuffleProp = 10002;
  static constexpr int kColorBallProp = 10004;

  std::vector<engine::Handle<UIMainAnim>> MainAnims;

  engine::Handle<engine::Text> LevelText;
  engine::Handle<engine::GameObject> ShowContent;
  engine::Handle<engine::Text> ShowDebugText;
  engine::Handle<engine::Text> ShowDebugText1;
  engine::Handle<engine::Text> ShowDebugText2;
  engine::Handle<engine::RectTransform> BottomBg;
  engine::Handle<engine::Text> GoldNum;
  engine::Handle<engine::GameObject> AdGold;
  engine::Handle<engine::GameObject> RookieBtn;
  engine::Handle<engine::Button> SetBtn;
  engine::Handle<engine::Button> BuyGoldBtn;
  engine::Handle<engine::Button> AdGoldBtn;
  engine::Handle<engine::Button> UndoBtn;
  engine::Handle<engine::Button> LoupeBtn;
  engine::Handle<engine::Button> AlignBtn;
  engine::Handle<engine::Button> ColorBallBtn;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void OnClickBuyGold();
  void OnClickAdGold();
  void OnClickSet();
  void OnClickRookie();
  void OnClickLoupe();
  void OnClickAlign();
  void OnClickColorBall();
  void OnClickUndo();
  void UseProp(int propId);
  void UseGoldProp(int propId, int price);
  void SetStartAnim();
  void SetEndAnim();
  void Init();
  void TestDebug();
  // The bottom banner when it fits: lifts the panel and the bottom bar.
  void LayoutBanner();
  void RefreshGold();

 protected:
  void Start() override;

 private:
  void OfferExtraPlace();
  // The coin price of a booster from the shop's item table; none before the table has arrived
  // or when it lacks the row (the tap is then ignored).
  std::optional<float> Price(int propId) const;
  // At least one whole triple can be cleared without the tray filling.
  bool Clearable();
  void GoShop(int propId);
  void Subscribe();
  // The live-event counters along the bottom bar: their template is loaded once and kept.
  void HostReward();
  bool reward_requested_ = false;
  bool subscribed_ = false;
};

}  // namespace brelm
