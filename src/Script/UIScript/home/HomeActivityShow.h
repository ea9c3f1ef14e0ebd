#pragma once
// The home screen's level label: "关卡" in the player's language, a blank and the level,
// rebuilt after every language change and every level change.
//
// Template fields: "LevelText" (the label).
#include <cstdint>
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace brelm {

class HomeActivityShow : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "HomeActivityShow";

  engine::Handle<engine::Text> LevelText;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void RefreshLevelText();
  // The label for `level`.
  void ShowLevel(int level);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  uint64_t lv_token_ = 0;
};

}  // namespace brelm
