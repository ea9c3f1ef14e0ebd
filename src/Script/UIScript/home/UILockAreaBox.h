#pragma once
// The area chest: five reward slots around a closed chest; the first tap opens it, the second
// flies the rewards to the home page's level button, and when the fifth has landed the panel
// closes and the whole house builds. The rewards are already in the records when it opens.
//
// Template fields: those of UIEffectPanel, and "BoxObject" (holds "jiangli01".."jiangli05"),
// "BoxAnim" (SkeletonGraphic), "Item" (reward template with "Icon" and "Num"), "AlphaObj"
// (objects hidden while the rewards fly), "BoxBtn", "OpenSprite" (the open chest's picture).
#include <string>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/ui/effects.h"
#include "engine/ui/widgets.h"
#include "src/Script/Config/model/PropsClass.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UILockAreaBox : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UILockAreaBox";
  static constexpr int kSlots = 5;
  static constexpr const char* kBurst = "Assets/OtherPrefab/RewardLizi/lizigoumaizakai";

  engine::Handle<engine::GameObject> BoxObject, Item;
  engine::Handle<engine::SkeletonGraphic> BoxAnim;
  engine::Handle<engine::Button> BoxBtn;
  std::vector<engine::Handle<engine::GameObject>> ItemList;
  std::vector<engine::Handle<engine::GameObject>> AlphaObj;
  std::string OpenSprite;
  int ClickIndex = 0;
  bool IsClick = true;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;
  void OnClickBox();
  void SetData();
  void PlayEndAnim();

  // "+30m" for seconds of unlimited energy, "x3" for everything else.
  static std::string RewardText(int id, int num);
  // The rewards the slots show: the chest's first five.
  static std::vector<PropsClass> SlotRewards();
  int ShownSlots() const { return shown_; }

 protected:
  void Start() override;

 private:
  void InitShow();
  engine::Routine InitGrid();
  engine::Routine EndPosAnim();
  void CreateMoveEnd(int i);
  void Close();
  int shown_ = 0;
  bool closed_ = false;
};

}  // namespace brelm
