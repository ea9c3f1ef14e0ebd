#pragma once
// Page 3 of the home pager: the team page. Its seven views replace one another in one place,
// following UnionController's view index.
//
// Template fields: those of UIEffectPanel, and "MainAnims" (UIMainAnim list), "UnlockText".
#include <vector>

#include "engine/ui/text.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIMainAnim;

class UITeams : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UITeams";
  std::vector<engine::Handle<UIMainAnim>> MainAnims;
  engine::Handle<engine::Text> UnlockText;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnResume(const Params& param) override;
  void OnExit(const Params& param) override;
  void AddBtnEvent() {}
  void RemoveBtnEvent() {}

 protected:
  void Awake() override;
};

}  // namespace brelm
