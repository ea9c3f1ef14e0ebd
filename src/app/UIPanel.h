#pragma once
// The base of every panel: a component on a panel's root object under the UI root. Panels are
// opened and closed only through UIMananger, which calls the four virtual operations.
//
// Template fields: "PopUp" (reference to the panel's body).
#include <any>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/ui/graphic.h"

namespace brelm {

class UIPanel : public engine::Component, public engine::TemplateFields {
 public:
  using Params = std::vector<std::any>;

  engine::Handle<engine::CanvasGroup> UIGroup;  // may be absent
  engine::Handle<engine::RectTransform> UIRect;
  engine::Handle<engine::RectTransform> PopUp;  // the panel's body; may be absent

  // In slot order.
  virtual void OnEnter(const Params& param) { (void)param; }
  virtual void OnPause() {}
  virtual void OnResume(const Params& param) { (void)param; }
  virtual void OnExit(const Params& param) { (void)param; }

  // Portrait: top anchor back to the screen's top edge (the reward pop-up).
  void ResetUIRect();
  // When addHight is below the inset: top anchor at 1 + addHight / height (home pages).
  void SetUIRect(float addHight);
  // When addHight is below the inset: top anchor at 1 - (inset - addHight) / height.
  void SetRect(float addHight);

  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  // Takes the group and the rectangle and lowers the top edge under the safe-area inset; runs
  // once, when the component wakes (or when the manager needs the panel before that).
  void TakeParts();

 protected:
  void Awake() override { TakeParts(); }

 private:
  bool parts_taken_ = false;
};

}  // namespace brelm
