#pragma once
// View 6 of the team page: connecting, until the page is first turned to.
//
// Template fields: those of UnionView, and "CircleCom".
#include "src/Script/UIScript/team/UnionView.h"

namespace brelm {

class UnionRefresh : public UnionView {
 public:
  static constexpr const char* kName = "UnionRefresh";
  engine::Handle<engine::GameObject> CircleCom;

  UnionRefresh() { UnionIndex = 6; }
  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OpenUI() override;
  void CloseUI() override {}
};

}  // namespace brelm
