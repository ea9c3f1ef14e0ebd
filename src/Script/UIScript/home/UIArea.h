#pragma once
// The area list: one recycled row per estate area. Finished areas show a view button, the
// current one its progress, later ones are locked and grey.
//
// Template fields: those of UIEffectPanel, and "Grid" (the list's content), "scrollRect"
// (VirtualScroll), "CloseBtn".
#include "engine/loop/loop.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"
#include "src/ui/VirtualScroll.h"

namespace brelm {

class UIArea : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIArea";
  engine::Handle<engine::GameObject> Grid;
  engine::Handle<VirtualScroll> scrollRect;
  engine::Handle<engine::Button> CloseBtn;
  bool IsRefreshGridPos = true;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;
  void OnClickClose();
  void RefreshArea();
  void ItemRenderer(int index, engine::GameObject* row);

 protected:
  void Start() override;

 private:
  engine::Routine InitGrid();
  engine::Routine RefreshGrid();
  void MoveScrollView();
  bool built_ = false;
};

}  // namespace brelm
