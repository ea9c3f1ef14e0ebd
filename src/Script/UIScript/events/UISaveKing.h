#pragma once
// The entry of the daily king levels: today's tries left out of three, and the start button,
// which hands over to the level's king start (no tries left: only a tip).
//
// Template fields: those of UIMaskedPop, and "ShowText", "DescribeText", "BtnText" (Texts).
#include "engine/ui/text.h"
#include "src/app/UIMaskedPop.h"

namespace brelm {

class UISaveKing : public UIMaskedPop {
 public:
  static constexpr const char* kName = "UISaveKing";

  engine::Handle<engine::Text> ShowText;
  engine::Handle<engine::Text> DescribeText;
  engine::Handle<engine::Text> BtnText;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnClickStart() override;
  void OnClickClose() override;
};

}  // namespace brelm
