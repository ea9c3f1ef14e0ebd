#pragma once
// The trophy cup's ranking (full screen): the cup's countdown over the players by cups, the
// places 1 to 10 with their reward boxes. Closing it after the end claims the place's reward.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn", "Item" (the row template),
// "CircleCom" (the spinner) (objects), "Grid" (the rows' parent, a vertical layout),
// "TimeText" (text), "scrollRect", "GeneralReward" (the preview bubble), "DetailBtn",
// "CloseBtn" (buttons).
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"
#include "src/data/model/ActiveState.h"
#include "src/data/model/BrelmCup.h"

namespace brelm {

class GeneralRewardShow;

class UITrophy : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UITrophy";
  // A ranking longer than this shows its head and the player's own row.
  static constexpr size_t kMaxRows = 100;
  // The preview bubble's place: x, and y below the grid's top for row 0, one row lower each.
  static constexpr float kBubbleX = 105, kBubbleTop = 460, kRowHeight = 198;

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::Text> TimeText;
  engine::Handle<engine::RectTransform> Grid;
  engine::Handle<engine::GameObject> Item;
  engine::Handle<engine::GameObject> CircleCom;
  engine::Handle<engine::ScrollRect> scrollRect;
  engine::Handle<GeneralRewardShow> GeneralReward;
  engine::Handle<engine::Button> DetailBtn;
  engine::Handle<engine::Button> CloseBtn;
  std::optional<ActiveState> activeState;
  std::vector<BrelmCup> brelmCups;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;
  void AddBtnEvent();
  void RemoveBtnEvent();

  void OnClickClose();
  void OnClickDetails();
  void OnClickBox(int index);
  void RefreshTime();
  void InitBtn();
  // The rows shown for a ranking: its head, and the player's own row when it lies beyond.
  static std::vector<size_t> ShownRows(const std::vector<BrelmCup>& list, int64_t uid, size_t max);

 protected:
  void Start() override;

 private:
  void InitItem(size_t index, engine::GameObject* row);
  engine::Routine Countdown();
  engine::Routine InitGrid();
};

}  // namespace brelm
