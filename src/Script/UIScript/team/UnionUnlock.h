#pragma once
// View 0 of the team page: the notice that teams open at level 32.
//
// Template fields: those of UnionView, and "UnlockDesText".
#include "engine/ui/text.h"
#include "src/Script/UIScript/team/UnionView.h"

namespace brelm {

class UnionUnlock : public UnionView {
 public:
  static constexpr const char* kName = "UnionUnlock";
  engine::Handle<engine::Text> UnlockDesText;

  UnionUnlock() { UnionIndex = 0; }
  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OpenUI() override {}
  void CloseUI() override {}

 protected:
  void Awake() override;
};

}  // namespace brelm
